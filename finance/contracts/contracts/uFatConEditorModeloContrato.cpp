/*
 * Edits the stored contract models: a record of ModeloContrato with its description and type, its
 * text in a rich editor, and a tree of markers that are dragged into that text. The constructor
 * builds one QAction per command and shares it between menu bar, tool bar and context menu;
 * FormCreate then runs Preparar, which describes and opens the dataset the controls are bound to.
 * The text lives in the field as RTF and is converted on the way in and out of the editor's
 * document. Formatting, alignment, clearing, replacing and the inserted date or time ask editar()
 * first and do nothing to the text when it refuses. Signals of the editor and the clipboard lead
 * back to AtualizarComandos and AtualizarStatus, which set the buttons, boxes and labels from the
 * text at the cursor.
 */
#include "uFatConEditorModeloContrato.h"

#include "Contratos.h"
#include "DataModule.h"
#include "FindDialog.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyMessages.h"
#include "KywwDBNavigator.h"
#include "KywwDBRichEdit.h"
#include "MarcadoresContrato.h"
#include "OsKeyboard.h"
#include "TextoRtf.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QVBoxLayout>

namespace editorModelo {

// Adds one marker and, by recursion, its children below it. A null pai puts the item at the top
// level of arvore; deeper calls pass the item just made, so the tree repeats the nesting of
// Filhos.
void adicionar(QTreeWidgetItem* pai, QTreeWidget* arvore, const TMarcadorContrato& m)
{
    auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(arvore);
    item->setText(0, m.Nome);
    // Kept on the item because mimeData sees only tree items, not the markers, and must still tell
    // a group from a marker.
    item->setData(0, Qt::UserRole, m.Grupo);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A group is only a heading: it can be opened and selected, but without the drag flag it can't
    // be carried into the text.
    if (!m.Grupo)
        f |= Qt::ItemIsDragEnabled;
    item->setFlags(f);
    for (const TMarcadorContrato& filho : m.Filhos)
        adicionar(item, arvore, filho);
}

} // namespace editorModelo

TArvoreMarcadores::TArvoreMarcadores(QWidget* Pai) : QTreeWidget(Pai)
{
    setHeaderLabel(QStringLiteral("Dados para Contrato"));
    setDragEnabled(true);
    // The tree only gives: nothing can be dropped on it and its items can't be rearranged.
    setDragDropMode(QAbstractItemView::DragOnly);
    for (const TMarcadorContrato& m : MarcadoresContrato())
        editorModelo::adicionar(nullptr, this, m);
}

// What a drag carries: the text that TextoMarcador makes of the item's name, as plain text, so the
// editor takes it like any dropped text. Only the first item counts.
QMimeData* TArvoreMarcadores::mimeData(const QList<QTreeWidgetItem*>& Itens) const
{
    // The null result makes Qt give up the drag. The group test repeats what the item flags
    // already say, so a group yields no text however the call comes about.
    if (Itens.isEmpty() || Itens.first()->data(0, Qt::UserRole).toBool())
        return nullptr;
    auto* m = new QMimeData;
    m->setText(TextoMarcador(Itens.first()->text(0)));
    return m;
}

// Builds the whole window but opens no data; that waits for Preparar. The order matters inside:
// the actions come before the menus and bars that show them, and the editor before the signals
// connected to it.
TFFatConEditorModeloContrato::TFFatConEditorModeloContrato(QWidget* AOwner)
    : TFBase(AOwner), FImpressora(std::make_unique<QPrinter>())
{
    setObjectName(QStringLiteral("FFatConEditorModeloContrato"));
    setWindowTitle(QStringLiteral("Editor de Modelos de Contrato"));
    resize(1000, 680);
    FImpressora->setDocName(QStringLiteral("Contrato de Faturamento"));
    dsModelos = new TKyZDataSet(this);
    dsModelos->setObjectName(QStringLiteral("dsModelos"));
    if (DM)
        dsModelos->setConnection(&DM->Connection);
    dsModelos->setIdField(QStringLiteral("Id"));
    dtsModelos = new TKyDataSource(dsModelos, this);
    dtsModelos->setObjectName(QStringLiteral("dtsModelos"));

    // The commands: one action each, whatever shows it.
    const auto acao = [this](const char* nome, const char* texto, QKeySequence tecla, std::function<void()> comando) {
        auto* a = new QAction(QString::fromUtf8(texto), this);
        a->setObjectName(QLatin1String(nome));
        if (!tecla.isEmpty())
            a->setShortcut(tecla);
        if (comando)
            FEventos.Conectar(a, &QAction::triggered, this, [comando] { comando(); });
        return a;
    };
    using K = QKeySequence;
    actConfImpressao = acao("actConfImpressao", "Conf. Impressão", {}, [this] { ConfigurarImpressao(); });
    actImprimir = acao("actImprimir", "Imprimir", K(Qt::CTRL | Qt::Key_P), [this] { Imprimir(); });
    actSair = acao("actSair", "Sair", {}, [this] { close(); });
    // Undoing changes the text, so the record has to accept editing first, as with cutting below;
    // copying and selecting don't need it.
    actDesfazer = acao("actDesfazer", "Desfazer", K(Qt::CTRL | Qt::Key_Z), [this] {
        if (editar())
            rchContrato->undo();
    });
    actRecortar = acao("actRecortar", "Recortar", K(Qt::CTRL | Qt::Key_X), [this] {
        if (editar())
            rchContrato->cut();
    });
    actCopiar = acao("actCopiar", "Copiar", K(Qt::CTRL | Qt::Key_C), [this] { rchContrato->copy(); });
    actColar = acao("actColar", "Colar", K(Qt::CTRL | Qt::Key_V), [this] { rchContrato->paste(); });
    actLocalizar = acao("actLocalizar", "Localizar", K(Qt::CTRL | Qt::Key_I), [this] { mniLocalizarClick(); });
    actSubstituir = acao("actSubstituir", "Substituir", K(Qt::CTRL | Qt::Key_U), [this] { mniSubstituirClick(); });
    actSelecionarTudo =
        acao("actSelecionarTudo", "Selecionar Tudo", K(Qt::CTRL | Qt::Key_T), [this] { rchContrato->selectAll(); });
    // The editor would claim Shift+Del for its own cut; eventFilter steps in so that this shortcut
    // gets the key.
    actLimpar = acao("actLimpar", "Limpar", K(Qt::SHIFT | Qt::Key_Delete), [this] { Limpar(); });
    actData = acao("actData", "Data", K(Qt::CTRL | Qt::Key_D), [this] { InserirData(); });
    actHora = acao("actHora", "Hora", K(Qt::CTRL | Qt::Key_H), [this] { InserirHora(); });
    actFontes = acao("actFontes", "Fontes", K(Qt::CTRL | Qt::Key_F), [this] { mniFontesClick(); });
    actCores = acao("actCores", "Cores", K(Qt::CTRL | Qt::Key_O), [this] { mniCoresClick(); });
    actEsquerda = acao("actEsquerda", "Esquerda", K(Qt::CTRL | Qt::Key_E), [this] { Alinhar(Qt::AlignLeft); });
    actCentralizar = acao("actCentralizar", "Centralizar", {}, [this] { Alinhar(Qt::AlignHCenter); });
    actDireita = acao("actDireita", "Direita", K(Qt::CTRL | Qt::Key_R), [this] { Alinhar(Qt::AlignRight); });
    // A checkable action has already switched when triggered arrives, so isChecked() is the state
    // wanted: a click on an unlit button reads true and asks for bold. Italic and underline work
    // the same way.
    actNegrito = acao("actNegrito", "Negrito", {}, [this] {
        QTextCharFormat f;
        f.setFontWeight(actNegrito->isChecked() ? QFont::Bold : QFont::Normal);
        AplicarFormato(f);
    });
    actItalico = acao("actItalico", "Itálico", {}, [this] {
        QTextCharFormat f;
        f.setFontItalic(actItalico->isChecked());
        AplicarFormato(f);
    });
    actSublinhado = acao("actSublinhado", "Sublinhado", {}, [this] {
        QTextCharFormat f;
        f.setFontUnderline(actSublinhado->isChecked());
        AplicarFormato(f);
    });
    actEditarCompleto = acao("actEditarCompleto", "Editar", {}, [this] { mniEditarCompletoClick(); });
    // The three alignments are in no exclusive group; AtualizarComandos keeps exactly one of them
    // checked, from the paragraph at the cursor.
    for (QAction* a : {actEsquerda, actCentralizar, actDireita, actNegrito, actItalico, actSublinhado})
        a->setCheckable(true);

    auto* menus = new QMenuBar(this);
    QMenu* arquivo = menus->addMenu(QStringLiteral("&Arquivo"));
    arquivo->addActions({actConfImpressao, actImprimir});
    arquivo->addSeparator();
    arquivo->addAction(actSair);
    QMenu* editarMenu = menus->addMenu(QStringLiteral("&Editar"));
    editarMenu->addAction(actDesfazer);
    editarMenu->addSeparator();
    editarMenu->addActions({actRecortar, actCopiar, actColar});
    editarMenu->addSeparator();
    editarMenu->addActions({actLocalizar, actSubstituir});
    editarMenu->addSeparator();
    editarMenu->addActions({actSelecionarTudo, actLimpar});
    QMenu* inserir = menus->addMenu(QStringLiteral("Inserir"));
    inserir->addActions({actData, actHora});
    QMenu* formatar = menus->addMenu(QStringLiteral("&Formatar"));
    formatar->addActions({actFontes, actCores});
    QMenu* alinhamento = formatar->addMenu(QStringLiteral("Alinhamento"));
    alinhamento->addActions({actEsquerda, actCentralizar, actDireita});
    QMenu* ajuda = menus->addMenu(QStringLiteral("A&juda"));
    ajuda->addAction(QStringLiteral("Índice"))->setEnabled(false);
    ajuda->addAction(QStringLiteral("Sobre"));

    // clang-format off
    QWidget* registro = MontarControles(this, {
        {.Kind = ckNavigator, .Name = "navModelos", .Into = &navModelos},
        {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Width = 40},
        {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 24, .Beside = true,
         .Items = {"Passagem Requisitada", "Viagem Especial", "Terceiros", "Venda de Veiculo", "Cliente com desconto"}},
    }, dtsModelos);
    // clang-format on
    // The record keeps its height; the editor takes the rest of the window.
    registro->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    navModelos->Button(nbsEdit)->setCaption(QStringLiteral("Editar"));
    navModelos->Button(nbsPost)->setCaption(QStringLiteral("Gravar"));
    // Lets the user pick a model in the search and moves the dataset to it by Id, so the bound
    // controls follow. A search given up leaves the current record where it is.
    navModelos->AddButton(QStringLiteral("navModelosBuscar"), QStringLiteral("Buscar"))->OnClick = [this](QObject*) {
        TModeloContrato m;
        if (GetBusca().ModeloContrato(m, QString()))
            dsModelos->Locate(QStringLiteral("Id"), Variant(m.Id));
    };

    tbrFerramentas = new QToolBar(this);
    tbrFerramentas->setObjectName(QStringLiteral("tbrFerramentas"));
    tbrFerramentas->addActions({actImprimir, actDesfazer, actRecortar, actCopiar, actColar});
    tbrFerramentas->addSeparator();
    cbxFonte = new QFontComboBox(tbrFerramentas);
    cbxFonte->setObjectName(QStringLiteral("cbxFonte"));
    cbxFonte->setCurrentFont(QFont(QStringLiteral("Times New Roman")));
    cbxFonte->setEditText(QStringLiteral("Times New Roman"));
    tbrFerramentas->addWidget(cbxFonte);
    cbxTamanho = new QComboBox(tbrFerramentas);
    cbxTamanho->setObjectName(QStringLiteral("cbxTamanho"));
    // The sizes offered are whole points from 1 to 48. The box isn't editable, so no other size
    // can be typed.
    for (int t = 1; t <= 48; ++t)
        cbxTamanho->addItem(QString::number(t));
    cbxTamanho->setCurrentText(QStringLiteral("12"));
    tbrFerramentas->addWidget(cbxTamanho);
    tbrFerramentas->addSeparator();
    tbrFerramentas->addActions({actEsquerda, actCentralizar, actDireita});
    tbrFerramentas->addSeparator();
    tbrFerramentas->addActions({actNegrito, actItalico, actSublinhado});
    tbrFerramentas->addSeparator();
    tbrFerramentas->addActions({actFontes, actCores});
    // activated comes from the user's choice alone. AtualizarComandos sets both boxes from code on
    // each cursor move, and with a signal that also fires then, merely moving the cursor would
    // reformat the text.
    KyConnect(cbxFonte, &QComboBox::activated, this, [this](int) { cbxFonteChange(); });
    KyConnect(cbxTamanho, &QComboBox::activated, this, [this](int) { cbxTamanhoChange(); });

    auto* areaTexto = new QWidget(this);
    MontarControles(areaTexto, {{.Kind = ckRichEdit, .Name = "rchContrato", .Field = "Contrato", .Into = &rchContrato}},
                    dtsModelos);
    tvwMarcadores = new TArvoreMarcadores(this);
    tvwMarcadores->setObjectName(QStringLiteral("tvwMarcadores"));
    tvwMarcadores->setMinimumWidth(260);
    stbStatus = new QStatusBar(this);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    stbStatus->setSizeGripEnabled(false);
    // The third value is the stretch: the character count takes the spare width, the three key
    // labels stay at their minimum.
    for (auto [painel, nome, largura] :
         {std::tuple{&lblCaracteres, "lblCaracteres", 1}, std::tuple{&lblCaps, "lblCaps", 0},
          std::tuple{&lblNum, "lblNum", 0}, std::tuple{&lblInsert, "lblInsert", 0}}) {
        *painel = new QLabel(stbStatus);
        (*painel)->setObjectName(QLatin1String(nome));
        (*painel)->setMinimumWidth(60);
        stbStatus->addWidget(*painel, largura);
    }
    // The tool bar below the record, the tree beside the editor and the status bar at the bottom,
    // in the window's layout the builder made.
    auto* janela = qobject_cast<QBoxLayout*>(layout());
    janela->addWidget(tbrFerramentas);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(areaTexto, 1);
    corpo->addWidget(tvwMarcadores);
    // The stretch of 1 gives this row the spare height, matching the Maximum size policy set on
    // the record above.
    janela->addLayout(corpo, 1);
    janela->addWidget(stbStatus);
    janela->setMenuBar(menus);

    // The field holds RTF while the editor works on a QTextDocument; these two functions translate
    // each way. They are in place before Preparar opens the dataset, so the first record is
    // already read through them.
    rchContrato->LerTexto = [](QTextDocument& d, const QString& texto) { LerRtf(texto, d); };
    rchContrato->EscreverTexto = [](const QTextDocument& d) { return EscreverRtf(d); };
    // The starting format, the same Times New Roman 12 that the two boxes were preset to.
    QTextCharFormat padrao;
    padrao.setFontFamilies({QStringLiteral("Times New Roman")});
    padrao.setFontPointSize(12);
    rchContrato->setCurrentCharFormat(padrao);
    rchContrato->setAcceptDrops(true);
    // The filter sees the editor's keys before the editor does, which the Shift+Del and Insert
    // handling depends on.
    rchContrato->installEventFilter(this);

    popEditor = new QMenu(this);
    popEditor->setObjectName(QStringLiteral("popEditor"));
    popEditor->addAction(actEditarCompleto);
    popEditor->addSeparator();
    popEditor->addActions({actRecortar, actCopiar, actColar});
    popEditor->addSeparator();
    // The editor's own menu names the same commands its own way.
    for (auto [texto, comando] :
         {std::pair{"&Fontes", actFontes}, std::pair{"&Cores", actCores}, std::pair{"&Alinhar à esquerda", actEsquerda},
          std::pair{"C&entralizar", actCentralizar}, std::pair{"A&linhar à Direita", actDireita}}) {
        QAction* item = popEditor->addAction(QString::fromUtf8(texto));
        // Forwards to the shared action instead of calling the method, so a checkable one switches
        // as it would from the tool bar.
        FEventos.Conectar(item, &QAction::triggered, this, [comando] { comando->trigger(); });
    }
    rchContrato->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area such as the text editor reports this point in viewport coordinates, hence the
    // mapping through viewport() rather than the editor itself.
    FEventos.Conectar(rchContrato, &QWidget::customContextMenuRequested, this,
                      [this](const QPoint& p) { popEditor->exec(rchContrato->viewport()->mapToGlobal(p)); });
    FEventos.Conectar(rchContrato, &QTextEdit::currentCharFormatChanged, this,
                      [this](const QTextCharFormat&) { AtualizarComandos(); });
    FEventos.Conectar(rchContrato, &QTextEdit::cursorPositionChanged, this, [this] { AtualizarComandos(); });
    FEventos.Conectar(rchContrato, &QTextEdit::selectionChanged, this, [this] { AtualizarComandos(); });
    FEventos.Conectar(rchContrato, &QTextEdit::textChanged, this, [this] { AtualizarStatus(); });
    // The clipboard belongs to the whole application and also changes when other programs copy, so
    // "Colar" follows it without any action in this window.
    FEventos.Conectar(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { AtualizarComandos(); });
    // No signal has come yet, so the first state of the buttons and labels is set by hand.
    AtualizarComandos();
    AtualizarStatus();
}

// Defined here, where QPrinter is a complete type, as the unique_ptr needs to delete it.
TFFatConEditorModeloContrato::~TFFatConEditorModeloContrato() = default;

void TFFatConEditorModeloContrato::FormCreate()
{
    TFBase::FormCreate();
    Preparar();
}

// Describes the table's fields and only then opens the dataset, which works from that description.
// Descricao and Tipo are flagged as required and Contrato is not; Id is a read-only key.
void TFFatConEditorModeloContrato::Preparar()
{
    TFBase::Preparar();
    dsModelos->Metadata().Describe(
        {.TableName = "ModeloContrato", .Order = "ModeloContrato.Id"},
        {
            {.FieldName = "Id", .Origin = "ModeloContrato.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
            {.FieldName = "Descricao",
             .Origin = "ModeloContrato.Descricao",
             .DataType = ftString,
             .DisplayLabel = "Descrição",
             .Flags = ffInsert | ffModify | ffRequired},
            {.FieldName = "Tipo",
             .Origin = "ModeloContrato.Tipo",
             .DataType = ftString,
             .DisplayLabel = "Tipo",
             .Flags = ffInsert | ffModify | ffRequired},
            {.FieldName = "Contrato",
             .Origin = "ModeloContrato.Contrato",
             .DataType = ftMemo,
             .Flags = ffInsert | ffModify},
        });
    dsModelos->Open();
}

// The gate for changes to the text: it asks the bound editor to start editing the record and
// passes on its answer. Callers must leave the document alone on false.
bool TFFatConEditorModeloContrato::editar()
{
    return rchContrato->startEdit();
}

// Writes the date in Brazilian Portuguese whatever the system's language. The quoted parts of the
// pattern are literal, and the single d has no leading zero: a Monday, 5 May, begins
// "segunda-feira, 5 de maio de ", followed by the four-digit year.
void TFFatConEditorModeloContrato::InserirData()
{
    if (editar())
        rchContrato->insertPlainText(
            QLocale(QLocale::Portuguese, QLocale::Brazil)
                .toString(QDate::currentDate(), QStringLiteral("dddd, d' de 'MMMM' de 'yyyy")));
}

void TFFatConEditorModeloContrato::InserirHora()
{
    // Read once for both parts. Two readings around the turn of an hour, 09:59 and 10:00, could
    // join the hour 09 with the minute 00.
    const QTime t = QTime::currentTime();
    if (editar())
        rchContrato->insertPlainText(t.toString(QStringLiteral("hh")) + QStringLiteral("Horas e ")
                                     + t.toString(QStringLiteral("mm")) + QStringLiteral(" Minutos"));
}

// The dialog writes the accepted settings into FImpressora itself, so its result isn't needed. The
// printer lives as long as the window, and Imprimir starts from these settings.
void TFFatConEditorModeloContrato::ConfigurarImpressao()
{
    QPageSetupDialog dialogo(FImpressora.get(), this);
    dialogo.exec();
}

// Asks for the page setup, then for the printer; cancelling either prints nothing, though a page
// setup already accepted stays in FImpressora. What goes to paper is the editor's document,
// including changes not yet posted.
void TFFatConEditorModeloContrato::Imprimir()
{
    QPageSetupDialog ajuste(FImpressora.get(), this);
    if (ajuste.exec() != QDialog::Accepted)
        return;
    QPrintDialog dialogo(FImpressora.get(), this);
    // Enables the page range in the dialog; the document's print() takes the chosen range from the
    // printer.
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    FImpressora->setDocName(QStringLiteral("Contrato de Faturamento"));
    rchContrato->document()->print(FImpressora.get());
}

// Selects the next match and returns true, or returns false and leaves the selection as it was. It
// only reads the text, so the record isn't put into editing.
bool TFFatConEditorModeloContrato::Localizar(const QString& Texto, bool MaiusculasMinusculas, bool PalavraInteira)
{
    const QTextCursor atual = rchContrato->textCursor();
    QTextCursor inicio(rchContrato->document());
    // A match found earlier is still selected, so the search goes on after it: with characters 10
    // to 14 selected it starts at 14. Without a selection it starts at the top of the document,
    // not at the caret. It doesn't wrap round after the last match.
    if (atual.hasSelection())
        inicio.setPosition(atual.selectionEnd());
    QTextDocument::FindFlags opcoes;
    if (MaiusculasMinusculas)
        opcoes |= QTextDocument::FindCaseSensitively;
    if (PalavraInteira)
        opcoes |= QTextDocument::FindWholeWords;
    const QTextCursor achado = rchContrato->document()->find(Texto, inicio, opcoes);
    if (achado.isNull())
        return false;
    rchContrato->setTextCursor(achado);
    rchContrato->setFocus();
    return true;
}

// Replaces a single occurrence, the first from the top of the document, ignoring case. An
// expression that isn't there is reported as an error.
void TFFatConEditorModeloContrato::Substituir(const QString& Texto, const QString& Novo)
{
    QTextCursor achado = rchContrato->document()->find(Texto, 0);
    if (achado.isNull())
        RaiseError(QStringLiteral("A expressão \"") + Texto + QStringLiteral("\" não foi encontrada."));
    // The match is shown before editing is asked for, so it stays selected even when the record
    // refuses the change.
    rchContrato->setTextCursor(achado);
    if (!editar())
        return;
    // Inserting over the cursor's selection removes the match. The cursor then stands after the
    // new text with nothing selected, and the editor's caret is moved there.
    achado.insertText(Novo);
    rchContrato->setTextCursor(achado);
    rchContrato->setFocus();
}

void TFFatConEditorModeloContrato::mniLocalizarClick()
{
    // Created at the first use and kept, owned by the window, so later calls reuse the same
    // dialog.
    if (!FLocalizar) {
        FLocalizar = new TFindDialog(this);
        FLocalizar->setObjectName(QStringLiteral("dlgLocalizar"));
        // Localizar only searches forward, so the direction choice is hidden.
        FLocalizar->setOptions({frDown, frHideUpDown});
        FLocalizar->OnFind = [this](TFindDialog& d) {
            Localizar(d.FindText(), d.Options().contains(frMatchCase), d.Options().contains(frWholeWord));
        };
    }
    FLocalizar->Execute();
}

void TFFatConEditorModeloContrato::mniSubstituirClick()
{
    if (!FSubstituir) {
        FSubstituir = new TReplaceDialog(this);
        FSubstituir->setObjectName(QStringLiteral("dlgSubstituir"));
    }
    // Unlike the search dialog, which calls back through OnFind, this one is read after Execute
    // returns, and one confirmation makes one replacement.
    if (FSubstituir->Execute())
        Substituir(FSubstituir->FindText(), FSubstituir->ReplaceText());
}

void TFFatConEditorModeloContrato::Limpar()
{
    // Removed as an edit, so that cancelling the record gives the text back.
    if (!editar())
        return;
    // Removing through a cursor keeps the step on the undo stack, which the editor's clear() would
    // empty.
    QTextCursor tudo(rchContrato->document());
    tudo.select(QTextCursor::Document);
    tudo.removeSelectedText();
}

// Merges the format into the selection, or into what is typed next when nothing is selected. Only
// properties set in Formato change: one holding just the size leaves font, bold and colour alone.
void TFFatConEditorModeloContrato::AplicarFormato(const QTextCharFormat& Formato)
{
    if (editar())
        rchContrato->mergeCurrentCharFormat(Formato);
    // Runs also when editing was refused: the clicked button has already switched by itself and
    // must go back to what the text really has.
    AtualizarComandos();
}

void TFFatConEditorModeloContrato::Alinhar(Qt::Alignment Alinhamento)
{
    if (editar())
        rchContrato->setAlignment(Alinhamento);
    // Needed here too: clicking the alignment already in force unchecks its button, and this
    // checks it again.
    AtualizarComandos();
}

void TFFatConEditorModeloContrato::mniFontesClick()
{
    bool ok = false;
    const QFont fonte = QFontDialog::getFont(&ok, rchContrato->currentFont(), this);
    if (!ok)
        return;
    QTextCharFormat f;
    // Takes over only the properties set explicitly in the chosen font, so inherited defaults
    // don't overwrite the formatting in the text.
    f.setFont(fonte, QTextCharFormat::FontPropertiesSpecifiedOnly);
    AplicarFormato(f);
}

void TFFatConEditorModeloContrato::mniCoresClick()
{
    const QColor cor = QColorDialog::getColor(rchContrato->textColor(), this);
    // The colour dialog reports cancelling as an invalid colour.
    if (!cor.isValid())
        return;
    QTextCharFormat f;
    f.setForeground(cor);
    AplicarFormato(f);
}

void TFFatConEditorModeloContrato::cbxFonteChange()
{
    QTextCharFormat f;
    f.setFontFamilies({cbxFonte->currentText()});
    AplicarFormato(f);
    // Returns the focus from the box to the text, so typing goes on there.
    rchContrato->setFocus();
}

void TFFatConEditorModeloContrato::cbxTamanhoChange()
{
    const int tamanho = cbxTamanho->currentText().toInt();
    // toInt() gives 0 for text that isn't a number, and a font size must be above zero; the format
    // is then left alone.
    if (tamanho > 0) {
        QTextCharFormat f;
        f.setFontPointSize(tamanho);
        AplicarFormato(f);
    }
    rchContrato->setFocus();
}

// Opens a larger editor on a copy of the document. The record's own text isn't touched until the
// dialog is accepted, and cancelling simply drops the copy along with the dialog.
void TFFatConEditorModeloContrato::mniEditarCompletoClick()
{
    QDialog janela(this);
    janela.setObjectName(QStringLiteral("dlgEditorContratos"));
    janela.setWindowTitle(QStringLiteral("Editor de Contratos"));
    janela.resize(900, 600);
    auto* texto = new QTextEdit(&janela);
    texto->setObjectName(QStringLiteral("rchEditorCompleto"));
    // The clone is a child of the text widget and goes with it when the local dialog is destroyed.
    texto->setDocument(rchContrato->document()->clone(texto));
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &janela);
    auto* l = new QVBoxLayout(&janela);
    l->addWidget(texto, 1);
    l->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, &janela, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &janela, &QDialog::reject);
    // Tested from left to right, so editar() comes last: a cancelled dialog doesn't put the record
    // into editing.
    if (janela.exec() != QDialog::Accepted || !texto->document()->isModified() || !editar())
        return;
    // The copy goes back as an edit over the whole selected text. The bound editor keeps its own
    // document, and the change can be undone.
    QTextCursor tudo(rchContrato->document());
    tudo.select(QTextCursor::Document);
    tudo.insertFragment(QTextDocumentFragment(texto->document()));
}

// Sets the commands' state from the text at the cursor and from the clipboard. It uses setChecked
// and setEnabled, which don't emit triggered, so no command runs from here.
void TFFatConEditorModeloContrato::AtualizarComandos()
{
    if (!rchContrato)
        return;
    const bool selecao = rchContrato->textCursor().hasSelection();
    actRecortar->setEnabled(selecao);
    actCopiar->setEnabled(selecao);
    const QMimeData* area = QApplication::clipboard()->mimeData();
    // Only text counts: a clipboard holding just an image leaves "Colar" disabled.
    actColar->setEnabled(area && area->hasText());
    const QTextCharFormat f = rchContrato->currentCharFormat();
    // Weights above Bold, such as Black, light the button as well; DemiBold doesn't.
    actNegrito->setChecked(f.fontWeight() >= QFont::Bold);
    actItalico->setChecked(f.fontItalic());
    actSublinhado->setChecked(f.fontUnderline());
    const QFont fonte = rchContrato->currentFont();
    cbxFonte->setCurrentFont(fonte);
    cbxFonte->setEditText(fonte.family());
    // pointSize() is -1 for a font sized in pixels, and the box then keeps its value. It also does
    // so for a size outside its list, such as 60, since a box that isn't editable ignores unknown
    // text.
    if (fonte.pointSize() > 0)
        cbxTamanho->setCurrentText(QString::number(fonte.pointSize()));
    // Left is whatever is neither right nor centred, so a justified paragraph also shows as left
    // and one button is always lit.
    const Qt::Alignment a = rchContrato->alignment() & Qt::AlignHorizontal_Mask;
    actDireita->setChecked(a & Qt::AlignRight);
    actCentralizar->setChecked(a & Qt::AlignHCenter);
    actEsquerda->setChecked(!actDireita->isChecked() && !actCentralizar->isChecked());
}

// The count is taken from the plain text, where each paragraph break is one character: the two
// paragraphs "ab" and "cd" give 5. The Caps and Num labels aren't set here but by the key presses
// in eventFilter.
void TFFatConEditorModeloContrato::AtualizarStatus()
{
    lblCaracteres->setText(QString::number(rchContrato->toPlainText().length()) + QStringLiteral(" car."));
    lblInsert->setText(rchContrato->overwriteMode() ? QString() : QStringLiteral("Insert"));
}

bool TFFatConEditorModeloContrato::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Shift+Del is "Limpar" here, not the editor's own cut.
    if (Objeto == rchContrato && Evento->type() == QEvent::ShortcutOverride) {
        auto* tecla = static_cast<QKeyEvent*>(Evento);
        if (tecla->key() == Qt::Key_Delete && tecla->modifiers() == Qt::ShiftModifier) {
            // Left unaccepted, the event tells Qt that the editor doesn't want the key, and the
            // action's shortcut may take it. Returning true keeps the editor from seeing the event
            // and accepting it.
            Evento->ignore();
            return true;
        }
    }
    if (Objeto == rchContrato && Evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(Evento);
        // The Insert key switches between inserting and overwriting, as the status bar shows.
        if (tecla->key() == Qt::Key_Insert && tecla->modifiers() == Qt::NoModifier) {
            // Only the bare key gets here. Ctrl+Insert and Shift+Insert carry a modifier and go on
            // to the editor.
            rchContrato->setOverwriteMode(!rchContrato->overwriteMode());
            AtualizarStatus();
            return true;
        }
        // The lock states are read from a key pressed in the editor, so a change made elsewhere
        // shows at the next key press here. The key itself then goes on to be handled as usual.
        const OsLockKeys travas = osLockKeys(*tecla);
        lblCaps->setText(travas.Caps ? QStringLiteral("Caps") : QString());
        lblNum->setText(travas.Num ? QStringLiteral("Num") : QString());
    }
    return TFBase::eventFilter(Objeto, Evento);
}

TFFatConEditorModeloContrato* ExibirFatConEditorModeloContrato()
{
    TFFatConEditorModeloContrato* f = ShowForm<TFFatConEditorModeloContrato>(nullptr);
    // The window opens maximized; the size set in the constructor is what it returns to when
    // restored.
    f->showMaximized();
    return f;
}
