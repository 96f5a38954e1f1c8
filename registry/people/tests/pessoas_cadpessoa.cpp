// The person registry over the real tables: the master's save checks, the CPF held by another
// person, the access-log rows of a find, an opening by id and an update, the page rules by type,
// role and right, the payroll-import lock and the situation history, and the delete of a person
// with its satellites in one transaction.

#include "DataModule.h"
#include "Exception.h"
#include "KyDBCtrls.h"
#include "KyGuiTest.h"
#include "KyHttpTestPeer.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZFindDlg.h"
#include "SqlConnection.h"
#include "uCadPessoa.h"
#include "uConsEnderecoAntigo.h"
#include "uFrameEndereco.h"

#include "lugares_apoio.h"
#include "KyTravas.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace cadPessoaTestes {

const char* const Direitos[] = {"actCadEmpresa",
                                "actCadFuncionario",
                                "actPermitirAlterarTAR",
                                "actPermiteAlterarIntermediacaoPercentagem",
                                "actIgnorarAntifraude",
                                "actPermitirAlterarEmail",
                                "actEditarRegistrosImportadosFolha"};

using lugares::Direito;

QString Id(int id)
{
    return QString::number(id);
}

class CadPessoa : public ::testing::Test {
protected:
    static void TearDownTestSuite() { lugares::LiberarDm(); }
    void SetUp() override
    {
        lugares::Dm();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        for (const char* d : Direitos)
            Direito(d, false);
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('ApiOrvitaAccount_Enabled', 'N'),"
                           " ('HabilitarIntermediacao', 'S')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eCliente, eFuncionario) VALUES"
                           " (9901, 'Fisica', 'ZZCAD PRIMEIRA', 'PRIMEIRA', 0, 1),"
                           " (9902, 'Fisica', 'ZZCAD SEGUNDA', 'SEGUNDA', 1, 0),"
                           " (9903, 'Juridica', 'ZZCAD EMPRESA LTDA', 'EMPRESA', 0, 0)"),
            QStringLiteral(
                "INSERT INTO PessoaFisica (Pessoa_Id, CPF, Sexo) VALUES (9901, '529.982.247-25', 'Feminino')"),
        });
    }
    void TearDown() override { lugares::LiberarForms(); }

    static TFCadPessoa* Abrir(int id)
    {
        TFCadPessoa* form = ExibirCadPessoaPorId(id);
        EXPECT_EQ(form->dsMestre->RecordCount(), 1);
        return form;
    }
    static int Logs(int pessoa, const char* operacao)
    {
        return lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD WHERE Pessoa_Id = ") + Id(pessoa)
                               + QStringLiteral(" AND Operacao = '") + QString::fromUtf8(operacao)
                               + QStringLiteral("'"));
    }
};

// The master's checks in their order; each refusal keeps the record in edit, each pass saves.
TEST_F(CadPessoa, ChecagensDoSalvarPrincipal)
{
    KyExecSQL(lugares::Dm().Connection, QStringLiteral("UPDATE Pessoa SET AtivoWeb = 1 WHERE Id = 9901"));
    TFCadPessoa* form = Abrir(9901);
    TKyZDataSet* ds = form->dsMestre;
    // An active web account locks the e-mail for a user without the right.
    EXPECT_TRUE(form->edteMailWeb->ReadOnly());
    struct Caso {
        const char* nome;
        const char* nomeUsual;
        const char* email;
        const char* erro; // nullptr: saved
    };
    const char* nomeCurto = "É obrigatório informar o nome maior que uma letra.";
    const char* usualCurto = "É obrigatório informar o nome usual maior que uma letra.";
    const char* umEmail = "Informe somente um e-mail";
    const Caso casos[] = {
        {"A", "PRIMEIRA", "", nomeCurto},
        {"  A  ", "PRIMEIRA", "", nomeCurto},
        {"AB", "B", "", usualCurto},
        {"A", "B", "a b", nomeCurto}, // the name is checked first
        {"AB", " B ", "", usualCurto},
        {"AB", "CD", "", nullptr},
        {"ZZCAD PRIMEIRA", "PRIMEIRA", "um@exemplo.com ", umEmail},
        {"ZZCAD PRIMEIRA", "PRIMEIRA", "um@exemplo.com;dois@exemplo.com", umEmail},
        {"ZZCAD PRIMEIRA", "PRIMEIRA", "um@exemplo.com,dois@exemplo.com", umEmail},
        {"ZZCAD PRIMEIRA", "PRIMEIRA", "um@exemplo.com", nullptr},
        {"ZZCAD PRIMEIRA", "PRIMEIRA", "", nullptr},
    };
    for (const Caso& c : casos) {
        ds->EnsureEditing();
        ds->FieldByName(QStringLiteral("Nome")).setAsString(QString::fromUtf8(c.nome));
        ds->FieldByName(QStringLiteral("NomeUsual")).setAsString(QString::fromUtf8(c.nomeUsual));
        ds->FieldByName(QStringLiteral("eMailWeb")).setAsString(QString::fromUtf8(c.email));
        const auto erro = lugares::Erro([&] { ds->Post(); });
        if (c.erro) {
            ASSERT_TRUE(erro.has_value()) << c.nome << "|" << c.nomeUsual << "|" << c.email;
            EXPECT_EQ(*erro, QString::fromUtf8(c.erro));
            EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
        } else {
            EXPECT_FALSE(erro.has_value()) << (erro ? erro->toStdString() : std::string());
            EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT(Nome, '|', NomeUsual, '|', COALESCE(eMailWeb, ''))"
                                                    " FROM Pessoa WHERE Id = 9901")),
                      QString::fromUtf8(c.nome) + QLatin1Char('|') + QString::fromUtf8(c.nomeUsual) + QLatin1Char('|')
                          + QString::fromUtf8(c.email));
        }
    }
    // A refused e-mail leaves its field open to correction even when the web account locked it.
    EXPECT_FALSE(form->edteMailWeb->ReadOnly());
}

// A changed web e-mail of a person with a platform account goes to the platform inside the save,
// which stores the hash returned or stops without one; other changes make no call.
TEST_F(CadPessoa, EmailAlteradoVaiAPlataforma)
{
    KyHttpTestPeer peer;
    ASSERT_NE(peer.port(), 0);
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('ApiOrvitaAccount_URL', '") + peer.baseUrl()
            + QStringLiteral("/'), ('ApiOrvitaAccount_Authorization', 'Bearer x')"),
        QStringLiteral("UPDATE Parametro SET Valor = 'S' WHERE Nome = 'ApiOrvitaAccount_Enabled'"),
        QStringLiteral("UPDATE Pessoa SET OrvitaAccount_Id = 77, eMailWeb = 'velho@exemplo.com' WHERE Id = 9902"),
    });
    TFCadPessoa* form = Abrir(9902);
    form->OpcoesOrvitaAccount.TransporteTeste = true;
    form->HabilitarPaginas();
    TKyZDataSet* ds = form->dsMestre;
    const auto responder = [&](const QByteArray& corpo) {
        KyHttpTestPeer::Response r;
        r.status = 200;
        r.reason = "OK";
        r.body = corpo;
        peer.setResponse(r);
    };

    ds->Edit();
    ds->FieldByName(QStringLiteral("Telefone1")).setAsString(QStringLiteral("1111-2222"));
    ds->Post();
    EXPECT_EQ(peer.requests().size(), 0);

    responder(R"({"hash_update":""})");
    ds->Edit();
    ds->FieldByName(QStringLiteral("eMailWeb")).setAsString(QStringLiteral("novo@exemplo.com"));
    EXPECT_EQ(lugares::Erro([&] { ds->Post(); }), QStringLiteral("Não foi possível atualizar o e-mail na API."));
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT eMailWeb FROM Pessoa WHERE Id = 9902")),
              QStringLiteral("velho@exemplo.com"));

    responder(R"({"hash_update":"h-1"})");
    ds->Post();
    ASSERT_EQ(peer.requests().size(), 2);
    EXPECT_EQ(peer.requests().last().body, QByteArray(R"({"OrvitaAccount_Id":77,"email":"novo@exemplo.com"})"));
    EXPECT_EQ(
        lugares::Texto(QStringLiteral("SELECT CONCAT(eMailWeb, '|', OrvitaAccount_Hash) FROM Pessoa WHERE Id = 9902")),
        QStringLiteral("novo@exemplo.com|h-1"));
}

// A CPF held by another person is refused however it was typed; the person's own CPF is not a
// duplicate, and a new CPF is stored masked.
TEST_F(CadPessoa, CPFDeOutraPessoa)
{
    const QString msg = QStringLiteral("CPF inválido, já utilizado por outro cadastro.");
    TFCadPessoa* form = Abrir(9902);
    TKyZDataSet* f = form->dsFisica;
    f->Open();
    f->Insert();
    f->FieldByName(QStringLiteral("Sexo")).setAsString(QStringLiteral("Masculino"));
    for (const char* cpf : {"52998224725", "529.982.247-25", "529 982 247 25"}) {
        f->FieldByName(QStringLiteral("CPF")).setText(QString::fromLatin1(cpf));
        EXPECT_EQ(lugares::Erro([&] { f->Post(); }), msg) << cpf;
        EXPECT_EQ(f->State(), TDataSetState::dsInsert);
    }
    // Digits that reach the row without the text handler are masked before the look-up.
    f->ForceValue(QStringLiteral("CPF"), Variant(QStringLiteral("52998224725")));
    EXPECT_EQ(lugares::Erro([&] { f->Post(); }), msg);

    f->FieldByName(QStringLiteral("CPF")).setText(QStringLiteral("11144477735"));
    f->Post();
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CPF FROM PessoaFisica WHERE Pessoa_Id = 9902")),
              QStringLiteral("111.444.777-35"));
    lugares::LiberarForms();

    // The owner saves its row again with its own CPF.
    form = Abrir(9901);
    form->dsFisica->Open();
    form->dsFisica->Edit();
    form->dsFisica->FieldByName(QStringLiteral("RG")).setAsString(QStringLiteral("1234567"));
    EXPECT_EQ(lugares::Erro([&] { form->dsFisica->Post(); }), std::nullopt);
}

// A find writes one view row; an opening by id writes none; an update writes one row listing
// exactly the fields that changed, for the main row and for the natural-person row.
TEST_F(CadPessoa, RegistrosLGPD)
{
    TFCadPessoa* form = Abrir(9901);
    EXPECT_EQ(Logs(9901, "LGPD - Visualizou o cadastro"), 0);

    const lugares::AjustesBuscaTemporarios ajustesBusca;
    lugares::EscolherNaBusca(QStringLiteral("ZZCAD EMPRESA"));
    form->navMestreLocalizar->click();
    lugares::Processar();
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), 9903);
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT(Sistema, '|', Texto) FROM LogSistemaLGPD"
                                            " WHERE Pessoa_Id = 9903 AND Operacao = 'LGPD - Visualizou o cadastro'")),
              QStringLiteral("Tramela ZoriDiruvi|9903"));
    lugares::LiberarForms();

    form = Abrir(9901);
    TKyZDataSet* ds = form->dsMestre;
    ds->Edit();
    ds->FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("ZZCAD PRIMEIRA SILVA"));
    ds->FieldByName(QStringLiteral("Telefone1")).setAsString(QStringLiteral("3333-4444"));
    ds->Post();
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT Texto FROM LogSistemaLGPD WHERE Pessoa_Id = 9901"
                                            " AND Operacao = 'LGPD - Atualização de cadastro'")),
              QStringLiteral("Alterou o Nome de: ZZCAD PRIMEIRA para: ZZCAD PRIMEIRA SILVA\r\n"
                             "Alterou o Tel. residencial de:  para: 3333-4444\r\n"));

    form->dsFisica->Open();
    form->dsFisica->Edit();
    form->dsFisica->FieldByName(QStringLiteral("RG")).setAsString(QStringLiteral("998877"));
    form->dsFisica->Post();
    EXPECT_EQ(Logs(9901, "LGPD - Atualização de cadastro"), 2);
    EXPECT_EQ(
        lugares::Texto(QStringLiteral("SELECT Texto FROM LogSistemaLGPD WHERE Pessoa_Id = 9901"
                                      " AND Operacao = 'LGPD - Atualização de cadastro' ORDER BY Id DESC LIMIT 1")),
        QStringLiteral("Alterou o RG de:  para: 998877\r\n"));
    // Two openings by id, no view row.
    EXPECT_EQ(Logs(9901, "LGPD - Visualizou o cadastro"), 0);
}

// What each type, role box and right opens.
TEST_F(CadPessoa, RegrasDasPaginas)
{
    struct Caso {
        int pessoa;
        bool empresa, cliente; // boxes ticked on the row
        bool direitos;         // every right held
        bool fisica, juridica, pagEmpresa, pagCliente, boxFuncionario, boxEmpresa, tar, listaBranca;
    };
    const Caso casos[] = {
        {9901, false, false, false, true, false, false, false, false, false, false, false},
        {9901, false, false, true, true, false, false, false, true, false, true, false},
        {9902, false, true, false, true, false, false, true, false, false, false, false},
        {9902, false, true, true, true, false, false, true, true, false, true, true},
        {9903, true, false, false, false, true, false, false, false, false, false, false},
        {9903, true, false, true, false, true, true, false, false, true, true, false},
        {9903, false, true, true, false, true, false, true, false, true, true, true},
    };
    int i = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(i++);
        for (const char* d : Direitos)
            Direito(d, c.direitos);
        KyExecSQL(lugares::Dm().Connection,
                  QStringLiteral("UPDATE Pessoa SET eEmpresa = :e, eCliente = :c WHERE Id = :Id"),
                  {{"e", int(c.empresa)}, {"c", int(c.cliente)}, {"Id", c.pessoa}});
        TFCadPessoa* form = Abrir(c.pessoa);
        form->HabilitarPaginas();
        EXPECT_TRUE(form->pagEndRes->isPageEnabled());
        EXPECT_TRUE(form->pagContato->isPageEnabled());
        EXPECT_TRUE(form->pagSituacao->isPageEnabled());
        EXPECT_EQ(form->pagFisica->isPageEnabled(), c.fisica);
        EXPECT_EQ(form->pagJuridica->isPageEnabled(), c.juridica);
        EXPECT_EQ(form->pagEmpresa->isPageEnabled(), c.pagEmpresa);
        EXPECT_EQ(form->pagCliente->isPageEnabled(), c.pagCliente);
        EXPECT_EQ(form->pagColigada->isPageEnabled(), c.pagCliente);
        EXPECT_EQ(form->chkeFuncionario->isEnabled(), c.boxFuncionario);
        EXPECT_EQ(form->chkeEmpresa->isEnabled(), c.boxEmpresa);
        // The company page's own rule is apart from its fields' rights.
        EXPECT_EQ(form->edtTAR->isEnabledTo(form->pagEmpresa), c.tar);
        EXPECT_EQ(form->edtPercentualIntermediacao->isEnabledTo(form->pagEmpresa), c.tar);
        EXPECT_EQ(form->chkIgnorarAntifraude->isEnabled(), c.listaBranca);
        lugares::LiberarForms();
    }

    // An empty registry opens no satellite page; the fee shows only while the operator uses it.
    TFCadPessoa* vazio = ExibirCadPessoa();
    vazio->HabilitarPaginas();
    EXPECT_FALSE(vazio->pagEndRes->isPageEnabled());
    EXPECT_FALSE(vazio->pagContato->isPageEnabled());
    EXPECT_FALSE(vazio->pagFisica->isPageEnabled());
    EXPECT_FALSE(vazio->edtPercentualIntermediacao->isHidden());
    lugares::LiberarForms();
    KyExecSQL(lugares::Dm().Connection,
              QStringLiteral("UPDATE Parametro SET Valor = 's' WHERE Nome = 'HabilitarIntermediacao'"));
    EXPECT_TRUE(ExibirCadPessoa()->edtPercentualIntermediacao->isHidden());
}

// Switching the type in edit clears the role the new type cannot hold and relabels the names.
TEST_F(CadPessoa, TrocaDeTipoLimpaOPapel)
{
    TFCadPessoa* form = Abrir(9901);
    TKyZDataSet* ds = form->dsMestre;
    ds->Edit();
    ds->FieldByName(QStringLiteral("Tipo")).setAsString(QStringLiteral("Juridica"));
    form->HabilitarPaginas();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("eFuncionario")).AsInteger(), 0);
    EXPECT_EQ(form->edtNome->LabelCaption(), QStringLiteral("Razão social"));
    EXPECT_EQ(form->edtNomeUsual->LabelCaption(), QStringLiteral("Nome de fantasia"));
    ds->FieldByName(QStringLiteral("eEmpresa")).setAsInteger(1);
    ds->FieldByName(QStringLiteral("Tipo")).setAsString(QStringLiteral("Fisica"));
    form->HabilitarPaginas();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("eEmpresa")).AsInteger(), 0);
    EXPECT_EQ(form->edtNome->LabelCaption(), QStringLiteral("Nome"));
    ds->Cancel();
}

// The lock reads the stored row, so a copy on screen taken before the import marked it does not
// let an edit through; the right lifts it.
TEST_F(CadPessoa, BloqueioDaFolhaReleORegistro)
{
    const QString msg =
        QStringLiteral("Este registro foi importado do sistema de Folha de Pagamento, esta operação não é possível.");
    TFCadPessoa* form = Abrir(9901);
    KyExecSQL(lugares::Dm().Connection, QStringLiteral("UPDATE Pessoa SET ImportaFolha = 1 WHERE Id = 9901"));
    EXPECT_EQ(lugares::Erro([&] { form->dsMestre->Edit(); }), msg);
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse);
    form->dsFisica->Open();
    EXPECT_EQ(lugares::Erro([&] { form->dsFisica->Edit(); }), msg);
    EXPECT_EQ(lugares::Erro([&] { form->dsMestre->Delete(); }), msg);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Pessoa WHERE Id = 9901")), 1);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaFisica WHERE Pessoa_Id = 9901")), 1);

    Direito("actEditarRegistrosImportadosFolha", true);
    EXPECT_EQ(lugares::Erro([&] { form->dsMestre->Edit(); }), std::nullopt);
    form->dsMestre->Cancel();
}

// The buttons of "Site" and "E-mail" open only a web address or one e-mail address.
TEST_F(CadPessoa, SiteEEmailSoEnderecosValidos)
{
    TFCadPessoa* form = Abrir(9901);
    TKyZDataSet* ds = form->dsMestre;
    ds->Edit();
    struct Caso {
        const char* campo;
        const char* valor;
        const char* url; // nullptr: refused
    };
    const Caso casos[] = {
        {"HomePage", "www.exemplo.com.br", "http://www.exemplo.com.br"},
        {"HomePage", "https://exemplo.com/a", "https://exemplo.com/a"},
        {"HomePage", "", nullptr},
        {"HomePage", "ftp://exemplo.com", nullptr},
        {"HomePage", "file:///etc/passwd", nullptr},
        {"eMailWeb", "ana@exemplo.com", "mailto:ana@exemplo.com"},
        {"eMailWeb", "", nullptr},
        {"eMailWeb", "ana@exemplo.com;bia@exemplo.com", nullptr},
        {"eMailWeb", "ana.exemplo.com", nullptr},
        {"eMailWeb", "ana@exemplo.com?cc=bia@exemplo.com", nullptr},
    };
    for (const Caso& c : casos) {
        const bool site = QByteArray(c.campo) == "HomePage";
        ds->FieldByName(QString::fromLatin1(c.campo)).setAsString(QString::fromLatin1(c.valor));
        QUrl url;
        const auto erro = lugares::Erro([&] { url = site ? form->EnderecoSite() : form->EnderecoEmail(); });
        if (c.url)
            EXPECT_EQ(url.toString(), QString::fromLatin1(c.url)) << c.valor;
        else
            EXPECT_EQ(erro, QStringLiteral("Valor inválido no campo '")
                                + (site ? QStringLiteral("Site") : QStringLiteral("E-mail")) + QStringLiteral("'"))
                << c.valor;
    }
    ds->Cancel();
}

// A legal person becomes a public body: a missing legal-person row is created as "Matriz".
TEST_F(CadPessoa, DefinirComoOrgaoPublico)
{
    TFCadPessoa* form = Abrir(9903);
    form->HabilitarPaginas();
    ASSERT_TRUE(form->mniDefinirOrgaoPublico->isEnabled());
    for (int vez = 0; vez < 2; ++vez) {
        QString informado;
        whenModal([&](QWidget* w) {
            for (const QLabel* l : w->findChildren<QLabel*>())
                informado += l->text();
            qobject_cast<QDialog*>(w)->accept();
        });
        form->mniDefinirOrgaoPublico->trigger();
        lugares::Processar();
        EXPECT_EQ(informado, QStringLiteral("Cadastro definido como órgão público!"));
        EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(TipoPessoa, '/', ePublico))"
                                                " FROM PessoaJuridica WHERE Pessoa_Id = 9903")),
                  QStringLiteral("Matriz/1"));
        EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
        // Then an existing row, registered since.
        KyExecSQL(lugares::Dm().Connection, QStringLiteral("UPDATE PessoaJuridica SET ePublico = 0,"
                                                           " CNPJ = '11.222.333/0001-81' WHERE Pessoa_Id = 9903"));
    }
    lugares::LiberarForms();
    // Not offered to a natural person.
    TFCadPessoa* fisica = Abrir(9901);
    fisica->HabilitarPaginas();
    EXPECT_FALSE(fisica->mniDefinirOrgaoPublico->isEnabled());
}

// The current situation cannot be chosen again; another one is appended with the user and the note.
TEST_F(CadPessoa, SituacaoSoCresce)
{
    TFCadPessoa* form = Abrir(9902);
    TKyZDataSet* s = form->dsSituacao;
    s->Open();
    const auto nova = [&](const char* situacao) {
        s->Insert();
        s->FieldByName(QStringLiteral("Situacao")).setAsString(QString::fromUtf8(situacao));
        return lugares::Erro([&] { s->Post(); });
    };
    EXPECT_EQ(nova("Normal"), std::nullopt);
    EXPECT_EQ(nova("NORMAL"), QStringLiteral("Esta situação já está ativa."));
    s->Cancel();
    EXPECT_EQ(nova("Idoso"), std::nullopt);
    EXPECT_EQ(
        lugares::Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Situacao, '/', Usuario_Id, '/', Obs) ORDER BY Id)"
                                      " FROM PessoaSituacao WHERE Pessoa_Id = 9902")),
        QStringLiteral("Normal/1/Cadastro normal,Idoso/1/Cadastro normal"));
    EXPECT_EQ(s->RecordCount(), 2);
    EXPECT_EQ(lugares::Erro([&] { s->Edit(); }), QStringLiteral("(abort)"));

    // Typed characters never reach the grid; Enter does.
    struct Sonda : QObject {
        QList<int> teclas;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                teclas << static_cast<QKeyEvent*>(e)->key();
            return false;
        }
    } sonda;
    form->grdSituacao->installEventFilter(&sonda);
    sendKey(form->grdSituacao, Qt::Key_X, QStringLiteral("x"));
    sendKey(form->grdSituacao, Qt::Key_Return, QStringLiteral("\r"));
    form->grdSituacao->removeEventFilter(&sonda);
    EXPECT_EQ(sonda.teclas, QList<int>{Qt::Key_Return});
}

// A person goes with every satellite, or, when its own row cannot be deleted, keeps them all.
TEST_F(CadPessoa, ExclusaoNumaTransacao)
{
    const QString satelites =
        QStringLiteral("SELECT CONCAT_WS(',',"
                       " (SELECT COUNT(*) FROM PessoaEndereco WHERE Pessoa_Id = 9901),"
                       " (SELECT COUNT(*) FROM PessoaContato WHERE Pessoa_Id = 9901),"
                       " (SELECT COUNT(*) FROM PessoaFisica WHERE Pessoa_Id = 9901),"
                       " (SELECT COUNT(*) FROM PessoaEmpresa WHERE Pessoa_Id = 9901),"
                       " (SELECT COUNT(*) FROM PessoaFuncionario WHERE Pessoa_Id = 9901),"
                       " (SELECT COUNT(*) FROM PessoaFuncionarioAfastamento WHERE PessoaFuncionario_Id = 9901),"
                       " (SELECT COUNT(*) FROM PessoaSituacao WHERE Pessoa_Id = 9901))");
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Departamento (Id, Descricao) VALUES (9901, 'ZZ VENDAS')"),
        QStringLiteral("INSERT INTO PessoaEndereco (Pessoa_Id, Tipo, Logradouro) VALUES (9901, 'Residencial', 'RUA A'),"
                       " (9901, 'Comercial', 'RUA B')"),
        QStringLiteral("INSERT INTO PessoaContato (Pessoa_Id, Nome, Departamento_Id) VALUES (9901, 'JOANA', 9901)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9901, '99901')"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Id, Pessoa_Id, Codigo) VALUES (9901, 9901, '9901')"),
        QStringLiteral("INSERT INTO PessoaFuncionarioAfastamento (PessoaFuncionario_Id, Motivo, DataInicial, DataFinal)"
                       " VALUES (9901, 'FERIAS', '2026-01-01', '2026-01-30')"),
        QStringLiteral("INSERT INTO PessoaSituacao (Pessoa_Id, Situacao, DataSituacao, HoraSituacao)"
                       " VALUES (9901, 'Normal', '2026-01-01', '10:00:00')"),
    });
    ASSERT_EQ(lugares::Texto(satelites), QStringLiteral("2,1,1,1,1,1,1"));
    // The addresses go through their page's dataset, which audits each row it deletes.
    const QString enderecos =
        QStringLiteral("SELECT GROUP_CONCAT(Id ORDER BY Id) FROM PessoaEndereco WHERE Pessoa_Id = 9901");
    const QString idsEnderecos = lugares::Texto(enderecos);
    const QString enderecosAuditados =
        QStringLiteral("SELECT GROUP_CONCAT(DISTINCT Chave ORDER BY Chave) FROM Historico.Historico"
                       " WHERE Entidade = 'PessoaEndereco' AND Operacao = 'Exclusao' AND Chave IN (")
        + idsEnderecos + QStringLiteral(")");

    // The person's row gone behind the screen: the delete fails and takes nothing with it.
    TFCadPessoa* form = Abrir(9901);
    KyExecSQL(lugares::Dm().Connection, QStringLiteral("UPDATE Pessoa SET Id = 9949 WHERE Id = 9901"));
    // Tab moves between the cells only while a contact is typed.
    form->dsContato->Open();
    EXPECT_FALSE(form->grdContato->Options().contains(dgTabs));
    form->dsContato->Edit();
    EXPECT_TRUE(form->grdContato->Options().contains(dgTabs));
    form->dsContato->Cancel();
    EXPECT_FALSE(form->grdContato->Options().contains(dgTabs));
    EXPECT_TRUE(lugares::Erro([&] { form->dsMestre->Delete(); }).has_value());
    EXPECT_EQ(lugares::Texto(satelites), QStringLiteral("2,1,1,1,1,1,1"));
    EXPECT_EQ(lugares::Texto(enderecosAuditados), QString());
    KyExecSQL(lugares::Dm().Connection, QStringLiteral("UPDATE Pessoa SET Id = 9901 WHERE Id = 9949"));
    lugares::LiberarForms();

    form = Abrir(9901);
    form->dsMestre->Delete();
    EXPECT_EQ(lugares::Texto(satelites), QStringLiteral("0,0,0,0,0,0,0"));
    EXPECT_EQ(lugares::Texto(enderecosAuditados), idsEnderecos);
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Pessoa WHERE Id = 9901")), 0);
}

} // namespace cadPessoaTestes

namespace cadPessoaTestes {

// Another workstation saves the same CPF and commits while this save waits: the check reads
// under a lock, so it waits for that row and refuses, instead of reading an older snapshot and
// running into the unique key.
TEST_F(CadPessoa, CpfSavedAtOnceByAnotherWorkstation)
{
    TFCadPessoa* form = Abrir(9902);
    TKyZDataSet* f = form->dsFisica;
    f->Open();
    f->Insert();
    f->FieldByName(QStringLiteral("Sexo")).setAsString(QStringLiteral("Masculino"));
    f->FieldByName(QStringLiteral("CPF")).setText(QStringLiteral("11144477735"));

    std::promise<void> inserido;
    bool esperou = false;
    std::thread outra([&inserido, &esperou] {
        SqlConnection c;
        SqlConnectionParams p = KyTestDb::instance().params();
        p.characterSet = QStringLiteral("utf8mb4");
        c.setParams(p);
        c.Connect();
        c.StartTransaction();
        KyExecSQL(c,
                  QStringLiteral(
                      "INSERT INTO PessoaFisica (Pessoa_Id, CPF, Sexo) VALUES (9903, '111.444.777-35', 'Feminino')"));
        inserido.set_value();
        esperou = KyEsperarTravas();
        c.Commit();
    });
    inserido.get_future().wait();
    // This save's snapshot starts before the other row is committed.
    const auto erro = lugares::Erro([&] { f->Post(); });
    outra.join();
    EXPECT_TRUE(esperou) << "the save waits on the other workstation's CPF";
    EXPECT_EQ(erro, QStringLiteral("CPF inválido, já utilizado por outro cadastro."));
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaFisica WHERE CPF = '111.444.777-35'")), 1);
}

} // namespace cadPessoaTestes

namespace cadPessoaTestes {

// A locality coded street by street, with a street whose own postcode codes it and a district the
// street starts and ends in.
void InserirEnderecoCodificado()
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (7701, 'ZZ BRASIL', 'ZB')"),
        QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (7705, 'ZZ SUL')"),
        QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (7706, 7701, 7705)"),
        QStringLiteral(
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (7711, 'ZS', 'ZZ ESTADO', 7701, 7706)"),
        QStringLiteral("INSERT INTO TipoLogradouro (Id, Descricao) VALUES (7707, 'ZZ RUA')"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, TipoCep) VALUES (7721, 'ZZ LONDRINA', 7711, 1)"),
        QStringLiteral("INSERT INTO Bairro (Id, Nome) VALUES (7741, 'ZZ CENTRO')"),
        QStringLiteral("INSERT INTO LocalidadeBairro (Id, Localidade_Id, Bairro_Id) VALUES (7751, 7721, 7741)"),
        QStringLiteral("INSERT INTO Logradouro (Id, Nome) VALUES (7761, 'RUA ZZ SERGIPE')"),
        QStringLiteral("INSERT INTO LocalidadeLogradouro (Id, Localidade_Id, Logradouro_Id, TipoLogradouro_Id, CEP,"
                       " Complemento, LocalidadeBairro_Id_Inicial, LocalidadeBairro_Id_Final)"
                       " VALUES (7771, 7721, 7761, 7707, 99801100, 'ATE 900', 7751, 7751)"),
    });
}

// The address page codes the address from the postcode typed through the frame and saves it as a
// residential row of the person; coming back shows the names through the joins.
TEST_F(CadPessoa, EnderecoCodificadoPeloCEP)
{
    InserirEnderecoCodificado();
    TFCadPessoa* form = Abrir(9902);
    form->Assistente->setActivePage(form->pagEndRes);
    TKyZDataSet* e = form->dsEndRes;
    ASSERT_TRUE(e->Active());
    e->Insert();
    e->FieldByName(QStringLiteral("CEP")).setText(QStringLiteral("99801-100"));
    EXPECT_EQ(e->FieldByName(QStringLiteral("Localidade_Id")).AsInteger(), 7721);
    EXPECT_EQ(e->FieldByName(QStringLiteral("LocalidadeLogradouro_Id")).AsInteger(), 7771);
    EXPECT_EQ(e->FieldByName(QStringLiteral("LocalidadeBairro_Id")).AsInteger(), 7751);
    form->frmEndereco->edtNumero->Field()->setText(QStringLiteral("120"));
    e->Post();
    EXPECT_EQ(lugares::Texto(QStringLiteral(
                  "SELECT CONCAT_WS('|', Tipo, Localidade_Id, LocalidadeLogradouro_Id, LocalidadeBairro_Id,"
                  " Logradouro, Bairro, Numero, CEP) FROM PessoaEndereco WHERE Pessoa_Id = 9902")),
              QStringLiteral("Residencial|7721|7771|7751|RUA ZZ SERGIPE|ZZ CENTRO|120|99801100"));

    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_FALSE(e->Active());
    form->Assistente->setActivePage(form->pagEndRes);
    EXPECT_EQ(form->frmEndereco->edtLocalidade_Nome->Text(), QStringLiteral("ZZ LONDRINA"));
    EXPECT_EQ(form->frmEndereco->edtUf_Sigla->Text(), QStringLiteral("ZS"));
    EXPECT_EQ(form->frmEndereco->edtPais_Nome->Text(), QStringLiteral("ZZ BRASIL"));
    EXPECT_EQ(form->frmEndereco->edtLogradouro_Complemento->Text(), QStringLiteral("ATE 900"));
    // The handlers are bound again on each opening of the page.
    e->Edit();
    e->FieldByName(QStringLiteral("Localidade_Id")).setText(QString());
    EXPECT_TRUE(e->FieldByName(QStringLiteral("LocalidadeLogradouro_Id")).IsNull());
    e->Cancel();
}

// An incomplete address is refused before it is written and stays in insert.
TEST_F(CadPessoa, EnderecoIncompletoRecusado)
{
    InserirEnderecoCodificado();
    TFCadPessoa* form = Abrir(9902);
    form->Assistente->setActivePage(form->pagEndRes);
    TKyZDataSet* e = form->dsEndRes;
    const struct {
        const char* caso;
        std::vector<std::pair<const char*, const char*>> digitado;
        QString erro;
    } casos[] = {
        {"no locality", {{"Complemento", "CASA 2"}}, QStringLiteral("O campo 'Localidade' não pode ficar em branco.")},
        {"street without number",
         {{"CEP", "99801100"}},
         QStringLiteral("O campo 'Complemento' não pode ficar em branco.")},
    };
    for (const auto& c : casos) {
        e->Insert();
        for (const auto& [campo, texto] : c.digitado)
            e->FieldByName(QString::fromLatin1(campo)).setText(QString::fromUtf8(texto));
        EXPECT_EQ(lugares::Erro([&] { e->Post(); }), c.erro) << c.caso;
        EXPECT_EQ(e->State(), TDataSetState::dsInsert) << c.caso;
        e->Cancel();
    }
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaEndereco WHERE Pessoa_Id = 9902")), 0);
    // The complement alone completes an address with a locality.
    e->Insert();
    e->FieldByName(QStringLiteral("Localidade_Id")).setText(QStringLiteral("7721"));
    e->FieldByName(QStringLiteral("Complemento")).setText(QStringLiteral("SITIO BOA VISTA"));
    e->Post();
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaEndereco WHERE Pessoa_Id = 9902")), 1);
}

// The old-address viewer shows its residential tab while the address page is active and closes
// when another page becomes active or the registry closes.
TEST_F(CadPessoa, VisualizadorDeEnderecoAntigoSegueAPagina)
{
    TFCadPessoa* form = Abrir(9902);
    QPointer<TFConsEnderecoAntigo> antigo = ExibirConsEnderecoAntigo(9902);
    antigo->tabEnderecos->setCurrentIndex(2);
    form->Assistente->setActivePage(form->pagEndRes);
    ASSERT_TRUE(antigo);
    EXPECT_EQ(antigo->tabEnderecos->currentIndex(), 0);
    form->Assistente->setActivePage(form->pagContato);
    lugares::Processar();
    EXPECT_TRUE(!antigo || !antigo->isVisible());

    form->Assistente->setActivePage(form->pagEndRes);
    EXPECT_EQ(FindForm<TFConsEnderecoAntigo>(), nullptr) << "the page opens no viewer";
    antigo = ExibirConsEnderecoAntigo(9902);
    form->close();
    lugares::Processar();
    EXPECT_TRUE(!antigo || !antigo->isVisible());
}

} // namespace cadPessoaTestes
