/*
 * Builds the e-mail composer, a tabbed form for recipients, message and attachments, with a result
 * tab that appears after a send. The list widgets are the form's only store: sending reads
 * recipients, check marks and file paths straight from their rows. The send runs inside the
 * button's handler in the GUI thread, and events are pumped between messages so that the stop
 * button works. One flag, m_enviando, ties this together: it disables the editing controls, blocks
 * closing and, once cleared, ends the loop. The free functions at the end create the form, fill it
 * in and show it modally.
 */
#include "uEnviarEmailDlg.h"

#include "DataModule.h"
#include "EnvioEmail.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "ResourceStrings.h"
#include "uLayoutPagina.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The size of an attached file in whole kilobytes; empty when the file is not there.
QString tamanhoAnexo(const QString& arquivo)
{
    // Read when the row is created, so the size shown does not follow later changes to the file.
    const QFileInfo info(arquivo);
    if (!info.exists())
        return QString();
    // Integer division drops the remainder: 1023 bytes show as 0 KB and 1536 bytes as 1 KB.
    return FormatFloat(QStringLiteral("#,##0"), double(info.size() / 1024)) + QStringLiteral(" KB");
}

// The common shape of the three lists: flat rows without expanders and one selected row at most.
// The tree belongs to its parent widget, and the object name lets it be found by name.
QTreeWidget* lista(QWidget* pai, const char* nome, const QStringList& colunas)
{
    auto* l = new QTreeWidget(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setRootIsDecorated(false);
    l->setHeaderLabels(colunas);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

} // namespace

TFEnviarEmailDlg::TFEnviarEmailDlg(QWidget* AOwner) : TFBase(AOwner)
{
    setObjectName(QStringLiteral("FEnviarEmailDlg"));
    setWindowTitle(QStringLiteral("Enviar mensagem"));
    resize(640, 460);
    auto botao = [this](QWidget* pai, const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), pai);
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in an
        // edit field could then press one of them.
        b->setAutoDefault(false);
        return b;
    };

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));

    tabDestinatarios = new QWidget(pgcPrincipal);
    tabDestinatarios->setObjectName(QStringLiteral("tabDestinatarios"));
    btnAdicionarDestinatario = botao(tabDestinatarios, "btnAdicionarDestinatario", "Adicionar");
    btnRemoverDestinatario = botao(tabDestinatarios, "btnRemoverDestinatario", "Remover");
    btnAlterarDestinatario = botao(tabDestinatarios, "btnAlterarDestinatario", "Alterar");
    btnTodos = botao(tabDestinatarios, "btnTodos", "Todos");
    btnNenhum = botao(tabDestinatarios, "btnNenhum", "Nenhum");
    lvwDestinatarios = lista(tabDestinatarios, "lvwDestinatarios", {QStringLiteral("Nome"), QStringLiteral("E-mail")});
    lvwDestinatarios->setColumnWidth(0, 200);
    // With sorting on, a row takes its place by name when it is added or renamed, so a row's index
    // is not a lasting handle to it. The code keeps item pointers instead.
    lvwDestinatarios->setSortingEnabled(true);
    lvwDestinatarios->sortByColumn(0, Qt::AscendingOrder);
    // Sends the list's focus and key events through eventFilter, which supplies the keyboard
    // shortcuts.
    lvwDestinatarios->installEventFilter(this);
    {
        auto* coluna = new QVBoxLayout;
        for (QPushButton* b :
             {btnAdicionarDestinatario, btnRemoverDestinatario, btnAlterarDestinatario, btnTodos, btnNenhum})
            coluna->addWidget(b);
        coluna->addStretch(1);
        auto* linha = new QHBoxLayout(tabDestinatarios);
        linha->addLayout(coluna);
        linha->addWidget(lvwDestinatarios, 1);
    }
    pgcPrincipal->addTab(tabDestinatarios, QStringLiteral("Destinatários"));

    tabMensagem = new QWidget(pgcPrincipal);
    tabMensagem->setObjectName(QStringLiteral("tabMensagem"));
    edtAssunto = new TKyEdit(tabMensagem);
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    auto* lblAssunto = new QLabel(QStringLiteral("Assunto"), tabMensagem);
    mmoMensagem = new QPlainTextEdit(tabMensagem);
    mmoMensagem->setObjectName(QStringLiteral("mmoMensagem"));
    auto* lblMensagem = new QLabel(QStringLiteral("Mensagem"), tabMensagem);
    {
        auto* coluna = new QVBoxLayout(tabMensagem);
        coluna->addWidget(lblAssunto);
        coluna->addWidget(edtAssunto);
        coluna->addWidget(lblMensagem);
        coluna->addWidget(mmoMensagem, 1);
    }
    pgcPrincipal->addTab(tabMensagem, QStringLiteral("Mensagem"));

    tabAnexos = new QWidget(pgcPrincipal);
    tabAnexos->setObjectName(QStringLiteral("tabAnexos"));
    btnAdicionarAnexo = botao(tabAnexos, "btnAdicionarAnexo", "Adicionar");
    btnRemoverAnexo = botao(tabAnexos, "btnRemoverAnexo", "Remover");
    lvwAnexos = lista(tabAnexos, "lvwAnexos", {QStringLiteral("Nome"), QStringLiteral("Tamanho")});
    // The last column would otherwise stretch. With this off, the file path takes the spare width
    // and the size column keeps its 100 pixels.
    lvwAnexos->header()->setStretchLastSection(false);
    lvwAnexos->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvwAnexos->setColumnWidth(1, 100);
    {
        auto* coluna = new QVBoxLayout;
        coluna->addWidget(btnAdicionarAnexo);
        coluna->addWidget(btnRemoverAnexo);
        coluna->addStretch(1);
        auto* linha = new QHBoxLayout(tabAnexos);
        linha->addLayout(coluna);
        linha->addWidget(lvwAnexos, 1);
    }
    pgcPrincipal->addTab(tabAnexos, QStringLiteral("Anexos"));

    tabResultado = new QWidget(pgcPrincipal);
    tabResultado->setObjectName(QStringLiteral("tabResultado"));
    lvwResultado = lista(tabResultado, "lvwResultado",
                         {QStringLiteral("Nome"), QStringLiteral("E-mail"), QStringLiteral("Mensagem")});
    lvwResultado->setColumnWidth(0, 150);
    lvwResultado->setColumnWidth(1, 150);
    (new QVBoxLayout(tabResultado))->addWidget(lvwResultado);
    pgcPrincipal->addTab(tabResultado, QStringLiteral("Resultado"));
    // Hidden until a send has produced rows. The tab is looked up by its widget each time, so the
    // code does not depend on tab positions.
    pgcPrincipal->setTabVisible(pgcPrincipal->indexOf(tabResultado), false);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    pgbProgresso = new QProgressBar(this);
    pgbProgresso->setObjectName(QStringLiteral("pgbProgresso"));
    // A range of 0 to 0 would make Qt draw a busy indicator, so the idle bar uses 0 to 1 with the
    // value at 0.
    pgbProgresso->setRange(0, 1);
    pgbProgresso->setValue(0);
    btnEnviar = botao(this, "btnEnviar", "&Enviar");
    btnParar = botao(this, "btnParar", "&Parar");
    btnConfigurar = botao(this, "btnConfigurar", "&Configurar");
    btnFechar = botao(this, "btnFechar", "&Fechar");
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(lblStatus, 1);
    rodape->addWidget(pgbProgresso, 1);
    for (QPushButton* b : {btnEnviar, btnParar, btnConfigurar, btnFechar})
        rodape->addWidget(b);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(pgcPrincipal, 1);
    tudo->addLayout(rodape);

    ligar(btnAdicionarDestinatario, &TFEnviarEmailDlg::btnAdicionarDestinatarioClick);
    ligar(btnRemoverDestinatario, &TFEnviarEmailDlg::btnRemoverDestinatarioClick);
    ligar(btnAlterarDestinatario, &TFEnviarEmailDlg::btnAlterarDestinatarioClick);
    connect(btnTodos, &QPushButton::clicked, this, [this] { marcarTodos(true); });
    connect(btnNenhum, &QPushButton::clicked, this, [this] { marcarTodos(false); });
    ligar(btnAdicionarAnexo, &TFEnviarEmailDlg::btnAdicionarAnexoClick);
    ligar(btnRemoverAnexo, &TFEnviarEmailDlg::btnRemoverAnexoClick);
    ligar(btnEnviar, &TFEnviarEmailDlg::btnEnviarClick);
    ligar(btnParar, &TFEnviarEmailDlg::btnPararClick);
    ligar(btnConfigurar, &TFEnviarEmailDlg::btnConfigurarClick);
    connect(btnFechar, &QPushButton::clicked, this, [this] { Close(); });
    KyConnect(lvwDestinatarios, &QTreeWidget::itemDoubleClicked, this, [this] { btnAlterarDestinatarioClick(); });
    // The remove and edit buttons depend on the selection, so each selection change in either list
    // recomputes the button states.
    for (QTreeWidget* l : {lvwDestinatarios, lvwAnexos})
        connect(l, &QTreeWidget::itemSelectionChanged, this, [this] { AtualizarControles(); });
    AtualizarControles();
}

// Connects a button to a member function without parameters. The member pointer is captured by
// value, so it outlives this call, and the form is the context object of the connection.
void TFEnviarEmailDlg::ligar(QPushButton* Botao, void (TFEnviarEmailDlg::*Acao)())
{
    KyConnect(Botao, &QPushButton::clicked, this, [this, Acao] { (this->*Acao)(); });
}

// Recomputes each button state from the sending flag and the lists, so it can be called at any
// time. It must be called after a change of m_enviando or of the number of rows, since neither
// calls it by itself.
void TFEnviarEmailDlg::AtualizarControles()
{
    const bool livre = !m_enviando;
    const bool destinatario = !lvwDestinatarios->selectedItems().isEmpty();
    const bool algum = lvwDestinatarios->topLevelItemCount() > 0;
    // Disabling the tab control also disables all the pages inside it, which keeps the lists and
    // texts fixed while a send is running.
    for (QWidget* w : std::initializer_list<QWidget*>{pgcPrincipal, btnAdicionarDestinatario, btnAdicionarAnexo,
                                                      btnEnviar, btnConfigurar, btnFechar})
        w->setEnabled(livre);
    btnAlterarDestinatario->setEnabled(livre && destinatario);
    btnRemoverDestinatario->setEnabled(livre && destinatario);
    btnTodos->setEnabled(livre && algum);
    btnNenhum->setEnabled(livre && algum);
    btnRemoverAnexo->setEnabled(livre && !lvwAnexos->selectedItems().isEmpty());
    btnParar->setEnabled(m_enviando);
}

// Adds a checked row and makes it current, so the edit and remove buttons apply to it at once. The
// address text may hold several addresses, which are split only when sending. The returned item
// belongs to the list: deleting it removes the row.
QTreeWidgetItem* TFEnviarEmailDlg::AdicionarDestinatario(const QString& Nome, const QString& Endereco)
{
    auto* item = new QTreeWidgetItem(lvwDestinatarios, {Nome, Endereco});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    lvwDestinatarios->setCurrentItem(item);
    AtualizarControles();
    return item;
}

// Column 0 holds the path exactly as given, and sending reads the attachment from there. The file
// need not exist yet: its size cell stays empty, and the check comes at the send.
void TFEnviarEmailDlg::AdicionarAnexo(const QString& Arquivo)
{
    auto* item = new QTreeWidgetItem(lvwAnexos, {Arquivo, tamanhoAnexo(Arquivo)});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    AtualizarControles();
}

void TFEnviarEmailDlg::marcarTodos(bool Marcar)
{
    for (int i = 0; i < lvwDestinatarios->topLevelItemCount(); ++i)
        lvwDestinatarios->topLevelItem(i)->setCheckState(0, Marcar ? Qt::Checked : Qt::Unchecked);
}

void TFEnviarEmailDlg::btnAdicionarDestinatarioClick()
{
    QString nome, endereco;
    if (ExecutarDestEmailDlg(nome, endereco))
        AdicionarDestinatario(nome, endereco);
}

void TFEnviarEmailDlg::btnAlterarDestinatarioClick()
{
    // The current row is tested again because Enter and a double click reach this handler without
    // passing through the button and its enabled state.
    QTreeWidgetItem* item = lvwDestinatarios->currentItem();
    if (!item)
        return;
    QString nome = item->text(0), endereco = item->text(1);
    if (ExecutarDestEmailDlg(nome, endereco)) {
        // Changing the name can move the row in the sorted list. The pointer still refers to the
        // same row, so the address lands in the right place.
        item->setText(0, nome);
        item->setText(1, endereco);
    }
}

void TFEnviarEmailDlg::btnRemoverDestinatarioClick()
{
    QTreeWidgetItem* item = lvwDestinatarios->currentItem();
    if (!item)
        return;
    // Any answer other than yes, including closing the question, keeps the row.
    if (MessageDlgDef(QStringLiteral("Excluir este destinatário da lista?\r\r") + item->text(0), mtConfirmation,
                      {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    // Deleting a tree item also takes it out of its list, so the row count is already right when
    // the buttons are recomputed.
    delete item;
    AtualizarControles();
}

void TFEnviarEmailDlg::btnAdicionarAnexoClick()
{
    QFileDialog escolha(this, QStringLiteral("Anexar arquivos"));
    escolha.setFileMode(QFileDialog::ExistingFiles);
    escolha.setNameFilters(KyDialogNameFilters(QStringLiteral("Todos os arquivos (*.*)|*.*")));
    escolha.setOption(QFileDialog::DontUseNativeDialog, true);
    if (escolha.exec() != QDialog::Accepted)
        return;
    for (const QString& arquivo : escolha.selectedFiles())
        AdicionarAnexo(arquivo);
}

void TFEnviarEmailDlg::btnRemoverAnexoClick()
{
    QTreeWidgetItem* item = lvwAnexos->currentItem();
    if (!item)
        return;
    if (MessageDlgDef(QStringLiteral("Excluir este anexo da lista?\r\r") + item->text(0), mtConfirmation, {mbYes, mbNo},
                      mbNo)
        != mrYes)
        return;
    delete item;
    AtualizarControles();
}

// Validates everything first, in the order recipients, subject, body, attachments and sender, and
// connects only when all have passed. Each failed check brings its tab to the front before
// raising, so that the control at fault is visible. After that the whole send runs inside this
// call.
void TFEnviarEmailDlg::btnEnviarClick()
{
    std::vector<TEntradaDestinatario> entradas;
    for (int i = 0; i < lvwDestinatarios->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwDestinatarios->topLevelItem(i);
        entradas.push_back({item->text(0), item->text(1), item->checkState(0) == Qt::Checked});
    }
    // The test is on addresses, not rows: checked rows whose address cell is blank count as no
    // recipient, while one row with "a1; a2" counts as two.
    const std::vector<TKyEnderecoEmail> destinatarios = ColetarDestinatarios(entradas);
    if (destinatarios.empty()) {
        pgcPrincipal->setCurrentWidget(tabDestinatarios);
        RaiseControlError(lvwDestinatarios, QStringLiteral("Nenhum destinatário foi escolhido."));
    }
    // The trimmed subject goes back into the field, so the user sees exactly what is sent.
    edtAssunto->setText(edtAssunto->Text().trimmed());
    if (edtAssunto->Text().isEmpty()) {
        pgcPrincipal->setCurrentWidget(tabMensagem);
        RaiseControlErrorFmt(edtAssunto, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Assunto")});
    }
    QString corpo = mmoMensagem->toPlainText();
    // Only white space at the end goes; leading indentation stays. A body of "Oi" followed by two
    // line breaks becomes "Oi", and the signature then adds its own blank line. A body of nothing
    // but white space ends up empty and is refused below.
    while (!corpo.isEmpty() && corpo.back().isSpace())
        corpo.chop(1);
    mmoMensagem->setPlainText(corpo);
    if (corpo.isEmpty()) {
        pgcPrincipal->setCurrentWidget(tabMensagem);
        RaiseControlErrorFmt(mmoMensagem, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Mensagem")});
    }
    QStringList anexos;
    for (int i = 0; i < lvwAnexos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvwAnexos->topLevelItem(i);
        // A file may have been moved or deleted since it was added. The first missing one is
        // selected and stops the send before any recipient gets a message.
        if (!QFileInfo::exists(item->text(0))) {
            pgcPrincipal->setCurrentWidget(tabAnexos);
            lvwAnexos->setCurrentItem(item);
            RaiseControlError(lvwAnexos, QStringLiteral("Arquivo não encontrado.\r\r") + item->text(0));
        }
        anexos << item->text(0);
    }

    TKyMensagemEmail mensagem;
    // Resolved before the form enters its sending state, so a user without an e-mail gets the
    // error with the form unchanged.
    mensagem.De = RemetenteUsuario(DM->Connection);
    mensagem.Assunto = edtAssunto->Text();
    mensagem.Corpo = CorpoComAssinatura(corpo, ProgramTitle());
    mensagem.Anexos = anexos;

    // The rows of an earlier send must go first: the guard below shows the result tab whenever
    // this list has rows, and would otherwise present old results as new.
    lvwResultado->clear();
    pgcPrincipal->setTabVisible(pgcPrincipal->indexOf(tabResultado), false);
    m_enviando = true;
    AtualizarControles();
    // Runs on every way out, whether the loop finished, was stopped or the connection raised, so
    // the form cannot stay locked. The result tab opens only if at least one recipient was tried;
    // after a failed connection the user stays on the current tab. Being declared before the
    // client, the guard runs after the client is destroyed.
    auto fim = qScopeGuard([this] {
        pgbProgresso->setValue(0);
        lblStatus->clear();
        m_enviando = false;
        AtualizarControles();
        if (lvwResultado->topLevelItemCount() > 0) {
            pgcPrincipal->setTabVisible(pgcPrincipal->indexOf(tabResultado), true);
            pgcPrincipal->setCurrentWidget(tabResultado);
        }
    });
    lblStatus->setText(QStringLiteral("Conectando..."));
    // One step for each recipient, not for each row of the list.
    pgbProgresso->setRange(0, int(destinatarios.size()));
    pgbProgresso->setValue(0);
    // Paints the status and the disabled controls before the connection blocks this thread. A
    // click on stop handled here clears the flag, and the loop then ends before its first
    // recipient.
    QCoreApplication::processEvents();
    TKySmtpCliente cliente(ConfigSmtpComposer());
    // The result row being filled, handed from the Enviando callback to the Enviado one. This
    // works because the loop calls them as a pair for each recipient, in that order, and returns
    // before this variable goes out of scope.
    QTreeWidgetItem* linha = nullptr;
    EnviarParaCadaDestinatario(
        cliente, mensagem, destinatarios,
        {.Continuar =
             [this] {
                 // Handles pending clicks and repaints before the flag is read, so a stop
                 // confirmed here takes effect before the next recipient.
                 QCoreApplication::processEvents();
                 return m_enviando;
             },
         .Enviando =
             [this, &linha](int, const TKyEnderecoEmail& para) {
                 // The row appears before its message is sent, with an empty outcome. This list is
                 // not sorted, so the rows stay in sending order.
                 linha = new QTreeWidgetItem(lvwResultado, {para.Nome, para.Endereco, QString()});
                 lblStatus->setText(Format(QStringLiteral("Enviando mensagem para %s..."),
                                           {para.Nome.isEmpty() ? para.Endereco : para.Nome}));
             },
         .Enviado =
             [this, &linha](int, const TKyEnderecoEmail&, bool enviada, const QString& texto) {
                 linha->setText(2, texto);
                 linha->setIcon(
                     2, style()->standardIcon(enviada ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical));
                 // Keeps the outcome as a boolean in the row, so it can be read without
                 // interpreting the text or the icon.
                 linha->setData(2, Qt::UserRole, enviada);
                 // A refused recipient advances the bar too: three recipients with one refusal
                 // still end at 3 of 3.
                 pgbProgresso->setValue(pgbProgresso->value() + 1);
             }});
}

// Only clears the flag; the loop notices it the next time it asks whether to continue. The click
// arrives while that question is pumping events, so the send waits during the confirmation and
// goes on if the user declines. Messages already sent stay sent.
void TFEnviarEmailDlg::btnPararClick()
{
    if (ConfirmMsg(QStringLiteral("Cancelar o envio de e-mail?")))
        m_enviando = false;
}

void TFEnviarEmailDlg::btnConfigurarClick()
{
    RaiseError(QStringLiteral("Função não disponível"));
}

// Refuses to close during a send, because the handler below on the call stack still uses this form
// and its rows. The base class decides first, and this can only turn its answer into a refusal.
void TFEnviarEmailDlg::FormCloseQuery(bool& CanClose)
{
    TFBase::FormCloseQuery(CanClose);
    if (m_enviando)
        CanClose = false;
}

// Gives the recipient list its keyboard: Enter edits, Insert adds and Delete removes, through the
// same handlers as the buttons. During a send the filter does nothing of its own.
bool TFEnviarEmailDlg::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == lvwDestinatarios && !m_enviando) {
        // When the list gains focus without a current row, the first becomes current, so that
        // Enter and Delete have something to act on.
        if (Evento->type() == QEvent::FocusIn && !lvwDestinatarios->currentItem()
            && lvwDestinatarios->topLevelItemCount() > 0)
            lvwDestinatarios->setCurrentItem(lvwDestinatarios->topLevelItem(0));
        if (Evento->type() == QEvent::KeyPress) {
            void (TFEnviarEmailDlg::*acao)() = nullptr;
            switch (static_cast<QKeyEvent*>(Evento)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: acao = &TFEnviarEmailDlg::btnAlterarDestinatarioClick; break;
            case Qt::Key_Insert: acao = &TFEnviarEmailDlg::btnAdicionarDestinatarioClick; break;
            case Qt::Key_Delete: acao = &TFEnviarEmailDlg::btnRemoverDestinatarioClick; break;
            default: break;
            }
            if (acao) {
                // The handlers can raise, and Qt does not support exceptions leaving an event
                // handler, so they are dealt with here.
                try {
                    (this->*acao)();
                } catch (...) {
                    HandleControlException();
                }
                // Consumes the key even when the handler had no row to act on, so neither the list
                // nor the form reacts to it as well.
                return true;
            }
        }
    }
    return TFBase::eventFilter(Objeto, Evento);
}

// ---- The recipient dialog ----

TFDestEmailDlg::TFDestEmailDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FDestEmailDlg"));
    setWindowTitle(QStringLiteral("Destinatário"));
    resize(420, 250);
    pagMestre->setTitle(QStringLiteral("Destinatário"));
    pagMestre->setSubtitle(QString());
    // Must come before any use of the two fields, since their pointers are set here through Into.
    MontarControles(
        pagMestre,
        {
            {.Kind = ckEdit, .Name = "edtNome", .Caption = "Nome", .Width = 48, .Into = &edtNome},
            {.Kind = ckEdit, .Name = "edtEndereco", .Caption = "Endereço de e-mail", .Width = 48, .Into = &edtEndereco},
        });
    // Only the address is required. An entry without a name is valid, and the sending status then
    // shows the address instead.
    edtEndereco->setRequired(true);
    setActiveControl(edtNome->Editor());
}

void TFDestEmailDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    // The fields are validated only when the user accepts, so cancelling works with the required
    // address still empty.
    if (ModalResult() != mrOk)
        return;
    edtNome->Validate();
    edtEndereco->Validate();
}

// Takes the initial values and returns the edited ones through the same parameters, trimmed. When
// the user cancels it returns false and leaves both as they were, so callers can pass the current
// values directly.
bool ExecutarDestEmailDlg(QString& Nome, QString& Endereco)
{
    std::unique_ptr<TFDestEmailDlg> dlg(CreateForm<TFDestEmailDlg>());
    dlg->edtNome->setText(Nome);
    dlg->edtEndereco->setText(Endereco);
    if (dlg->ShowModal() != mrOk)
        return false;
    Nome = dlg->edtNome->Text().trimmed();
    Endereco = dlg->edtEndereco->Text().trimmed();
    return true;
}

namespace {

// Shared by all the public entry points. The filling function runs on the finished form before it
// is shown, and an empty one is skipped. The form is destroyed when the modal call returns or an
// exception passes through.
void executar(const std::function<void(TFEnviarEmailDlg&)>& Preencher)
{
    std::unique_ptr<TFEnviarEmailDlg> dlg(CreateForm<TFEnviarEmailDlg>());
    if (Preencher)
        Preencher(*dlg);
    dlg->ShowModal();
}

} // namespace

void ExecutarEnviarEmailDlg()
{
    // The empty braces become an empty std::function, so the form opens with nothing filled in.
    executar({});
}

void ExecutarEnviarEmailDlg(const QString& Nome, const QString& Endereco)
{
    executar([&](TFEnviarEmailDlg& d) {
        // Either value is enough to add a row; with both empty the list starts without one, not
        // with a blank entry.
        if (!Nome.isEmpty() || !Endereco.isEmpty())
            d.AdicionarDestinatario(Nome, Endereco);
    });
}

void ExecutarEnviarEmailDlg(const QStringList& Destinatarios)
{
    ExecutarEnviarEmailDlg(Destinatarios, QString(), QString());
}

// Each entry is a name and its addresses separated by a tab. Everything after the first tab is
// kept as the address text, and further tabs separate addresses when sending: "Ana", tab, "a1",
// tab, "a2" makes one row named Ana and two recipients. An entry without a tab becomes a name with
// an empty address.
void ExecutarEnviarEmailDlg(const QStringList& Destinatarios, const QString& Assunto, const QString& Mensagem)
{
    executar([&](TFEnviarEmailDlg& d) {
        for (const QString& e : Destinatarios)
            d.AdicionarDestinatario(e.section(QLatin1Char('\t'), 0, 0), e.section(QLatin1Char('\t'), 1));
        d.edtAssunto->setText(Assunto);
        d.mmoMensagem->setPlainText(Mensagem);
    });
}
