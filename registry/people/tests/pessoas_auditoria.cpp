// The personal-data audit access list over the real tables: the employee typed as an employee
// row id (never a person id), the registering user and the moment the screen was opened carried
// by new rows, and the access test the main menu and the registry ask.

#include "DataModule.h"
#include "Exception.h"
#include "KyControls.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZFindDlg.h"
#include "uAcessoAuditoriaLogLGPD.h"
#include "uClassificacaoCliente.h"
#include "uMenuPrincipal.h"
#include "uServicos.h"

#include "lugares_apoio.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace auditoriaTestes {

// Exercises the access list through its form's dataset and the access check through the session.
// Three kinds of number meet here: persons are 970x, employee rows 975x and users 979x. The list
// stores employee rows, the session's Funcionario_Id holds a person, and the check has to go from
// one to the other. SetUp leaves one access row, for employee 9751, and collects in erros the
// exceptions that reach the application's handler.
class AcessosAuditoria : public ::testing::Test {
protected:
    static void TearDownTestSuite() { lugares::LiberarDm(); }
    void SetUp() override
    {
        lugares::Dm();
        KyTestDb::instance().reset();
        // Person ids and employee row ids apart, so that one cannot pass for the other; the third
        // person has an employee row but is no longer an employee.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, eFuncionario) VALUES (9701, 'Fisica', 'ZZ ANA', 1),"
                           " (9702, 'Fisica', 'ZZ BRUNO', 1), (9703, 'Fisica', 'ZZ CELIA', 0)"),
            QStringLiteral("INSERT INTO PessoaFuncionario (Id, Pessoa_Id, Codigo) VALUES (9751, 9701, 'F1'),"
                           " (9752, 9702, 'F2'), (9753, 9703, 'F3')"),
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (9791, 'ZZ REGISTRADORA', 'zzreg'),"
                           " (9792, 'ZZ AUDITORA', 'zzaud')"),
            QStringLiteral(
                "INSERT INTO PessoaFuncionarioAuditoriaLGPD (PessoaFuncionario_Id, Usuario_Id, DataHoraRegistro)"
                " VALUES (9751, 9792, '2024-03-01 08:30:00')"),
        });
        // The logged-in user, 9791, differs from the 9792 who registered the seeded row, so a
        // screen that mixed up the two would show the wrong name.
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("9791"));
        GetSession().SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("ZZ REGISTRADORA"));
        erros.clear();
        ApplicationOnException = [this](const Exception& e) { erros << e.message(); };
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be removed before the object is destroyed.
        ApplicationOnException = nullptr;
        lugares::LiberarForms();
    }

    QStringList erros;
};

TEST_F(AcessosAuditoria, FuncionarioDigitadoEALinhaDeFuncionarioNaoAPessoa)
{
    TFormAcessoAuditoriaLogLGPD* form = ExibirAcessoAuditoriaLogLGPD();
    TKyZDataSet* ds = form->dsMestre;
    ds->Append();
    Field& id = ds->FieldByName(QStringLiteral("Funcionario_Id"));
    Field& nome = ds->FieldByName(QStringLiteral("Funcionario_Nome"));
    struct Caso {
        const char* digitado;
        std::optional<int> id;
        const char* nome;
        const char* erro;
    };
    // Only the digits count: "9.752" gives 9752 and "x-9751" gives 9751, with the hyphen not read
    // as a minus sign. Text without digits clears both fields and is not an error.
    const Caso casos[] = {
        {"9.752", 9752, "ZZ BRUNO", nullptr},
        {"9701", std::nullopt, nullptr, "Funcionário não cadastrado ou indisponível: 9701"}, // a person id
        {"9753", std::nullopt, nullptr, "Funcionário não cadastrado ou indisponível: 9753"}, // no longer an employee
        {"x-9751", 9751, "ZZ ANA", nullptr},
        {" - ", std::nullopt, nullptr, nullptr}, // no digits: cleared
    };
    for (const Caso& c : casos) {
        // Both fields get marker values before each case, so a field the handler cleared can be
        // told from one it never touched.
        ds->ForceValue(id, 9999);
        ds->ForceValue(nome, QStringLiteral("antes"));
        const auto erro = lugares::Erro([&] { id.setText(QString::fromUtf8(c.digitado)); });
        if (c.erro) {
            EXPECT_EQ(erro, QString::fromUtf8(c.erro)) << c.digitado;
            continue;
        }
        EXPECT_EQ(erro, std::nullopt) << c.digitado;
        // The optional keeps a null apart from a real 0.
        EXPECT_EQ(id.IsNull() ? std::nullopt : std::optional<int>(id.AsInteger()), c.id) << c.digitado;
        EXPECT_EQ(nome.AsString(), c.nome ? QString::fromUtf8(c.nome) : QString()) << c.digitado;
        EXPECT_EQ(nome.IsNull(), c.nome == nullptr) << c.digitado;
    }
    // All cases share one appended row, which is dropped without being saved.
    ds->Cancel();
}

TEST_F(AcessosAuditoria, NovaLinhaLevaOUsuarioEOMomentoDeAbertura)
{
    // The time comes from the database and not from this process, in the same format as the stored
    // value read below.
    const auto agora = [] {
        return KyScalar(lugares::Dm().Connection, QStringLiteral("SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')"))
            .toString();
    };
    // Opening the form between two clock readings gives the range in which the stored moment must
    // fall.
    const QString antes = agora();
    TFormAcessoAuditoriaLogLGPD* form = ExibirAcessoAuditoriaLogLGPD();
    const QString depois = agora();
    TKyZDataSet* ds = form->dsMestre;
    // Only the seeded row is listed, so the two reads below are about it.
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Usuario_Nome")).AsString(), QStringLiteral("ZZ AUDITORA"))
        << "the registering user of the row, not the one logged in";
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Funcionario_Nome")).AsString(), QStringLiteral("ZZ ANA"));

    // A second later the new row still carries the moment the screen was opened.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The wait before this line, 1100 ms, exceeds the one-second resolution of the format. A time
    // taken at Append or Post would therefore fall after depois and fail the range check.
    ds->Append();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Usuario_Nome")).AsString(), QStringLiteral("ZZ REGISTRADORA"));
    ds->FieldByName(QStringLiteral("Funcionario_Id")).setText(QStringLiteral("9752"));
    ds->Post();
    // Errors routed to the application's handler would not stop the test, so they are checked
    // here.
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    const QString gravada = lugares::Texto(
        QStringLiteral("SELECT CONCAT_WS('|', Usuario_Id, DATE_FORMAT(DataHoraRegistro, '%Y-%m-%d %H:%i:%s'))"
                       " FROM PessoaFuncionarioAuditoriaLGPD WHERE PessoaFuncionario_Id = 9752"));
    const QString momento = gravada.section(QLatin1Char('|'), 1);
    EXPECT_EQ(gravada.section(QLatin1Char('|'), 0, 0), QStringLiteral("9791"));
    // Comparing text works as comparing dates, since the parts run from year to second and have
    // fixed widths.
    EXPECT_TRUE(momento >= antes && momento <= depois)
        << gravada.toStdString() << " opened between " << antes.toStdString() << " and " << depois.toStdString();

    // The employee is required.
    ds->Append();
    const auto erro = lugares::Erro([&] { ds->Post(); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->contains(QStringLiteral("Funcionário"))) << erro->toStdString();
    ds->Cancel();
}

TEST_F(AcessosAuditoria, BotaoDoFuncionarioPreencheComOEscolhidoNaBusca)
{
    // Kept in a named variable so that the temporary search settings last until the test ends.
    const lugares::AjustesBuscaTemporarios ajustesBusca;
    TFormAcessoAuditoriaLogLGPD* form = ExibirAcessoAuditoriaLogLGPD();
    // The choice is arranged before the click, because the search opens inside
    // GridEditButtonClick.
    lugares::EscolherNaBusca(QStringLiteral("ZZ BRUNO"));
    form->GridEditButtonClick();
    lugares::Processar();
    TKyZDataSet* ds = form->dsMestre;
    // The test never calls Edit: the button itself puts the current row, ZZ ANA's, in edit and
    // replaces its employee.
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Funcionario_Id")).AsInteger(), 9752)
        << "the employee row, not the person";
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Funcionario_Nome")).AsString(), QStringLiteral("ZZ BRUNO"));
    ds->Cancel();
}

// The session's employee is a person: only an access row of that person's employee row counts.
TEST_F(AcessosAuditoria, ServicoRespondePeloFuncionarioDaSessao)
{
    // The service has to be registered before Obter is called in the loop.
    RegistrarClassificacaoParceirosLGPD();
    struct Caso {
        int funcionario;
        bool acesso;
    };
    // Person 9701 owns employee row 9751, which has access. Person 9702 has an employee row but no
    // access row. 9751 is an employee row id and must not pass as a person, and 0 matches nobody.
    for (const Caso c : {Caso{9701, true}, Caso{9702, false}, Caso{9751, false}, Caso{0, false}}) {
        GetSession().SetAsInteger(QStringLiteral("Funcionario_Id"), c.funcionario);
        // The direct function and the registered service must give the same answer for each
        // session.
        EXPECT_EQ(PossuiAcessoAuditoriaLGPD(), c.acesso) << c.funcionario;
        EXPECT_EQ(TServico<IAcessoAuditoriaLGPD>::Obter().PossuiAcessoAuditoriaLGPD(), c.acesso) << c.funcionario;
    }
}

} // namespace auditoriaTestes
