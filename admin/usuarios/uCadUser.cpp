/*
 * Builds the two maintenance screens for users and profiles and the small dialog that edits a
 * profile's name. Each screen holds its current query in m_lista and shows it through m_fonte, so
 * a new search or a reopening replaces the whole query, and the grid is pointed at the new one
 * before the old one is freed. The users screen gets its lists from TKyUserControl::BuscaUsuario,
 * while the profiles screen writes its own SELECT over the same table. The commands read the
 * current row and hand its id to TKyUserControl, which does the changes and opens the rights
 * editor. TIncPerfil keeps a reference to the profiles screen and reopens its list itself after a
 * save.
 */
#include "uCadUser.h"

#include "DBGrid.h"
#include "DataSource.h"
#include "Field.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyUserControl.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

void mensagem(const QString& texto)
{
    MessageDlgDef(texto, mtCustom, {mbOK}, mbOK);
}

QLabel* titulo(const QString& texto, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}

QPushButton* botao(const QString& caption, const char* nome, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(nome));
    // In a QDialog a push button is auto-default, so Enter in an edit would also click one of
    // them. Here Enter in edtBusca has its own handler, which runs the search.
    b->setAutoDefault(false);
    return b;
}

TDBGrid* grade(QWidget* parent)
{
    auto* g = new TDBGrid(parent);
    g->setObjectName(QStringLiteral("DBGrid"));
    g->setReadOnly(true);
    g->setOptions(
        {dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgAlwaysShowSelection});
    return g;
}

// Only the listed fields are shown, in that order of the statement, with their titles.
void colunas(DataSet& lista, std::initializer_list<std::pair<const char*, QString>> mostrados)
{
    QStringList nomes;
    for (const auto& m : mostrados)
        nomes << QString::fromLatin1(m.first);
    // The fields are hidden or shown first and titled afterwards. A column such as IdUser that is
    // left out of the list stays in the query, and the commands still read it from there.
    ShowFieldsOnly(lista, nomes, true);
    for (const auto& [nome, titulo] : mostrados)
        lista.FieldByName(nome).setDisplayLabel(titulo);
}

// A null becomes 0, which the callers use as "none": a user without a profile goes to the rights
// editor with profile 0.
int inteiro(const Field& f)
{
    return f.IsNull() ? 0 : f.AsInteger();
}

} // namespace

// ---- Users ----

TCadUser::TCadUser(TKyUserControl& Control, QWidget* Parent) : QDialog(Parent), m_controle(Control)
{
    const TCadUserFormMSG& t = Control.UserSettings.UsersForm;
    setObjectName(QStringLiteral("CadUser"));
    setWindowTitle(t.WindowCaption);
    resize(640, 450);

    LbDescricao = titulo(t.LabelDescription, this);
    LbDescricao->setObjectName(QStringLiteral("LbDescricao"));
    auto* subtitulo = new QLabel(QStringLiteral("Pesquise um Usuário para começar..."), this);

    cbCampo = new QComboBox(this);
    cbCampo->setObjectName(QStringLiteral("cbCampo"));
    cbCampo->setToolTip(QStringLiteral("Campo para Busca"));
    // The position in this list is what Localizar tests: 0 searches by id, 1 by login. The third
    // entry is blank and stands for no field, so choosing it keeps the label as it was and makes
    // Localizar return without searching.
    cbCampo->addItems({QStringLiteral("Código"), QStringLiteral("Login"), QString()});
    // This runs before the signal is connected, so the label is given its first text by hand just
    // below.
    cbCampo->setCurrentIndex(1);
    lbCampo = new QLabel(QStringLiteral("Login"), this);
    lbCampo->setObjectName(QStringLiteral("lbCampo"));
    edtBusca = new QLineEdit(this);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    btLocalizar = botao(QStringLiteral("Localizar"), "btLocalizar", this);

    DBGrid = grade(this);
    m_fonte = new DataSource(this);
    DBGrid->setDataSource(m_fonte);
    BtAcess = botao(t.BtRights, "BtAcess", this);
    BtExit = botao(t.BtClose, "BtExit", this);

    auto* menu = new QMenu(this);
    mniPermissoes = menu->addAction(QStringLiteral("&Permissões"));
    mniPermissoes->setObjectName(QStringLiteral("mniPermissoes"));
    DBGrid->setPopupMenu(menu);

    auto* busca = new QHBoxLayout;
    busca->addWidget(cbCampo);
    busca->addWidget(lbCampo);
    busca->addWidget(edtBusca, 1);
    busca->addWidget(btLocalizar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtAcess);
    botoes->addWidget(BtExit);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(LbDescricao);
    coluna->addWidget(subtitulo);
    coluna->addLayout(busca);
    coluna->addWidget(DBGrid, 1);
    coluna->addLayout(botoes);

    // The label follows the field once the combo is left with a field chosen.
    connect(cbCampo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i == 0 || i == 1)
            lbCampo->setText(cbCampo->itemText(i));
    });
    KyConnect(edtBusca, &QLineEdit::returnPressed, this, [this] { Localizar(); });
    KyConnect(btLocalizar, &QPushButton::clicked, this, [this] { Localizar(); });
    KyConnect(BtAcess, &QPushButton::clicked, this, [this] { Acessos(); });
    // The menu entry tests the button again, so the state of BtAcess decides for both ways into
    // the rights editor.
    KyConnect(mniPermissoes, &QAction::triggered, this, [this] {
        if (BtAcess->isEnabled())
            Acessos();
    });
    connect(BtExit, &QPushButton::clicked, this, [this] { accept(); });
    // A change that names a field concerns a single value; one without a field can mean another
    // row, and then the right to edit has to be worked out again.
    connect(m_fonte, &DataSource::dataChange, this, [this](Field* f) {
        if (!f)
            protegerAdmin();
    });
    connect(m_fonte, &DataSource::dataSetChange, this, [this] { protegerAdmin(); });

    // The list opens empty: only a search fills it.
    mostrar(Control.BuscaUsuario(QStringLiteral("Tipo = 'U' AND IdUser = 0 ORDER BY Login")));
    edtBusca->setFocus();
}

TCadUser::~TCadUser() = default;

// Takes over the query and makes it the grid's list. Both kinds of search and the constructor end
// here, so the column titles and the state of the rights button are set in one place.
void TCadUser::mostrar(std::unique_ptr<TKyZReadOnlyQuery> lista)
{
    const TCadUserFormMSG& t = m_controle.UserSettings.UsersForm;
    colunas(*lista, {{"Nome", t.ColName}, {"Login", t.ColLogin}, {"Email", t.ColEmail}});
    // The grid leaves the former list before it is freed.
    std::unique_ptr<TKyZReadOnlyQuery> anterior = std::exchange(m_lista, std::move(lista));
    // The order matters: m_lista already owns the new query, the source is moved to it, and the
    // reset below then frees a query that nothing shows.
    m_fonte->setDataSet(m_lista.get());
    anterior.reset();
    protegerAdmin();
}

// Turns the rights commands on or off for the current row by asking MayEditRights with its id and
// login. With no list or an empty one they stay enabled, and Acessos answers the click with a
// message instead.
void TCadUser::protegerAdmin()
{
    bool liberado = true;
    if (m_lista && m_lista->Active() && !m_lista->IsEmpty())
        liberado =
            m_controle.MayEditRights(inteiro(m_lista->FieldByName("IdUser")), m_lista->FieldByName("Login").AsString());
    BtAcess->setEnabled(liberado);
    mniPermissoes->setEnabled(liberado);
}

// Searches by what is typed in edtBusca and the field chosen in cbCampo. The text is passed as a
// bound parameter, not pasted into the condition, so a quote in it cannot break the statement. An
// empty text or the blank field leaves the present list in place, while a search with no match
// replaces it with an empty one.
void TCadUser::Localizar()
{
    const QString texto = edtBusca->text();
    if (texto.isEmpty()) {
        mensagem(QStringLiteral("Atenção, preencha a busca para continuar"));
        edtBusca->setFocus();
        return;
    }
    // The value is built apart and copied in: the optimised build reads a moved temporary
    // variant inside a braced list as possibly uninitialised.
    QString condicao;
    SqlBinds parametros;
    if (cbCampo->currentIndex() == 0) {
        // The id is bound as an integer, to match the column.
        const Variant id(StrToInt(texto));
        condicao = QStringLiteral("IdUser = :IdUser");
        parametros.emplace_back("IdUser", id);
    } else if (cbCampo->currentIndex() == 1) {
        // The percent signs make it a search for a part of the login: typing ANA binds %ANA%,
        // which finds both ANA and MARIANA. A % or _ in the typed text works as a wildcard too.
        const Variant login(QLatin1Char('%') + texto + QLatin1Char('%'));
        condicao = QStringLiteral("Login LIKE :Login");
        parametros.emplace_back("Login", login);
    } else {
        return;
    }
    mostrar(m_controle.BuscaUsuario(condicao, parametros));
    if (m_lista->IsEmpty())
        mensagem(QStringLiteral("Nenhum registro encontrado!"));
}

// For callers that already know the id. The search box is neither read nor changed, and the list
// is replaced even when the result is false, so the former search is gone either way.
bool TCadUser::LocalizarId(int IdUser)
{
    const Variant id(IdUser);
    SqlBinds parametros;
    parametros.emplace_back("IdUser", id);
    mostrar(m_controle.BuscaUsuario(QStringLiteral("Tipo = 'U' AND IdUser = :IdUser"), parametros));
    return !m_lista->IsEmpty();
}

void TCadUser::Acessos()
{
    // The empty list is an ordinary case here, since the screen opens without rows and the button
    // is enabled then.
    if (!m_lista || !m_lista->Active() || m_lista->IsEmpty()) {
        InfoMsg(QStringLiteral("Informe um usuário!"));
        return;
    }
    m_controle.ShowUserRights(inteiro(m_lista->FieldByName("IdUser")), inteiro(m_lista->FieldByName("Perfil")),
                              m_lista->FieldByName("Login").AsString(), this);
}

// ---- Profiles ----

TCadPerfil::TCadPerfil(TKyUserControl& Control, QWidget* Parent) : QDialog(Parent), m_controle(Control)
{
    const TProfileUserFormMSG& t = Control.UserSettings.UsersProfile;
    setObjectName(QStringLiteral("CadPerfil"));
    setWindowTitle(t.WindowCaption);
    resize(560, 420);

    LbDescricao = titulo(t.LabelDescription, this);
    LbDescricao->setObjectName(QStringLiteral("LbDescricao"));
    auto* subtitulo = new QLabel(QStringLiteral("Permissões Perfil Usuário"), this);
    DBGrid = grade(this);
    m_fonte = new DataSource(this);
    DBGrid->setDataSource(m_fonte);
    BtAdic = botao(t.BtAdd, "BtAdic", this);
    BtAlt = botao(t.BtChange, "BtAlt", this);
    BtExclui = botao(t.BtDelete, "BtExclui", this);
    BtAcess = botao(t.BtRights, "BtAcess", this);
    BtExit = botao(t.BtClose, "BtExit", this);

    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {BtAdic, BtAlt, BtExclui, BtAcess})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(BtExit);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(DBGrid, 1);
    corpo->addLayout(botoes);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(LbDescricao);
    coluna->addWidget(subtitulo);
    coluna->addLayout(corpo, 1);

    // Ties a button to a method given as a member pointer, so the four commands share one
    // connection form. They take no arguments and find their profile in the current row.
    auto ligar = [this](QPushButton* b, void (TCadPerfil::*f)()) {
        KyConnect(b, &QPushButton::clicked, this, [this, f] { (this->*f)(); });
    };
    ligar(BtAdic, &TCadPerfil::ShowAddProfile);
    ligar(BtAlt, &TCadPerfil::ShowChangeProfile);
    ligar(BtExclui, &TCadPerfil::DeleteProfile);
    ligar(BtAcess, &TCadPerfil::ShowProfileRights);
    DBGrid->OnDblClick = [this](TDBGrid&) { ShowChangeProfile(); };
    connect(BtExit, &QPushButton::clicked, this, [this] { accept(); });

    Reabrir();
}

TCadPerfil::~TCadPerfil() = default;

// Runs the query again and swaps it in, which is how the screen shows a profile just added,
// renamed or deleted. Profiles are the rows with Tipo 'P' in the table that also holds the users,
// whose Tipo is 'U'. The table name is put into the text because a name cannot be a bound
// parameter.
void TCadPerfil::Reabrir(int IdUser)
{
    auto lista = KyOpenQuery(m_controle.Conexao(), QStringLiteral(R"(
        SELECT IdUser, Nome
          FROM %1
         WHERE Tipo = 'P'
         ORDER BY Nome)")
                                                       .arg(m_controle.TableUsers));
    colunas(*lista, {{"IdUser", QStringLiteral("Id")}, {"Nome", m_controle.UserSettings.UsersProfile.ColProfile}});
    // The row is sought before the query reaches the source, so the grid starts on it. With 0 the
    // step is skipped and the first profile by name is current.
    if (IdUser > 0)
        lista->Locate(QStringLiteral("IdUser"), Variant(IdUser));
    // The source must leave the old query first: the move on the next line frees it.
    m_fonte->setDataSet(lista.get());
    m_lista = std::move(lista);
}

// Id 0 and an empty name put the dialog in adding mode. Its result is not looked at, because the
// dialog reopens the list itself when it saves.
void TCadPerfil::ShowAddProfile()
{
    TIncPerfil dlg(m_controle, *this, 0, QString());
    dlg.exec();
}

void TCadPerfil::ShowChangeProfile()
{
    if (!m_lista || m_lista->IsEmpty())
        return;
    TIncPerfil dlg(m_controle, *this, inteiro(m_lista->FieldByName("IdUser")), m_lista->FieldByName("Nome").AsString());
    dlg.exec();
}

// Deletes the current profile, without asking for confirmation here. A profile still given to
// users is refused first with its own message, so that the text in erro is left for the other
// failures. After either refusal the list and its current row stay as they were.
void TCadPerfil::DeleteProfile()
{
    if (!m_lista || m_lista->IsEmpty())
        return;
    const int id = inteiro(m_lista->FieldByName("IdUser"));
    if (m_controle.ProfileHasUsers(id)) {
        InfoMsg(QStringLiteral("Existem usuários vinculados a este perfil, não é possível excluir!"));
        return;
    }
    QString erro;
    if (!m_controle.DeleteProfile(id, erro)) {
        WarningMsg(erro);
        return;
    }
    // No id is passed, as the row is gone, so the first remaining profile becomes current.
    Reabrir();
}

void TCadPerfil::ShowProfileRights()
{
    if (!m_lista || m_lista->IsEmpty())
        return;
    m_controle.ShowProfileRights(inteiro(m_lista->FieldByName("IdUser")), m_lista->FieldByName("Nome").AsString(),
                                 this);
}

// ---- The profile dialog ----

TIncPerfil::TIncPerfil(TKyUserControl& Control, TCadPerfil& Lista, int IdUser, const QString& Nome)
    : QDialog(&Lista), m_controle(Control), m_listaPerfis(Lista), m_id(IdUser)
{
    const TAddProfileFormMSG& t = Control.UserSettings.AddChangeProfile;
    setObjectName(QStringLiteral("IncPerfil"));
    setWindowTitle(t.WindowCaption);
    LbDescricao = titulo(IdUser > 0 ? t.LabelChange : t.LabelAdd, this);
    LbDescricao->setObjectName(QStringLiteral("LbDescricao"));
    auto* rotulo = new QLabel(t.LabelName, this);
    EditDescricao = new QLineEdit(Nome, this);
    EditDescricao->setObjectName(QStringLiteral("EditDescricao"));
    EditDescricao->setMaxLength(30);
    // What is typed is kept in capitals.
    connect(EditDescricao, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo != texto) {
            // Calling setText moves the cursor to the end. With b typed between A and C the cursor
            // is at 2, and it is put back there after the text becomes ABC, so typing can go on in
            // the middle of the name.
            const int pos = EditDescricao->cursorPosition();
            EditDescricao->setText(maiusculo);
            EditDescricao->setCursorPosition(pos);
        }
    });
    BtGravar = botao(t.BtSave, "BtGravar", this);
    BtCancela = botao(t.BtCancel, "BtCancela", this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtGravar);
    botoes->addWidget(BtCancela);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(LbDescricao);
    coluna->addWidget(rotulo);
    coluna->addWidget(EditDescricao);
    coluna->addLayout(botoes);
    KyConnect(BtGravar, &QPushButton::clicked, this, [this] { SaveProfile(); });
    connect(BtCancela, &QPushButton::clicked, this, [this] { reject(); });
    EditDescricao->setFocus();
}

// Checks the description, saves it and refreshes the list. The first two refusals come before the
// button is disabled, so the user can correct the text and try again. A name of blanks alone
// counts as empty.
void TIncPerfil::SaveProfile()
{
    const QString nome = EditDescricao->text();
    const QString aparado = nome.trimmed();
    if (aparado.isEmpty()) {
        InfoMsg(QStringLiteral("Informe uma descrição válida para o perfil!"));
        EditDescricao->setFocus();
        return;
    }
    if (m_controle.ProfileExists(aparado, m_id)) {
        InfoMsg(QStringLiteral("Já existe um perfil com essa descrição!"));
        return;
    }
    // A failed save leaves the dialog open with Save disabled; Cancel closes it.
    BtGravar->setEnabled(false);
    // A change keeps its id, while an addition gets a new one from AddProfile. Either way the list
    // is reopened with the saved profile current.
    int id = m_id;
    if (m_id > 0)
        m_controle.ChangeProfile(m_id, nome);
    else
        id = m_controle.AddProfile(nome);
    m_listaPerfis.Reabrir(id);
    accept();
}
