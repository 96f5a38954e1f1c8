/*
 * Edits, tests and prints the SQL text of one stored report, with a separate window for replacing
 * text. LerRegistro reads the row of GeraLst and MostrarTexto puts its text into the editor; later
 * edits reach setModificado through the document's change signal, and Gravar writes them back.
 * Executar runs the text as it stands in the editor, whereas Imprimir works from the stored one.
 * The replace window knows nothing of the editor: it calls the handlers that TFRSSQL::Substituir
 * assigns. Connection and report code must be set before Preparar, the order ExibirRSSQL follows.
 */
#include "uRSSQL.h"

#include "DataSet.h"
#include "Exception.h"
#include "Field.h"
#include "KyAmpulheta.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "Params.h"
#include "RsDados.h"
#include "RsSQLRealce.h"
#include "RsSQLTexto.h"
#include "uRSClientZeos.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

} // namespace

// ---- TRsSubstituirDlg ----

TRsSubstituirDlg::TRsSubstituirDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgSubstituir"));
    setWindowTitle(QStringLiteral("Substituir"));
    // Not modal, so the text can be edited while this window stays open.
    setModal(false);

    auto* lblLocalizar = new QLabel(QStringLiteral("Localizar"), this);
    edtLocalizar = new QLineEdit(this);
    edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    lblLocalizar->setBuddy(edtLocalizar);
    auto* lblSubstituir = new QLabel(QStringLiteral("Substituir por"), this);
    edtSubstituir = new QLineEdit(this);
    edtSubstituir->setObjectName(QStringLiteral("edtSubstituir"));
    lblSubstituir->setBuddy(edtSubstituir);

    btnLocalizarProxima = new QPushButton(QStringLiteral("Localizar &próxima"), this);
    btnLocalizarProxima->setObjectName(QStringLiteral("btnLocalizarProxima"));
    btnLocalizarProxima->setDefault(true);
    btnSubstituir = new QPushButton(QStringLiteral("&Substituir"), this);
    btnSubstituir->setObjectName(QStringLiteral("btnSubstituir"));
    btnSubstituirTudo = new QPushButton(QStringLiteral("Substituir &tudo"), this);
    btnSubstituirTudo->setObjectName(QStringLiteral("btnSubstituirTudo"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto* grade = new QGridLayout(this);
    grade->addWidget(lblLocalizar, 0, 0);
    grade->addWidget(edtLocalizar, 0, 1);
    grade->addWidget(lblSubstituir, 1, 0);
    grade->addWidget(edtSubstituir, 1, 1);
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(btnLocalizarProxima);
    botoes->addWidget(btnSubstituir);
    botoes->addWidget(btnSubstituirTudo);
    botoes->addWidget(btnCancelar);
    botoes->addStretch();
    grade->addLayout(botoes, 0, 2, 3, 1);
    grade->setRowStretch(2, 1);
    grade->setColumnMinimumWidth(1, 220);

    // Nothing to search for: only closing is offered.
    auto habilitar = [this] {
        const bool texto = !edtLocalizar->text().isEmpty();
        btnLocalizarProxima->setEnabled(texto);
        btnSubstituir->setEnabled(texto);
        btnSubstituirTudo->setEnabled(texto);
    };
    connect(edtLocalizar, &QLineEdit::textChanged, this, habilitar);
    // Needed once by hand: textChanged does not fire for the empty text the field starts with.
    habilitar();
    // Takes a pointer to the member instead of the handler itself, because the handlers are
    // assigned after construction. Each click thus looks up the current one, and an unassigned
    // handler makes the button do nothing.
    auto ligar = [this](QPushButton* botao, std::function<void(TRsSubstituirDlg&)> TRsSubstituirDlg::*evento) {
        KyConnect(botao, &QPushButton::clicked, this, [this, evento] {
            if (this->*evento)
                (this->*evento)(*this);
        });
    };
    ligar(btnLocalizarProxima, &TRsSubstituirDlg::OnFind);
    ligar(btnSubstituir, &TRsSubstituirDlg::OnReplace);
    ligar(btnSubstituirTudo, &TRsSubstituirDlg::OnReplaceAll);
    // Closing just hides the window; the object and both texts remain for the next Execute.
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::close);
}

QString TRsSubstituirDlg::FindText() const
{
    return edtLocalizar->text();
}

void TRsSubstituirDlg::setFindText(const QString& text)
{
    edtLocalizar->setText(text);
}

QString TRsSubstituirDlg::ReplaceText() const
{
    return edtSubstituir->text();
}

void TRsSubstituirDlg::setReplaceText(const QString& text)
{
    edtSubstituir->setText(text);
}

// show does nothing for a window already visible, so raise and activateWindow bring it forward.
// Selecting the old search text lets typing replace it at once.
void TRsSubstituirDlg::Execute()
{
    show();
    raise();
    activateWindow();
    edtLocalizar->setFocus();
    edtLocalizar->selectAll();
}

// ---- TFRSSQL ----

TFRSSQL::TFRSSQL(QWidget* AOwner) : TFBase(AOwner)
{
    setObjectName(QStringLiteral("FRSSQL"));
    setWindowTitle(QStringLiteral("SQL"));
    setWindowState(Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    lblSubTitulo = new QLabel(this);
    lblSubTitulo->setObjectName(QStringLiteral("lblSubTitulo"));
    QFont destaque = lblSubTitulo->font();
    destaque.setBold(true);
    lblSubTitulo->setFont(destaque);
    layout->addWidget(lblSubTitulo);

    // The navigator with only the buttons of this screen, which follow the text, not a dataset.
    Navegador = new TKywwDBNavigator(this);
    Navegador->setObjectName(QStringLiteral("Navegador"));
    // Has to run before the AddButton calls below, otherwise it would hide this screen's own
    // buttons too.
    for (int i = 0; i < Navegador->ButtonCount(); ++i)
        Navegador->Buttons(i)->setVisible(false);
    QStyle* estilo = style();
    navSalvar = Navegador->AddButton(QStringLiteral("navSalvar"), QStringLiteral("Salvar"),
                                     estilo->standardIcon(QStyle::SP_DialogSaveButton));
    navSalvar->setHint(QStringLiteral("Gravar alterações no registro corrente"));
    navCancelar = Navegador->AddButton(QStringLiteral("navCancelar"), QStringLiteral("Cancelar"),
                                       estilo->standardIcon(QStyle::SP_DialogCancelButton));
    navCancelar->setHint(QStringLiteral("Cancelar as alterações feitas no registro corrente"));
    navAtualizar = Navegador->AddButton(QStringLiteral("navAtualizar"), QStringLiteral("Atualizar"),
                                        estilo->standardIcon(QStyle::SP_BrowserReload));
    navAtualizar->setHint(QStringLiteral("Atualizar o conteúdo do dataset"));
    navMenu = Navegador->AddButton(QStringLiteral("navMenu"), QStringLiteral("Menu"),
                                   estilo->standardIcon(QStyle::SP_ArrowDown));
    layout->addWidget(Navegador);

    pgcSQL = new QTabWidget(this);
    pgcSQL->setObjectName(QStringLiteral("pgcSQL"));
    tabEditar = new QWidget(pgcSQL);
    tabEditar->setObjectName(QStringLiteral("tabEditar"));
    auto* editar = new QVBoxLayout(tabEditar);
    editar->setContentsMargins(0, 0, 0, 0);
    SQLEditor = new TRsEditorSQL(tabEditar);
    SQLEditor->setObjectName(QStringLiteral("SQLEditor"));
    editar->addWidget(SQLEditor);
    pgcSQL->addTab(tabEditar, QStringLiteral("Editar"));

    tabResultados = new QWidget(pgcSQL);
    tabResultados->setObjectName(QStringLiteral("tabResultados"));
    auto* resultados = new QVBoxLayout(tabResultados);
    resultados->setContentsMargins(0, 0, 0, 0);
    // The grid stays bound to this data source for good; Executar exchanges the dataset behind it.
    dsResultado = new TKyDataSource(this);
    dsResultado->setObjectName(QStringLiteral("dsResultado"));
    dsResultado->setAutoEdit(false);
    grdResultado = new TKyDBGrid(tabResultados);
    grdResultado->setObjectName(QStringLiteral("grdResultado"));
    grdResultado->setDataSource(dsResultado);
    grdResultado->setReadOnly(true);
    grdResultado->setOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgCancelOnExit});
    grdResultado->setExOptions({dgCurrentRowColor});
    resultados->addWidget(grdResultado, 1);
    memMsg = new QPlainTextEdit(tabResultados);
    memMsg->setObjectName(QStringLiteral("memMsg"));
    memMsg->setReadOnly(true);
    memMsg->setMaximumHeight(120);
    resultados->addWidget(memMsg);
    pgcSQL->addTab(tabResultados, QStringLiteral("Resultados"));
    layout->addWidget(pgcSQL, 1);

    // The form's own shortcuts, so that they answer wherever the focus is.
    popSQL = new QMenu(this);
    popSQL->setObjectName(QStringLiteral("popSQL"));
    actSalvar =
        NovaAcao("actSalvar", QStringLiteral("Salvar"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Salvar(); });
    popSQL->addSeparator();
    actImprimir =
        NovaAcao("actImprimir", QStringLiteral("Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Imprimir(); });
    actExecutar = NovaAcao("actExecutar", QStringLiteral("Executar"), QKeySequence(Qt::Key_F9), [this] { Executar(); });
    actLocalizar = NovaAcao("actLocalizar", QStringLiteral("Localizar"), QKeySequence(Qt::CTRL | Qt::Key_F),
                            [this] { Localizar(); });
    actLocalizarProximo = NovaAcao("actLocalizarProximo", QStringLiteral("Localizar Próximo"), QKeySequence(Qt::Key_F3),
                                   [this] { LocalizarProximo(); });
    actSubstituir = NovaAcao("actSubstituir", QStringLiteral("Substituir"), QKeySequence(Qt::CTRL | Qt::Key_R),
                             [this] { Substituir(); });

    // Goes through the action, so that button, menu entry and Ctrl+S share one path and one
    // enabled state.
    navSalvar->OnClick = [this](QObject*) { actSalvar->trigger(); };
    navCancelar->OnClick = [this](QObject*) { Cancelar(); };
    navAtualizar->OnClick = [this](QObject*) { Atualizar(); };
    // The menu opens at the lower right corner of its button.
    navMenu->OnClick = [this](QObject*) {
        popSQL->popup(navMenu->mapToGlobal(QPoint(navMenu->width(), navMenu->height())));
    };
    SQLEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SQLEditor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popSQL->popup(SQLEditor->mapToGlobal(pos)); });

    connect(SQLEditor->document(), &QTextDocument::contentsChange, this, [this](int, int removidos, int incluidos) {
        // Highlighting changes formats only; those are no edits.
        if (!FCarregando && (removidos != 0 || incluidos != 0))
            setModificado(true);
    });
    // Comes after navSalvar and actSalvar are created, as it disables both.
    setModificado(false);
    setActiveControl(SQLEditor);
}

// Defined here because the unique_ptr members need the complete query type, which the header only
// forward-declares.
TFRSSQL::~TFRSSQL() = default;

// The order of the calls is the order of the menu entries. The form is the action's parent and
// frees it.
QAction* TFRSSQL::NovaAcao(const char* nome, const QString& texto, const QKeySequence& atalho,
                           std::function<void()> comando)
{
    auto* acao = new QAction(texto, this);
    acao->setObjectName(QString::fromLatin1(nome));
    acao->setShortcut(atalho);
    acao->setShortcutContext(Qt::WindowShortcut);
    KyConnect(acao, &QAction::triggered, this, std::move(comando));
    // Ties the action to the form itself, so its shortcut works while the popup menu is closed.
    addAction(acao);
    popSQL->addAction(acao);
    return acao;
}

void TFRSSQL::Preparar()
{
    LerRegistro();
    MostrarTexto(QRelatorio->FieldByName("SQLText").AsString());
}

// Refreshes the stored row, the number and the title but leaves the editor alone. That lets Gravar
// call it without disturbing the cursor; callers that want the text shown call MostrarTexto
// afterwards.
void TFRSSQL::LerRegistro()
{
    QRelatorio = KyOpenQuery(RequireConnection(FConnection),
                             QStringLiteral("SELECT Codigo, Numero, SubTitulo, `SQL` AS SQLText FROM GeraLst "
                                            "WHERE Codigo = :Codigo"),
                             {{"Codigo", Variant(FRelatorio)}});
    FNumero = QRelatorio->FieldByName("Numero").AsInt64();
    FSubTitulo = QRelatorio->FieldByName("SubTitulo").AsString();
    lblSubTitulo->setText(FSubTitulo);
}

void TFRSSQL::MostrarTexto(const QString& texto)
{
    {
        // setPlainText emits the change signal before it returns, and the flag tells the handler
        // that this is loading, not an edit. The rollback resets it even when an exception passes
        // through.
        const QScopedValueRollback<bool> carregando(FCarregando, true);
        SQLEditor->setPlainText(texto);
    }
    setModificado(false);
}

// The flag and the two save controls change together here; setting FModificado elsewhere would let
// them drift apart.
void TFRSSQL::setModificado(bool modificado)
{
    FModificado = modificado;
    navSalvar->setEnabled(modificado);
    actSalvar->setEnabled(modificado);
}

// True means the text was written, since an error in Gravar leaves as an exception.
bool TFRSSQL::Salvar()
{
    if (!ConfirmMsg(QStringLiteral("Confirma salvar?")))
        return false;
    Gravar();
    return true;
}

void TFRSSQL::Gravar()
{
    // A report's text is one SELECT, or none yet.
    RsVerificarSQL(SQLEditor->toPlainText(), true);
    // The check above hands back nothing that is used, so it is an exception that stops a refused
    // text from getting here. Binding the text as a parameter lets it hold quotes, as in WHERE
    // Tipo = 'A', without any escaping.
    KyExecSQL(RequireConnection(FConnection), QStringLiteral("UPDATE GeraLst SET `SQL` = :SQL WHERE Codigo = :Codigo"),
              {{"SQL", SQLEditor->toPlainText()}, {"Codigo", Variant(FRelatorio)}});
    // Reached after the UPDATE went through: a failed write leaves the text marked as changed and
    // saving still enabled.
    setModificado(false);
    LerRegistro();
}

// Goes back to what the database holds now, not to the text first loaded, so a change stored
// meanwhile from elsewhere shows up. Unsaved edits are dropped without a question.
void TFRSSQL::Cancelar()
{
    LerRegistro();
    MostrarTexto(QRelatorio->FieldByName("SQLText").AsString());
}

void TFRSSQL::Atualizar()
{
    Cancelar();
}

void TFRSSQL::FormCloseQuery(bool& CanClose)
{
    TFBase::FormCloseQuery(CanClose);
    // Asks nothing when the base class has already refused to close. The result of Salvar is not
    // used, so CanClose stays true whichever answer is given.
    if (CanClose && FModificado)
        Salvar();
}

void TFRSSQL::Imprimir()
{
    // The stored text is printed: unsaved changes are not part of it.
    TRSClientZeos rs;
    rs.setConnection(FConnection);
    // Printing identifies the report by its Numero, while reading and writing in this form go by
    // Codigo.
    rs.setRelatorio(int(FNumero));
    rs.setTestMode(true);
    rs.Execute();
}

void TFRSSQL::Executar()
{
    // Brings the results tab forward on success and on failure, because rows and error messages
    // both appear there. Being declared first, it runs last, after the wait cursor object is gone.
    const auto frente = qScopeGuard([this] { pgcSQL->setCurrentWidget(tabResultados); });
    TAmpulheta ampulheta;
    try {
        // Opened into a local first: if the query fails, FQExec and the grid have not been
        // touched.
        std::unique_ptr<TKyZReadOnlyQuery> linhas =
            RsAbrirConsulta(RsConexaoConsulta(), SQLEditor->toPlainText(), Params(), true);
        // The data source must move to the new rows before the next line frees the old ones, or
        // the grid would point at a deleted query. The pointer stays valid, since the move passes
        // on ownership and not the object.
        dsResultado->setDataSet(linhas.get());
        FQExec = std::move(linhas);
        memMsg->clear();
        // The count is read through FQExec because linhas is empty after the move.
        memMsg->setPlainText(QStringLiteral("Registros processados: ") + QString::number(FQExec->RecordCount()));
    } catch (const Exception& e) {
        // The rows of the last run stay in the grid.
        memMsg->setPlainText(e.message());
    } catch (const std::exception& e) {
        memMsg->setPlainText(QString::fromUtf8(e.what()));
    }
}

void TFRSSQL::Localizar()
{
    // Works on a copy, so dismissing the dialog keeps the last search text for F3.
    QString texto = TextoBusca;
    if (!TKyEditDlg::ClassExecute(QStringLiteral("Localizar"), QStringLiteral("Procurar por:"), texto))
        return;
    TextoBusca = texto;
    LocalizarTexto(TextoBusca);
}

void TFRSSQL::LocalizarProximo()
{
    // Without an earlier search there is nothing to repeat, and F3 does nothing.
    if (!TextoBusca.isEmpty())
        LocalizarTexto(TextoBusca);
}

void TFRSSQL::LocalizarTexto(const QString& Texto)
{
    const QTextCursor cursor = SQLEditor->textCursor();
    // Start and length do not depend on the direction in which the user selected: a match of 6
    // characters at position 10 gives 10 and 6 either way.
    const int inicio = RsInicioBusca(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    const int achado = RsLocalizarTexto(SQLEditor->toPlainText(), Texto, inicio);
    if (achado < 0) {
        NaoEncontrado(Texto);
        return;
    }
    // The match becomes the selection, and the next search takes its starting point from there.
    SelecionarTexto(achado, int(Texto.size()));
}

// With start 10 and length 6 the anchor is put at 10 and the cursor moved to 16, which selects
// characters 10 to 15. Offsets into toPlainText fit as they are, since a line break counts as one
// position in both.
void TFRSSQL::SelecionarTexto(int inicio, int tamanho)
{
    QTextCursor cursor = SQLEditor->textCursor();
    cursor.setPosition(inicio);
    cursor.setPosition(inicio + tamanho, QTextCursor::KeepAnchor);
    // textCursor returned a copy, so the editor shows no selection until it is handed back.
    SQLEditor->setTextCursor(cursor);
    SQLEditor->ensureCursorVisible();
}

void TFRSSQL::NaoEncontrado(const QString& texto)
{
    InfoMsg(QStringLiteral("Texto não encontrado: \"") + texto + QLatin1Char('"'));
}

void TFRSSQL::Substituir()
{
    // Built once and then reused, so its texts survive between uses. The form is its owner, which
    // keeps the this captured by the handlers valid.
    if (!dlgSubstituir) {
        dlgSubstituir = new TRsSubstituirDlg(this);
        // Passes the text straight to the search without storing it in TextoBusca, so F3 goes on
        // repeating the text given to "Localizar".
        dlgSubstituir->OnFind = [this](TRsSubstituirDlg& dlg) { LocalizarTexto(dlg.FindText()); };
        dlgSubstituir->OnReplace = [this](TRsSubstituirDlg& dlg) {
            SubstituirPrimeiro(dlg.FindText(), dlg.ReplaceText());
        };
        dlgSubstituir->OnReplaceAll = [this](TRsSubstituirDlg& dlg) {
            SubstituirTodos(dlg.FindText(), dlg.ReplaceText());
        };
    }
    dlgSubstituir->Execute();
}

void TFRSSQL::SubstituirPrimeiro(const QString& texto, const QString& novo)
{
    // The start is fixed and not derived from the selection, so the cursor plays no part and each
    // click searches from the same place again.
    const int achado = RsLocalizarTexto(SQLEditor->toPlainText(), texto, 1);
    if (achado < 0) {
        NaoEncontrado(texto);
        return;
    }
    SelecionarTexto(achado, int(texto.size()));
    // insertText replaces the selection just made, and the document's signal then marks the text
    // as changed.
    SQLEditor->textCursor().insertText(novo);
}

void TFRSSQL::SubstituirTodos(const QString& texto, const QString& novo)
{
    const QString atual = SQLEditor->toPlainText();
    const QString substituido = ReplaceAllText(atual, texto, novo);
    // Nothing was replaced, so the document stays untouched: no undo step is added and the text is
    // not marked as changed.
    if (substituido == atual)
        return;
    // One step of the editor's undo.
    QTextCursor cursor(SQLEditor->document());
    cursor.beginEditBlock();
    // Selecting the whole document makes the insertion replace it. Using setPlainText instead
    // would clear the undo history.
    cursor.select(QTextCursor::Document);
    cursor.insertText(substituido);
    cursor.endEditBlock();
}

void ExibirRSSQL(SqlConnection* Connection, std::int64_t Codigo)
{
    // Held by a unique_ptr, so the form is also freed when Preparar throws.
    std::unique_ptr<TFRSSQL> form(CreateForm<TFRSSQL>());
    // Connection and code come before Preparar, which reads the report's row with them.
    form->setConnection(Connection);
    form->setRelatorio(Codigo);
    form->Preparar();
    form->ShowModal();
}
