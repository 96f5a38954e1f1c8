/*
 * Edits one formatted note for a version and module, held in the Texto field of the
 * VersaoHistorico table. The dataset drives the editor: opening, scrolling, inserting and
 * cancelling load Texto into it, and a post writes the editor's HTML back only if the document's
 * modified flag is set. That flag is therefore shared state between loading and saving, and each
 * load has to clear it. The tool bar works on the text cursor of the same editor, and its "Editar
 * HTML" button ties the editor's read-only state to the edit state of the record.
 */
#include "uCadVersaoHistorico.h"

#include "DataModule.h"
#include "Exception.h"
#include "Field.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyZDataSet.h"
#include "Versoes.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the page, the tool bar and the editor, and connects the buttons. The dataset is described
// and opened later, by Preparar, so the buttons start disabled and the editor starts read-only and
// empty.
TFCadVersaoHistorico::TFCadVersaoHistorico(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    setObjectName(QStringLiteral("FCadVersaoHistorico"));
    setWindowTitle(QStringLiteral("Versões"));
    resize(760, 560);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Versões", .Subtitle = "Cadastro e manutenção de versões dos sistemas.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 10, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtVersao_Id", .Field = "Versao_Id", .Caption = "Versão", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtVersao_IdButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtVersao_Descricao", .Field = "Versao_Descricao", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataRegistro", .Field = "DataRegistro", .Caption = "Data registro", .Width = 12,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtHoraRegistro", .Field = "HoraRegistro", .Caption = "Hora registro", .Width = 10,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtModulo_Id", .Field = "Modulo_Id", .Caption = "Módulo", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtModulo_IdButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtModulo_Descricao", .Field = "Modulo_Descricao", .Beside = true, .ReadOnly = true,
             .TabStop = false},
        }});
    // clang-format on

    // The note's editor: a tool bar over the formatted text, which is read-only until "Editar HTML".
    auto* barra = new QWidget(pagMestre);
    barra->setObjectName(QStringLiteral("pnlFerramentas"));
    auto* linha = new QHBoxLayout(barra);
    linha->setContentsMargins(8, 0, 8, 0);
    // Makes one disabled button and appends it to the bar, so the order of the calls is the order
    // on screen. The caption goes through UTF-8 because the bullet sign does not exist in Latin-1,
    // while the object names are plain ASCII.
    auto botao = [&](const char* nome, const char* texto, const char* dica) {
        auto* b = new QToolButton(barra);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QString::fromUtf8(texto));
        b->setToolTip(QString::fromUtf8(dica));
        b->setEnabled(false);
        linha->addWidget(b);
        return b;
    };
    btnEditarHtml = botao("btnEditarHtml", "Editar HTML", "Editar o texto da versão");
    btnEditarHtml->setCheckable(true);
    btnEditarHtml->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnNegrito = botao("btnNegrito", "B", "Negrito");
    btnItalico = botao("btnItalico", "I", "Itálico");
    btnSublinhado = botao("btnSublinhado", "U", "Sublinhado");
    btnCor = botao("btnCor", "Cor", "Cor do texto");
    btnListaNumerada = botao("btnListaNumerada", "1.", "Lista numerada");
    btnListaMarcadores = botao("btnListaMarcadores", "•", "Lista com marcadores");
    btnDiminuirRecuo = botao("btnDiminuirRecuo", "<<", "Diminuir recuo");
    btnAumentarRecuo = botao("btnAumentarRecuo", ">>", "Aumentar recuo");
    linha->addStretch(1);
    edtTexto = new QTextEdit(pagMestre);
    edtTexto->setObjectName(QStringLiteral("edtTexto"));
    edtTexto->setReadOnly(true);
    edtTexto->setAcceptRichText(true);
    layMestre->addWidget(barra);
    // The stretch of 2 lets the note take spare height, while the bar, added with no stretch,
    // keeps to its own.
    layMestre->addWidget(edtTexto, 2);

    // Drops the checked argument of clicked, so that the actions can be plain functions without
    // parameters. "Editar HTML" is connected to toggled instead, because its handler needs the new
    // state.
    auto ligar = [this](QToolButton* b, std::function<void()> acao) {
        KyConnect(b, &QToolButton::clicked, this, [acao = std::move(acao)] { acao(); });
    };
    KyConnect(btnEditarHtml, &QToolButton::toggled, this, [this](bool on) { btnEditarHtmlClick(on); });
    // The weight at the cursor decides for the whole selection: with the cursor in bold text
    // everything selected becomes normal, otherwise everything becomes bold. Italic and underline
    // toggle the same way.
    ligar(btnNegrito, [this] {
        const bool negrito = edtTexto->fontWeight() >= QFont::Bold;
        formatar([negrito](QTextCharFormat& f) { f.setFontWeight(negrito ? QFont::Normal : QFont::Bold); });
    });
    ligar(btnItalico, [this] {
        const bool italico = edtTexto->fontItalic();
        formatar([italico](QTextCharFormat& f) { f.setFontItalic(!italico); });
    });
    ligar(btnSublinhado, [this] {
        const bool sublinhado = edtTexto->fontUnderline();
        formatar([sublinhado](QTextCharFormat& f) { f.setFontUnderline(!sublinhado); });
    });
    ligar(btnCor, [this] { btnCorClick(); });
    ligar(btnListaNumerada, [this] { edtTexto->textCursor().createList(QTextListFormat::ListDecimal); });
    ligar(btnListaMarcadores, [this] { edtTexto->textCursor().createList(QTextListFormat::ListDisc); });
    ligar(btnDiminuirRecuo, [this] { recuar(-1); });
    ligar(btnAumentarRecuo, [this] { recuar(1); });
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFCadVersaoHistorico::FormCreate()
{
    TFBaseAssDB::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

void TFCadVersaoHistorico::Preparar()
{
    TFBaseAssDB::Preparar();
    // Shared by the stored fields other than the key. The two descriptions come from the joined
    // tables and are marked read-only instead.
    const TKyMetaFieldFlags auditado = ffInsert | ffModify | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "VersaoHistorico",
                                   .Joins = "LEFT JOIN Versao ON Versao.Id = VersaoHistorico.Versao_Id "
                                            "LEFT JOIN Modulo ON Modulo.Id = VersaoHistorico.Modulo_Id",
                                   .Filter = "VersaoHistorico.Id IS NULL", .Order = "VersaoHistorico.Id"}, {
        {.FieldName = "Id", .Origin = "VersaoHistorico.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Versao_Id", .Origin = "VersaoHistorico.Versao_Id", .DataType = ftInteger, .DisplayLabel = "Versão",
         .Flags = auditado | ffRequired,
         .OnSetText = [](Field& f, const QString& texto) {
             GetEvento().LookupSetText(f, f.dataSet()->FieldByName("Versao_Descricao"), QStringLiteral("Id"),
                                       QStringLiteral("Descricao"), QStringLiteral("Versao"), QString(), texto,
                                       QStringLiteral("Versão não cadastrada ou indisponível: %d"));
         }},
        {.FieldName = "Versao_Descricao", .Origin = "Versao.Descricao", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "DataRegistro", .Origin = "VersaoHistorico.DataRegistro", .DataType = ftDate,
         .DisplayLabel = "Data registro", .DefaultValue = "{KySession.SQLDate}", .Flags = auditado | ffReadOnly},
        {.FieldName = "HoraRegistro", .Origin = "VersaoHistorico.HoraRegistro", .DataType = ftTime,
         .DisplayLabel = "Hora registro", .DefaultValue = "{KySession.SQLTime}", .Flags = auditado | ffReadOnly},
        {.FieldName = "Modulo_Id", .Origin = "VersaoHistorico.Modulo_Id", .DataType = ftInteger, .DisplayLabel = "Módulo",
         .Flags = auditado | ffRequired,
         .OnSetText = [](Field& f, const QString& texto) {
             GetEvento().LookupSetText(f, f.dataSet()->FieldByName("Modulo_Descricao"), QStringLiteral("Id"),
                                       QStringLiteral("Descricao"), QStringLiteral("Modulo"), QString(), texto,
                                       QStringLiteral("Módulo não cadastrada ou indisponível: %d"));
         }},
        {.FieldName = "Modulo_Descricao", .Origin = "Modulo.Descricao", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "Texto", .Origin = "VersaoHistorico.Texto", .DataType = ftString, .Flags = auditado | ffHide},
    });
    // clang-format on
    // What is stored is the body element of the edited page; a note never edited keeps its text.
    dsMestre->BeforePost = [this](DataSet& ds) {
        if (edtTexto->document()->isModified())
            ds.FieldByName("Texto").setAsString(CorpoHtml(edtTexto->toHtml()));
    };
    dsMestre->AfterPost = [this](DataSet&) { sairDaEdicao(); };
    // Scroll, open and insert each reload the editor, so it follows the current record. On an
    // insert this replaces the previous record's note with the new record's own Texto.
    dsMestre->AfterScroll = [this](DataSet&) { mostrarTexto(); };
    dsMestre->AfterOpen = [this](DataSet&) { mostrarTexto(); };
    dsMestre->AfterInsert = [this](DataSet&) { mostrarTexto(); };
    // Comes after the handlers are assigned, so that the opening itself already reaches
    // mostrarTexto. The filter above asks for a null key, so the screen starts without a record
    // until one is found or inserted.
    dsMestre->Open();
}

void TFCadVersaoHistorico::mostrarTexto()
{
    // A closed dataset counts as an empty note, so its fields are not read.
    const QString texto = dsMestre->Active() ? dsMestre->FieldByName("Texto").AsString() : QString();
    if (texto.isEmpty())
        edtTexto->clear();
    else
        edtTexto->setHtml(texto);
    // Loading is not an edit. If the flag stayed set, a post that changed only the module would
    // also replace the stored text with the HTML the editor generates from it.
    edtTexto->document()->setModified(false);
    habilitarFerramentas();
}

void TFCadVersaoHistorico::sairDaEdicao()
{
    // With the signal blocked, unchecking the button does not run btnEditarHtmlClick, so the
    // editor is locked directly below.
    const QSignalBlocker bloqueio(btnEditarHtml);
    btnEditarHtml->setChecked(false);
    edtTexto->setReadOnly(true);
}

void TFCadVersaoHistorico::habilitarFerramentas()
{
    // A record being inserted counts even when the dataset holds no rows yet; otherwise the first
    // note could not be formatted before it was posted.
    const bool registro = dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert);
    for (QToolButton* b : {btnEditarHtml, btnNegrito, btnItalico, btnSublinhado, btnCor, btnListaNumerada,
                           btnListaMarcadores, btnDiminuirRecuo, btnAumentarRecuo})
        b->setEnabled(registro);
}

void TFCadVersaoHistorico::dtsMestreStateChange()
{
    TFBaseAssDB::dtsMestreStateChange();
    habilitarFerramentas();
}

void TFCadVersaoHistorico::dsMestreAfterCancel()
{
    // Leaves editing and then reloads the stored text. Without the reload the cancelled wording
    // would stay on screen with its modified flag set, and a later post would save it.
    TFBaseAssDB::dsMestreAfterCancel();
    sairDaEdicao();
    mostrarTexto();
}

// Unchecking only locks the editor: nothing is posted or cancelled here, and the typed text waits
// in the document for the record's post or cancel.
void TFCadVersaoHistorico::btnEditarHtmlClick(bool Editar)
{
    if (Editar && !dsMestre->IsEditing())
        dsMestre->Edit();
    edtTexto->setReadOnly(!Editar);
    if (Editar)
        edtTexto->setFocus(Qt::OtherFocusReason);
}

// Mudar receives an empty format and sets just the property to change. The merge leaves unset
// properties alone, so making italic text bold keeps it italic. Without a selection, the format
// applies to what is typed next.
void TFCadVersaoHistorico::formatar(const std::function<void(QTextCharFormat&)>& Mudar)
{
    QTextCharFormat f;
    Mudar(f);
    edtTexto->mergeCurrentCharFormat(f);
}

void TFCadVersaoHistorico::recuar(int Passo)
{
    // This is a copy of the editor's cursor, but changes made through it act on the document
    // itself, so it need not be set back.
    QTextCursor c = edtTexto->textCursor();
    if (QTextList* lista = c.currentList()) {
        QTextListFormat f = lista->format();
        // The indent belongs to the list, so all its items move together. It stops at 1: a list at
        // 1 with Passo -1 gives max(1, 0) and stays, while Passo 1 takes it to 2.
        f.setIndent(std::max(1, f.indent() + Passo));
        lista->setFormat(f);
        return;
    }
    QTextBlockFormat f = c.blockFormat();
    // Plain paragraphs may go back to the margin, so the floor is 0: from 2 with Passo -1 the
    // indent is 1, and from 0 it stays 0.
    f.setIndent(std::max(0, f.indent() + Passo));
    c.setBlockFormat(f);
}

void TFCadVersaoHistorico::btnCorClick()
{
    const QColor cor = QColorDialog::getColor(edtTexto->textColor(), this, QStringLiteral("Cor"));
    // The dialog returns an invalid colour when it is cancelled; the exception leaves before any
    // format is changed.
    if (!cor.isValid())
        throw EAbort();
    formatar([cor](QTextCharFormat& f) { f.setForeground(cor); });
}

void TFCadVersaoHistorico::navMestreLocalizarClick()
{
    TVersaoHistorico historico;
    // Cancelling the search leaves the present filter as it is.
    if (GetBusca().VersaoHistorico(historico))
        Filtrar(dsMestre, QStringLiteral("VersaoHistorico.Id = ") + QString::number(historico.Id));
}

void TFCadVersaoHistorico::edtVersao_IdButtonClick()
{
    TVersao versao;
    // Returns before Edit, so closing the search without a choice does not put the record in edit.
    if (!GetBusca().Versao(versao))
        return;
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    dsMestre->ForceValue(QStringLiteral("Versao_Id"), versao.Id);
    // The description is a joined, read-only field, set here together with the code so that the
    // page shows a matching pair before the post.
    dsMestre->ForceValue(QStringLiteral("Versao_Descricao"), versao.Descricao);
}

void TFCadVersaoHistorico::edtModulo_IdButtonClick()
{
    TModulo modulo;
    if (!GetBusca().Modulo(modulo))
        return;
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    // The module's code and description are likewise set as a pair, once the record is in edit.
    dsMestre->ForceValue(QStringLiteral("Modulo_Id"), modulo.Id);
    dsMestre->ForceValue(QStringLiteral("Modulo_Descricao"), modulo.Descricao);
}

TFCadVersaoHistorico* ExibirCadVersaoHistorico()
{
    return ShowForm<TFCadVersaoHistorico>(nullptr);
}
