#include "uConsHistoricoPermissao.h"

#include "DataModule.h"
#include "DateTime.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "Permissoes.h"
#include "uBusca.h"
#include "uConsMYSQL.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

TKyComboEdit* codigo(QWidget* parent, const char* nome, const char* legenda)
{
    auto* e = new TKyComboEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setLabelCaption(QString::fromUtf8(legenda));
    e->setCharCase(ecUpperCase);
    e->setStrZero(4);
    e->setMaximumWidth(160);
    return e;
}

TKyEdit* nome(QWidget* parent, const char* n)
{
    auto* e = new TKyEdit(parent);
    e->setObjectName(QString::fromLatin1(n));
    e->setReadOnly(true);
    e->Editor()->setFocusPolicy(Qt::ClickFocus);
    return e;
}

} // namespace

TFConsHistoricoPermissao::TFConsHistoricoPermissao(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsHistoricoPermissao"));
    setWindowTitle(QStringLiteral("Histórico de permissões"));
    resize(860, 560);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Entre com os parâmetros e clique em avançar"));
    edtDataInicial = new QDateEdit(QDate::currentDate(), pagMestre);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new QDateEdit(QDate::currentDate(), pagMestre);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    for (QDateEdit* d : {edtDataInicial, edtDataFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    edtUsuario = codigo(pagMestre, "edtUsuario", "Usuário");
    edtUsuarioNome = nome(pagMestre, "edtUsuarioNome");
    edtPerfil = codigo(pagMestre, "edtPerfil", "Perfil");
    edtPerfilNome = nome(pagMestre, "edtPerfilNome");
    edtMenuAcao = new TKyEdit(pagMestre);
    edtMenuAcao->setObjectName(QStringLiteral("edtMenuAcao"));
    auto* form = new QFormLayout(pagMestre);
    form->setContentsMargins(16, 70, 16, 8);
    form->addRow(QStringLiteral("Data inicial"), edtDataInicial);
    form->addRow(QStringLiteral("Data final"), edtDataFinal);
    auto linha = [form](const QString& rotulo, QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b, 1);
        form->addRow(rotulo, h);
    };
    linha(QStringLiteral("Usuário"), edtUsuario, edtUsuarioNome);
    linha(QStringLiteral("Perfil"), edtPerfil, edtPerfilNome);
    form->addRow(QStringLiteral("Menu/Ação"), edtMenuAcao);
    edtUsuario->OnValidate = [this](QObject*) { edtUsuarioValidate(); };
    edtUsuario->OnButtonClick = [this](QObject*) { edtUsuarioButtonClick(); };
    edtPerfil->OnValidate = [this](QObject*) { edtPerfilValidate(); };
    edtPerfil->OnButtonClick = [this](QObject*) { edtPerfilButtonClick(); };

    pagHistorico = new WizardPage(Assistente);
    pagHistorico->setObjectName(QStringLiteral("pagHistorico"));
    pagHistorico->setTitle(QStringLiteral("Histórico"));
    pagHistorico->setSubtitle(QStringLiteral("Resultado obtido através dos parâmetros informados."));
    dtsHistorico = new TKyDataSource(nullptr, this);
    grdHistorico = new TKyDBGrid(pagHistorico);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    grdHistorico->setReadOnly(true);
    grdHistorico->setDataSource(dtsHistorico);
    auto* l = new QVBoxLayout(pagHistorico);
    l->setContentsMargins(8, 64, 8, 8);
    l->addWidget(grdHistorico);
}

TFConsHistoricoPermissao::~TFConsHistoricoPermissao()
{
    dtsHistorico->setDataSet(nullptr);
}

void TFConsHistoricoPermissao::edtUsuarioValidate()
{
    FUsuario_Id = 0;
    edtUsuarioNome->setText(QString());
    const QString login = edtUsuario->Text();
    if (login.isEmpty())
        return;
    auto q = KyOpenQuery(DM->Connection,
                         QStringLiteral("SELECT IdUser, Nome FROM Usuarios WHERE Tipo = 'U' AND Login = :Login"),
                         {{"Login", login}});
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Usuário não localizado para o login informado: ") + login);
    FUsuario_Id = q->FieldByName("IdUser").AsInteger();
    edtUsuarioNome->setText(q->FieldByName("Nome").AsString());
}

void TFConsHistoricoPermissao::edtPerfilValidate()
{
    edtPerfilNome->setText(QString());
    const QString codigo = edtPerfil->Text();
    if (codigo.isEmpty())
        return;
    const std::optional<int> id = TryStrToInt(codigo);
    const QString nomePerfil =
        id ? KyScalar(DM->Connection, QStringLiteral("SELECT Nome FROM Usuarios WHERE Tipo = 'P' AND IdUser = :IdUser"),
                      {{"IdUser", *id}})
                 .toString()
           : QString();
    if (nomePerfil.isEmpty())
        RaiseError(QStringLiteral("Perfil não localizado para o código informado: ") + codigo);
    edtPerfilNome->setText(nomePerfil);
}

void TFConsHistoricoPermissao::edtUsuarioButtonClick()
{
    TUsuario u;
    if (!GetBusca().Usuario(u, QStringLiteral("Usuarios.Tipo = 'U'")))
        return;
    edtUsuario->setText(u.Login);
    edtUsuarioValidate();
}

void TFConsHistoricoPermissao::edtPerfilButtonClick()
{
    TPerfis p;
    if (!GetBusca().Perfis(p))
        return;
    edtPerfil->setText(QString::number(p.Id));
    edtPerfilNome->setText(p.Nome);
}

void TFConsHistoricoPermissao::BuscarDados()
{
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    TFiltroHistoricoPermissao f;
    f.DataInicial = TDateTime::fromQDate(edtDataInicial->date());
    f.DataFinal = TDateTime::fromQDate(edtDataFinal->date());
    f.Usuario_Id = edtUsuarioNome->Text().isEmpty() ? 0 : FUsuario_Id;
    f.Perfil_Id = edtPerfilNome->Text().isEmpty() ? 0 : TryStrToInt(edtPerfil->Text()).value_or(0);
    f.MenuAcao = edtMenuAcao->Text();
    auto q = BuscarHistoricoPermissao(DM->Connection, f);
    espera.Close();
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    SetFieldDisplay(*q, QStringLiteral("AlteradoPor"), QStringLiteral("Alterado por"), 35, QString());
    SetFieldDisplay(*q, QStringLiteral("Operacao"), QStringLiteral("Operação"), 15, QString());
    SetFieldDisplay(*q, QStringLiteral("DataOperacao"), QStringLiteral("Data operação"), 10, QString());
    SetFieldDisplay(*q, QStringLiteral("HoraOperacao"), QStringLiteral("Hora operação"), 10, QString());
    SetFieldDisplay(*q, QStringLiteral("UsuarioAlterado"), QStringLiteral("Usuario/Perfil"), 50, QString());
    q->FieldByName("Entidade").setVisible(false);
    q->FieldByName("Atributo").setVisible(false);
    dtsHistorico->setDataSet(q.get());
    m_historico = std::move(q);
}

void TFConsHistoricoPermissao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    if (Assistente->activePage() == pagMestre && ToPage == pagHistorico)
        BuscarDados();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
}

void TFConsHistoricoPermissao::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TFBaseAssMap::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_F2) {
        Key = 0;
        ExibirConsSQL();
    }
}

TFConsHistoricoPermissao* ExibirConsHistoricoPermissao()
{
    return ShowForm<TFConsHistoricoPermissao>(nullptr);
}
