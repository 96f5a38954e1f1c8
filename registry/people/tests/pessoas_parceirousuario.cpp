// The partner-site user dialog and its save over the real table, through a partner-user dataset
// laid out as the person registry's: the login unique among partner users, the password stored
// as the digest the partner site reads (and left alone when untouched), the next "P" code under
// the lock, also for two workstations saving at once.

#include "DataModule.h"
#include "Exception.h"
#include "KyControls.h"
#include "KyDBCtrls.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyZDataSet.h"
#include "uEvento.h"
#include "uPessoaParceiroUsuarioDlg.h"

#include "lugares_apoio.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <memory>
#include <thread>

namespace parceiroUsuarioTestes {

using K = TKyJvWizardButtonKind;

// The filter text of the dataset and the INSERT statements in SetUp repeat this id as a literal,
// so changing it means changing them too.
constexpr int kParceiro = 9801;

// The partner's site users as the registry's grid holds them.
std::unique_ptr<TKyZDataSet> usuariosDoParceiro(SqlConnection& conexao)
{
    // The partner id leaves these flags out: it is set on insertion from its default, and the
    // later fields are open to both insertion and change.
    const TKyMetaFieldFlags auditado = ffInsert | ffModify | ffHistory;
    auto ds = std::make_unique<TKyZDataSet>();
    ds->setConnection(&conexao);
    ds->setIdField(QStringLiteral("Id"));
    // The filter keeps the users of other partners out of the dataset. In the fixture's data
    // bruno.parceiro belongs to partner 9802, so a login check or a code search that looked just
    // at these rows would miss him and his P00012.
    ds->Metadata().Describe({.TableName = "PessoaParceiroUsuario",
                             .ConstFilter = "PessoaParceiroUsuario.PessoaParceiro_Id = 9801",
                             .Order = "PessoaParceiroUsuario.Id"},
                            {
                                {.FieldName = "Id",
                                 .Origin = "PessoaParceiroUsuario.Id",
                                 .DataType = ftInteger,
                                 .Flags = ffKey | ffReadOnly},
                                {.FieldName = "PessoaParceiro_Id",
                                 .Origin = "PessoaParceiroUsuario.PessoaParceiro_Id",
                                 .DataType = ftInteger,
                                 .DefaultValue = kParceiro,
                                 .Flags = ffInsert | ffHide},
                                {.FieldName = "Codigo",
                                 .Origin = "PessoaParceiroUsuario.Codigo",
                                 .DataType = ftString,
                                 .DisplayLabel = "Código",
                                 .Flags = auditado | ffRequired},
                                {.FieldName = "Login",
                                 .Origin = "PessoaParceiroUsuario.Login",
                                 .DataType = ftString,
                                 .Size = 30,
                                 .DisplayLabel = "Login",
                                 .Flags = auditado | ffRequired},
                                {.FieldName = "Senha",
                                 .Origin = "PessoaParceiroUsuario.Senha",
                                 .DataType = ftString,
                                 .Flags = auditado | ffRequired | ffHide},
                                {.FieldName = "DataRegistro",
                                 .Origin = "PessoaParceiroUsuario.DataRegistro",
                                 .DataType = ftDate,
                                 .DefaultValue = "{Date}",
                                 .Flags = auditado | ffRequired},
                                {.FieldName = "Ativo",
                                 .Origin = "PessoaParceiroUsuario.Ativo",
                                 .DataType = ftInteger,
                                 .DefaultValue = 0,
                                 .Flags = auditado,
                                 .OnGetText = [](Field& f, QString& t, bool d) { GetEvento().BooleanGetText(f, t, d); },
                                 .OnSetText = [](Field& f, const QString& t) { GetEvento().BooleanSetText(f, t); }},
                            });
    // With the fixture's rows this leaves the dataset on ana.parceira, the single user of partner
    // 9801. The tests that call Edit() right away depend on that position.
    ds->Open();
    return ds;
}

QString texto(const QString& sql)
{
    return lugares::Texto(sql);
}

// Reads the stored value by a query of its own instead of through the dataset under test, so a
// field that merely looks right in memory does not satisfy the checks.
QString senhaDe(const QString& login)
{
    return KyScalar(lugares::Dm().Connection,
                    QStringLiteral("SELECT Senha FROM PessoaParceiroUsuario WHERE Login = :L"), {{"L", login}})
        .toString();
}

// Gives each test the same two users, one per partner, and collects the error messages that reach
// the application handler. A test either drives the dialog through executar or calls
// SalvarPessoaParceiroUsuario directly.
class ParceiroUsuarios : public ::testing::Test {
protected:
    static void TearDownTestSuite() { lugares::LiberarDm(); }
    void SetUp() override
    {
        lugares::Dm();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        // The reset has to come before the inserts: they use fixed ids, and the expected codes
        // hold only if no user saved by an earlier test is left.
        KyTestDb::instance().reset();
        // The highest code, P00012, sits with the other partner on purpose. The next one must be
        // P00013; numbering per partner would give P00008 for partner 9801. The passwords are
        // digested by the server, independently of DigestSenhaParceiro.
        KyTestDb::instance().exec({
            QStringLiteral(
                "INSERT INTO PessoaParceiro (Id, Pessoa_Id, NumeroContrato, Seccionamento_Id, Supervisor_Id,"
                " FrequenciaDeFaturamento) VALUES (9801, 9801, 1, 1, 1, 'Mensal'), (9802, 9802, 2, 1, 1, 'Mensal')"),
            QStringLiteral(
                "INSERT INTO PessoaParceiroUsuario (Id, PessoaParceiro_Id, Codigo, Login, Senha, DataRegistro,"
                " Ativo) VALUES (9811, 9801, 'P00007', 'ana.parceira', SHA2('antiga', 512), '2024-05-01', 1),"
                " (9812, 9802, 'P00012', 'bruno.parceiro', SHA2('outra', 512), '2024-05-02', 0)"),
        });
        erros.clear();
        ApplicationOnException = [this](const Exception& e) { erros << e.message(); };
    }
    void TearDown() override
    {
        // The handler captures this fixture object, which is destroyed after the test, so it must
        // not stay installed.
        ApplicationOnException = nullptr;
        lugares::LiberarForms();
    }

    // Runs the dialog over the row, `acao` answering it while it is up.
    void executar(TKyZDataSet& ds, std::function<void(TFPessoaParceiroUsuarioDlg&)> acao)
    {
        // The answer is registered before the dialog is run, because the call below returns only
        // once the dialog is closed. That is also why an action may capture the test's local
        // variables by reference.
        whenModal([acao](QWidget* w) {
            auto* dlg = qobject_cast<TFPessoaParceiroUsuarioDlg*>(w);
            if (!dlg) {
                ADD_FAILURE() << "another window came up: " << w->windowTitle().toStdString();
                // An unexpected dialog is ended here so that the failure is reported instead of
                // leaving the test waiting on it.
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->done(-1);
                return;
            }
            acao(*dlg);
            lugares::Processar();
            // A refused save leaves the dialog up, so it is closed here when the action has not
            // already done so.
            closeIfOpen(*dlg);
        });
        ExecutarPessoaParceiroUsuarioDlg(&ds);
    }

    // What the user typed in the edit, as the edit hands it to its field.
    static void digitar(TKyDBEdit* edit, const QString& valor) { edit->Field()->setText(valor); }

    // Messages from saves made through the dialog. Tests that call the save directly get the error
    // from lugares::Erro instead.
    QStringList erros;
};

// Compares the local digest with the server's own SHA2 for plain ASCII, for accents with an emoji,
// which takes four bytes in UTF-8, and for text with outer spaces, which must not be trimmed.
TEST(SenhaParceiro, DigestIgualAoDoServidor)
{
    lugares::Dm();
    for (const QString& senha :
         {QStringLiteral("segredo"), QStringLiteral("Ação çé ônibus 🚌"), QStringLiteral(" 1 ")}) {
        const QString local = DigestSenhaParceiro(senha);
        // 512 bits at four bits per hexadecimal digit make 128 digits. Lower case matters because
        // the comparison below is case sensitive.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{128}$")).match(local).hasMatch())
            << local.toStdString();
        EXPECT_EQ(local,
                  KyScalar(lugares::Dm().Connection, QStringLiteral("SELECT SHA2(:Senha, 512)"), {{"Senha", senha}})
                      .toString())
            << senha.toStdString();
    }
    // This test does not use the fixture, so it has to release the data module itself.
    lugares::LiberarDm();
}

TEST_F(ParceiroUsuarios, InclusaoPeloDialogoGravaDigestEProximoCodigo)
{
    auto ds = usuariosDoParceiro(lugares::Dm().Connection);
    ds->Append();
    QString titulo;
    executar(*ds, [&](TFPessoaParceiroUsuarioDlg& dlg) {
        titulo = dlg.windowTitle();
        // The field starts at its default of 0, so one click makes it 1, the middle value expected
        // below.
        dlg.chkAtivo->click();
        digitar(dlg.edtLogin, QStringLiteral("carla.parceira"));
        digitar(dlg.edtSenha, QStringLiteral("nova senha"));
        dlg.Assistente->clickButton(K::Finish);
    });
    EXPECT_EQ(titulo, QStringLiteral("Usuário com acesso ao site de parceiros :: Inclusão"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    // The code is the highest number over all partners plus one, 12 + 1 = 13, padded to five
    // digits. The partner id comes from the field's default, as the dialog is never given one.
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT_WS('|', Codigo, Ativo, PessoaParceiro_Id) FROM PessoaParceiroUsuario"
                                   " WHERE Login = 'carla.parceira'")),
              QStringLiteral("P00013|1|9801"))
        << "after P00007 and P00012";
    EXPECT_EQ(senhaDe(QStringLiteral("carla.parceira")), DigestSenhaParceiro(QStringLiteral("nova senha")));
}

TEST_F(ParceiroUsuarios, AlteracaoSemTocarASenhaMantemODigest)
{
    auto ds = usuariosDoParceiro(lugares::Dm().Connection);
    const QString antes = senhaDe(QStringLiteral("ana.parceira"));
    ds->Edit();
    QString titulo;
    executar(*ds, [&](TFPessoaParceiroUsuarioDlg& dlg) {
        titulo = dlg.windowTitle();
        // Ana starts active, so the click turns 1 into 0. This gives the save a real change to
        // write while the password stays untouched.
        dlg.chkAtivo->click();
        dlg.Assistente->clickButton(K::Finish);
    });
    EXPECT_EQ(titulo, QStringLiteral("Usuário com acesso ao site de parceiros :: Alteração"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT_WS('|', Codigo, Ativo) FROM PessoaParceiroUsuario WHERE Id = 9811")),
              QStringLiteral("P00007|0"))
        << "an edit keeps the code";
    // Digesting the loaded field again would store the digest of a digest, and the old password
    // would stop matching.
    EXPECT_EQ(senhaDe(QStringLiteral("ana.parceira")), antes);

    // A new password typed over the digest is stored as its own digest.
    ds->Edit();
    executar(*ds, [&](TFPessoaParceiroUsuarioDlg& dlg) {
        digitar(dlg.edtSenha, QStringLiteral("trocada"));
        dlg.Assistente->clickButton(K::Finish);
    });
    EXPECT_EQ(senhaDe(QStringLiteral("ana.parceira")), DigestSenhaParceiro(QStringLiteral("trocada")));
}

TEST_F(ParceiroUsuarios, LoginDeOutroUsuarioERecusadoEOProprioPassa)
{
    auto ds = usuariosDoParceiro(lugares::Dm().Connection);
    ds->Edit();
    bool abertoDepoisDoErro = false;
    TDataSetState estado = TDataSetState::dsInactive;
    executar(*ds, [&](TFPessoaParceiroUsuarioDlg& dlg) {
        digitar(dlg.edtLogin, QStringLiteral("bruno.parceiro"));
        dlg.Assistente->clickButton(K::Finish);
        // Pending events are handled first, so that visibility and state are read after the save
        // has been refused and before Cancel is clicked.
        lugares::Processar();
        abertoDepoisDoErro = dlg.isVisible();
        estado = ds->State();
        dlg.Assistente->clickButton(K::Cancel);
    });
    EXPECT_TRUE(abertoDepoisDoErro);
    EXPECT_EQ(estado, TDataSetState::dsEdit);
    // Comparing the whole list also proves that the message was reported exactly once.
    EXPECT_EQ(erros, QStringList{QStringLiteral("Já existe um usuário com este login!\rTente outro login por favor.")});
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse) << "cancelling discards the typed login";
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Login")).AsString(), QStringLiteral("ana.parceira"));

    // Its own login, typed again, is no conflict.
    erros.clear();
    ds->Edit();
    ds->FieldByName(QStringLiteral("Login")).setAsString(QStringLiteral("ana.parceira"));
    // The second argument is the password value the row already has, since nothing was typed over
    // it. The insertions pass an empty Variant instead.
    EXPECT_EQ(
        lugares::Erro([&] { SalvarPessoaParceiroUsuario(*ds, ds->FieldByName(QStringLiteral("Senha")).Value()); }),
        std::nullopt);

    // A new user may not take an existing login either.
    ds->Append();
    ds->FieldByName(QStringLiteral("Login")).setAsString(QStringLiteral("ana.parceira"));
    ds->FieldByName(QStringLiteral("Senha")).setAsString(QStringLiteral("x"));
    EXPECT_EQ(lugares::Erro([&] { SalvarPessoaParceiroUsuario(*ds, Variant()); }),
              QStringLiteral("Já existe um usuário com este login!\rTente outro login por favor."));
    // The refused row is still being inserted, so it is discarded here.
    ds->Cancel();
}

// A refused save leaves what was typed: the next OK digests the typed password, not its digest.
TEST_F(ParceiroUsuarios, SalvamentoRecusadoNaoDigereDuasVezes)
{
    auto ds = usuariosDoParceiro(lugares::Dm().Connection);
    ds->Append();
    // Login is required and is left empty, which makes the first save fail after a password has
    // been typed.
    ds->FieldByName(QStringLiteral("Senha")).setAsString(QStringLiteral("digitada"));
    const auto erro = lugares::Erro([&] { SalvarPessoaParceiroUsuario(*ds, Variant()); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->contains(QStringLiteral("Login"))) << erro->toStdString();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Senha")).AsString(), QStringLiteral("digitada"));
    // The refused attempt must not leave a code in the row either; the next save has to work out
    // its own.
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Codigo")).IsNull());

    ds->FieldByName(QStringLiteral("Login")).setAsString(QStringLiteral("dora.parceira"));
    SalvarPessoaParceiroUsuario(*ds, Variant());
    EXPECT_EQ(senhaDe(QStringLiteral("dora.parceira")), DigestSenhaParceiro(QStringLiteral("digitada")));
}

TEST_F(ParceiroUsuarios, PrimeiroUsuarioRecebeP00001)
{
    // Users of both partners are removed. If bruno.parceiro stayed, the next code would still
    // follow his P00012.
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM PessoaParceiroUsuario")});
    auto ds = usuariosDoParceiro(lugares::Dm().Connection);
    ds->Append();
    ds->FieldByName(QStringLiteral("Login")).setAsString(QStringLiteral("primeiro"));
    ds->FieldByName(QStringLiteral("Senha")).setAsString(QStringLiteral("s"));
    SalvarPessoaParceiroUsuario(*ds, Variant());
    EXPECT_EQ(texto(QStringLiteral("SELECT Codigo FROM PessoaParceiroUsuario WHERE Login = 'primeiro'")),
              QStringLiteral("P00001"));
}

// Two workstations insert at the same moment, each on its own connection: both rows are saved,
// with the two next codes.
TEST_F(ParceiroUsuarios, DuasInclusoesSimultaneasTemCodigosDistintos)
{
    // Counts both threads, so neither save starts until the other thread has its row filled in.
    std::latch largada(2);
    auto incluir = [&largada](const QString& login) {
        // Declared before the dataset, which holds a pointer to it, so that it is destroyed after
        // the dataset.
        auto conexao = KyTestDb::instance().connect();
        auto ds = usuariosDoParceiro(*conexao);
        ds->Append();
        ds->FieldByName(QStringLiteral("Login")).setAsString(login);
        ds->FieldByName(QStringLiteral("Senha")).setAsString(QStringLiteral("s"));
        largada.arrive_and_wait();
        SalvarPessoaParceiroUsuario(*ds, Variant());
    };
    // An exception leaving a std::thread function would terminate the program, so it is kept here
    // and checked by the main thread after the join.
    std::exception_ptr falhaOutra;
    std::thread outra([&] {
        try {
            incluir(QStringLiteral("simultaneo.b"));
        } catch (...) {
            falhaOutra = std::current_exception();
        }
    });
    // A failure here is recorded without leaving the test, so the join below is still reached;
    // destroying a thread that was not joined would terminate the program.
    EXPECT_NO_THROW(incluir(QStringLiteral("simultaneo.a")));
    outra.join();
    EXPECT_FALSE(falhaOutra);
    // Either thread may save first, so the codes are compared in sorted order and not matched to a
    // login. A shared code would show as P00013,P00013, and a lost row as a single code.
    EXPECT_EQ(texto(QStringLiteral("SELECT GROUP_CONCAT(Codigo ORDER BY Codigo) FROM PessoaParceiroUsuario"
                                   " WHERE Login LIKE 'simultaneo.%'")),
              QStringLiteral("P00013,P00014"));
}

} // namespace parceiroUsuarioTestes
