// The three ticket authorisations through one table of checks: the ticket found or refused per
// kind (the normal situation only, the types a holder change never applies to, the
// non-transferable type, a grant already given), the grant as one row with its options, two
// workstations granting the same ticket, and the exemption wizard end to end.

#include "AutorizacoesPassagem.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KyUserControl.h"
#include "KyZQuery.h"
#include "uConfSenhaDlg.h"
#include "uSubstituicaoIsencao.h"
#include "uTrocaTitularAutorizacao.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace beneficiosAutorizacoes {
namespace {

using K = TKyJvWizardButtonKind;
using kyforms::Contar;
using kyforms::Erro;
using T = TTipoAutorizacao;

// Company 09911; agencies 0991 (the session's) and 0992 (not the user's); tickets 1 normal of
// type 01, 2 of type 08, 3 of the non-transferable type 30, 4 cancelled.
class Autorizacoes : public ::testing::Test {
protected:
    // Runs once, after the suite's last test. SetUp asks for the data module again before each
    // test, so releasing it per test would only make the next one rebuild it.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    // The rows go in after the reset, which would otherwise wipe them, and the session and user
    // control are then pointed at the ids just inserted.
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // Tickets 91 to 94 are numbers 1 to 4 and differ only in passenger, type and situation, so
        // a refusal can be traced to one cause. Model, series and number are stored padded to 10,
        // 5 and 10 characters, as in '       BPR', '    1' and '0000000001'.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES (9761, 'ZZ AUTORIZA',"
                           " 'ZZAUT', 'U', '")
                + GerarHashSenha(QStringLiteral("Autoriza1")) + QStringLiteral("')"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (991, '0991', 'AGENCIA UM'),"
                           " (992, '0992', 'AGENCIA DOIS')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9911, 'Juridica', 'EMPRESA TESTE LTDA', 'EMPRESA TESTE', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (9911, 9911, '09911')"),
            QStringLiteral("INSERT INTO TipoBilhete (Codigo, Descricao, Intransferivel) VALUES ('01', 'Normal', 0),"
                           " ('08', 'Gratuidade', 0), ('30', 'Promocional', 1)"),
            QStringLiteral(
                "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodOrig,"
                " CodDes, CodEmb, Desemb, TipoBilh, NomePass, SitBilh) VALUES"
                " (91, '09911', '09911', '       BPR', '    1', '0000000001', '0991', '0991', '0992', '0991',"
                " '0992', '01', 'ANA', 'N'),"
                " (92, '09911', '09911', '       BPR', '    1', '0000000002', '0991', '0991', '0992', '0991',"
                " '0992', '08', 'BIA', 'N'),"
                " (93, '09911', '09911', '       BPR', '    1', '0000000003', '0991', '0991', '0992', '0991',"
                " '0992', '30', 'CIA', 'N'),"
                " (94, '09911', '09911', '       BPR', '    1', '0000000004', '0991', '0991', '0992', '0991',"
                " '0992', '01', 'DEA', 'C')"),
        });
        // User 9761 and agency 991 must match the inserted rows, because the wizard test expects
        // both ids in the row it writes.
        GetSession().SetAsInteger(QStringLiteral("Usuario_Id"), 9761);
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZAUT"));
        GetSession().SetAsInteger(QStringLiteral("Seccionamento_Id"), 991);
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &kyforms::DmDeTeste().Connection;
        // The same user as the Usuarios row, whose hash is made from "Autoriza1", the password the
        // wizard test types.
        controle.CurrentUser =
            TUserDef{9761, 0, QStringLiteral("ZZ AUTORIZA"), QStringLiteral("ZZAUT"), QString(), false};
        // Registers the address of a fixture member. GoogleTest builds a new fixture for each
        // test, so TearDown has to withdraw it before this object dies.
        SetUserControl(&controle);
    }
    void TearDown() override
    {
        // The forms go first, while the user control is still registered; the pointer is cleared
        // after them.
        kyforms::LiberarForms();
        SetUserControl(nullptr);
    }

    // Builds the key as a user would type it, unpadded and in lower case: 9911, bpr, 1 and 2 must
    // reach the row stored as 09911, '       BPR', '    1' and '0000000002'. The tests that find a
    // ticket therefore check that conversion too.
    static TChavePassagem Chave(int bilhete)
    {
        return TChavePassagem::De(QStringLiteral("9911"), QStringLiteral("bpr"), QStringLiteral("1"),
                                  QString::number(bilhete));
    }
    // Gives the refusal's text, or nullopt when the ticket may be authorised. The query read is
    // dropped; a test that needs its fields calls LerPassagemAutorizacao itself.
    static std::optional<QString> Ler(T tipo, int bilhete)
    {
        return Erro([&] { LerPassagemAutorizacao(kyforms::DmDeTeste().Connection, tipo, Chave(bilhete)); });
    }
    // Writes the grant without reading the ticket first, so a refusal from here comes from the
    // write itself. It takes the row id (91), not the ticket number (1), and the connection, so
    // that a test can play two workstations. The options not named keep their defaults.
    static void Conceder(SqlConnection& c, T tipo, int id)
    {
        GravarAutorizacaoPassagem(
            c, {.Tipo = tipo, .Agencia_Id = 991, .MVDQA50_Id = id, .Usuario_Id = 9761, .Motivo = QStringLiteral("M")});
    }

    TKyUserControl controle;
};

// The table has to run before the grants further down: once ticket 91 has its exemption, the first
// row of the table would be refused.
TEST_F(Autorizacoes, PassagemPorTipo)
{
    const char* nenhum = "Nenhum registro encontrado.";
    // A null erro means the ticket is accepted. Ticket 4 is cancelled, ticket 2 has a type that
    // TrocaTitular leaves out and ticket 9 does not exist, yet all three give the same "not found"
    // text; the non-transferable type has a message of its own, and only under TrocaTitular.
    const struct {
        T tipo;
        int bilhete;
        const char* erro;
    } casos[] = {
        {T::SubstituicaoIsencao, 1, nullptr},
        {T::SubstituicaoIsencao, 2, nullptr},
        {T::SubstituicaoIsencao, 4, nenhum},
        {T::TrocaTitular, 1, nullptr},
        {T::TrocaTitular, 2, nenhum},
        {T::TrocaTitular, 3, "Não é possível gerar autorização. Tipo de bilhete intransferível!"},
        {T::Substituicao, 2, nullptr},
        {T::Substituicao, 3, nullptr},
        {T::Substituicao, 9, nenhum},
    };
    // Acceptance on either side becomes an empty string, so one comparison serves both outcomes,
    // and the kind and ticket number are printed on failure.
    for (const auto& c : casos)
        EXPECT_EQ(Ler(c.tipo, c.bilhete).value_or(QString()), c.erro ? QString::fromUtf8(c.erro) : QString())
            << static_cast<int>(c.tipo) << " " << c.bilhete;

    auto q = LerPassagemAutorizacao(kyforms::DmDeTeste().Connection, T::TrocaTitular, Chave(1));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Origem")).AsString(), QStringLiteral("0991 - AGENCIA UM"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Normal"));
    // The fixtures set up no line, so the text keeps its separators with an empty code and a
    // question mark for each end.
    EXPECT_EQ(q->FieldByName(QStringLiteral("Linha")).AsString(), QStringLiteral(" - ? x ?"));

    // Granted once, refused again for its kind only.
    Conceder(kyforms::DmDeTeste().Connection, T::SubstituicaoIsencao, 91);
    EXPECT_EQ(Ler(T::SubstituicaoIsencao, 1),
              QStringLiteral("Já existe um registro de isenção de substituição para esta passagem!"));
    // The exemption just granted does not block the other kinds on the same ticket.
    EXPECT_EQ(Ler(T::TrocaTitular, 1), std::nullopt);
    Conceder(kyforms::DmDeTeste().Connection, T::Substituicao, 91);
    EXPECT_EQ(Ler(T::Substituicao, 1),
              QStringLiteral("Já existe um registro de autorização de substituição/remarcação para esta passagem!"));
    // Exactly one row: the exemption granted earlier to the same ticket went to its own table,
    // SubstituicaoIsencao.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM AutorizacaoSubstituicao WHERE Passagem_Id = 91")), 1);
}

// Two workstations read the ticket free and both grant: one row, the second sees the message.
TEST_F(Autorizacoes, DuasEstacoesNaMesmaPassagem)
{
    // A second connection to the same database stands for the other workstation.
    auto outra = KyTestDb::instance().connect();
    // Ticket 1 can serve all three kinds in turn because a grant of one kind leaves it free for
    // the next.
    for (T tipo : {T::SubstituicaoIsencao, T::TrocaTitular, T::Substituicao}) {
        // Both reads must come before either write. If the second station read after the first
        // grant, the refusal would come from the read and the race would go untested.
        EXPECT_EQ(Erro([&] { LerPassagemAutorizacao(*outra, tipo, Chave(1)); }), std::nullopt);
        EXPECT_EQ(Ler(tipo, 1), std::nullopt);
        Conceder(*outra, tipo, 91);
        // Conceder does no read, so this shows that the write detects the existing grant by itself
        // and reports it with the same text as the read.
        EXPECT_EQ(Erro([&] { Conceder(kyforms::DmDeTeste().Connection, tipo, 91); }),
                  QString::fromUtf8(DefinicaoAutorizacao(tipo).MsgExistente));
        // Counts the whole table of the kind, which held no grant before this test, so a duplicate
        // or a grant stored in another kind's table would show.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(DefinicaoAutorizacao(tipo).Tabela)),
                  1);
    }
}

// The exemption wizard: page 1's refusals in order, the options required at "&Concluir", the
// question with only the option checked, the password, and the row with its flags.
TEST_F(Autorizacoes, IsencaoPelaTela)
{
    // With this right off, agency 0992 is refused in the steps below although it exists in
    // Seccionamento.
    kyforms::Direito("actNaoRestringirSetor", false);
    // A guard, because a failed ASSERT returns from the test early and the right would stay off
    // for the tests that follow.
    const auto restaurar = qScopeGuard([] { kyforms::Direito("actNaoRestringirSetor", true); });
    TFSubstituicaoIsencao* tela = ExibirSubstituicaoIsencao();
    ASSERT_NE(tela, nullptr);
    kyforms::Mensagens msgs;
    // Clears the earlier errors, presses Next and gives the first new error, or an empty string
    // when the page raised none.
    const auto avancar = [&] {
        msgs.erros.clear();
        tela->Assistente->clickButton(K::Next);
        kyforms::Processar();
        return msgs.erros.value(0);
    };
    // The steps build on each other: what is typed stays, and the expected text is the next
    // refusal in the page's order. Typing "991" clears the agency's refusal, for instance, and
    // brings up the missing company.
    const struct {
        TKyEdit* edit;
        const char* texto;
        const char* erro; // after typing it
    } passos[] = {
        {tela->edtAgencia_Codigo, "992", "Agência não cadastrada ou indisponível: 0992"},
        {tela->edtAgencia_Codigo, "991", "O campo 'Empresa' não pode ficar em branco."},
        {tela->edtEmpresa_Codigo, "9912", "Empresa não cadastrada ou indisponível: 09912"},
        {tela->edtEmpresa_Codigo, "9911", "O campo 'Modelo' não pode ficar em branco."},
        {tela->edtModelo, "reserva", "O campo 'Série' não pode ficar em branco."},
        {tela->edtSerie, "99999", "Operação não permitida para este tipo de passagem."},
        {tela->edtModelo, "BPR", "O campo 'Série' não pode ficar em branco."},
    };
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Agência' não pode ficar em branco."));
    for (const auto& p : passos) {
        // The series 99999 is left from the step before; unless it is emptied, the page would not
        // ask for the series again.
        if (p.edit == tela->edtModelo && QLatin1String(p.texto) == QLatin1String("BPR"))
            tela->edtSerie->setText(QString());
        p.edit->setText(QString::fromLatin1(p.texto));
        EXPECT_EQ(avancar(), QString::fromUtf8(p.erro)) << p.texto;
    }
    tela->edtSerie->setText(QStringLiteral("1"));
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Bilhete' não pode ficar em branco."));
    tela->edtBilhete->setText(QStringLiteral("1"));
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Motivo' não pode ficar em branco."));
    tela->edtMotivo->setText(QStringLiteral("PASSAGEIRO DOENTE"));
    EXPECT_EQ(avancar(), QString());
    ASSERT_EQ(tela->Assistente->activePage(), tela->pagAutorizacao);
    EXPECT_EQ(tela->edtAgenciaSolicitante->Text(), QStringLiteral("0991 - AGENCIA UM"));
    EXPECT_EQ(tela->FMVDQA50_Id, 91);

    // Called directly so that Erro catches the exception; errors raised through the button are
    // collected in msgs instead.
    EXPECT_EQ(Erro([&] { tela->AssistenteFinishButtonClick(); }),
              QStringLiteral("Favor informar uma opção para autorizar uma substituição/remarcação!"));
    tela->ckbIsentarMulta->setChecked(true);
    msgs.textos.clear();
    // The answers and the password handler are set up before the call, since it blocks in its
    // dialogs: Yes to the question, OK to the final message.
    msgs.respostas = {mrYes, mrOk};
    whenModal([](QWidget* w) {
        auto* s = qobject_cast<TFConfSenhaDlg*>(w);
        ASSERT_NE(s, nullptr);
        s->edtSenha->setText(QStringLiteral("Autoriza1"));
        s->setModalResult(mrOk);
    });
    tela->AssistenteFinishButtonClick();
    kyforms::Processar();
    ASSERT_GE(msgs.textos.size(), 2);
    // Only the fine's line appears between the fixed first and last lines, because it is the only
    // option checked.
    EXPECT_EQ(msgs.textos[0], QStringLiteral("Esta operação confirma a autorização de substituição/remarcação\r"
                                             "Permissão para isentar a cobrança da multa de 20% na remarcação!\r"
                                             "Deseja confirmar a operação agora?"));
    EXPECT_EQ(msgs.textos[1], QStringLiteral("Operação concluída com sucesso."));
    // CONCAT_WS skips NULLs, so an option stored as NULL instead of 0 would shorten the text and
    // fail. The 1|0|0 at the end is the fine alone.
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT CONCAT_WS('|', Seccionamento_Id, MVDQA50_Id, Usuario_Id, Motivo,"
                                            " eMulta, eDiferenca, eTrecho) FROM SubstituicaoIsencao")),
              QStringLiteral("991|91|9761|PASSAGEIRO DOENTE|1|0|0"));
    // After a successful grant the wizard is back on its first page, ready for another ticket.
    EXPECT_EQ(tela->Assistente->activePage(), tela->pagMestre);
}

} // namespace
} // namespace beneficiosAutorizacoes
