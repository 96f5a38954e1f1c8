// The confirmation of a voucher on the private server: the checks in their order (and again inside
// the transaction), the cash confirmation end to end, the card payment through the simulator of
// tools/ (a receipt, a settlement only, nothing), a manual voucher's form checked before the card
// program, the expense fee and its dialog, the payment dialogue that applies, and the receipt's
// parameters for report 144 with its refusals.

#include "alp_apoio.h"
#include "janelas_apoio.h"
#include "tef_apoio.h"

#include "ConfirmacaoAlp.h"
#include "Formats.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "uRSImprimirZeos.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace alpTeste {
namespace alpConfirmacao {

using namespace alpModelo;

// The tests compare these texts whole, including the bare \r before "Favor", so a reworded refusal
// or a changed line break in the confirmation fails the cases that expect it.
const QString SManual = QStringLiteral("É necessário preencher os campos da ALP manual.");
const QString SSemValor = QStringLiteral("Não é possível confirmar Alp sem valor!");
const QString SSemItinerario = QStringLiteral("ALP sem itinerario.");
const QString SPassagemEDinheiro = QStringLiteral("Não é permitido confirmar ALP que possua passagem e dinheiro. "
                                                  "\rFavor emitir ALPs separadas para cada tipo de operação.");
const QString SDataAnterior = QStringLiteral(
    "Não é permitido confirmar ALP com data de emissão anterior a data atual. \rFavor gerar uma nova ALP.");
const QString SOutraAgencia = QStringLiteral("Não é permitido confirmar ALP de outra agência ou agente.");
const QString SAgenciaCartao = QStringLiteral("Agência não permitida para emitir ALP via TS. Use o Tramela PDV.");
const QString SRetornoTEF = QStringLiteral("Problemas no retorno do sistema TEF.");

// Adds to the voucher fixture what a confirmation consumes: a stock of manual forms and the card
// program. Helpers build the rows and escrito() condenses the outcome into one text, so a case can
// compare the state before and after a run.
class ConfirmacaoTest : public AlpTest {
protected:
    void SetUp() override
    {
        AlpTest::SetUp();
        // Product 1 is the manual voucher series with numbers 1 to 100, which covers the forms 11
        // and 21 used below. 'SistemaAlpTef' is inserted blank because programa() only updates it;
        // without this row its UPDATE would match nothing and no card program would be set.
        exec({
            QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'ALP')"),
            QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, 'A')"),
            QStringLiteral(
                "INSERT INTO Produto (Id, Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa) VALUES"
                " (1, 'P1', 'ALP manual', 'Impresso', 1, 10)"),
            QStringLiteral(
                "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial,"
                " NumeroFinal, Tipo, SubTipo, Informatizado, BloquearVenda) VALUES"
                " (1, 1, 1, 1, 100, 'Alp', 'Normal', 0, 0)"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('SistemaAlpTef', '')"),
        });
        // A fatal failure in SetUp keeps the test body from running, so no case goes on without a
        // usable simulator.
        ASSERT_TRUE(tef.Valido());
    }

    // The card-terminal simulator as the voucher's card program, with the case's options.
    void programa(const QString& opcoes)
    {
        // Stores the simulator's command line, with the case's options, where the confirmation
        // looks up its card program. The setting stays until the next call, so a test that pays by
        // card calls this first.
        KyExecSQL(dm.Connection, QStringLiteral("UPDATE Parametro SET Valor = :Valor WHERE Nome = 'SistemaAlpTef'"),
                  {{"Valor", tef.Linha(opcoes)}});
    }
    // How many times the card program ran.
    int execucoesTEF() const { return int(tef.Chamadas().size()); }

    // A form of the manual series held by the section, and a manual voucher using it.
    int impresso(int Numero, int Seccionamento_Id = 2)
    {
        // The default section 2 is also the default issuing agency of alp(), so a form made
        // without a second argument is one the voucher may use.
        return inserir(QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id) VALUES"
                                      " (1, %1, %2)")
                           .arg(Numero)
                           .arg(Seccionamento_Id));
    }
    void manual(int Alp_Id, int ProdutoIndividual_Id)
    {
        // Without this row a voucher with Informatizada = 0 counts as lacking its form and is
        // refused with SManual.
        inserir(QStringLiteral("INSERT INTO AlpManual (Alp_Id, ProdutoIndividual_Id, Usuario_Id_Confirmacao) VALUES"
                               " (%1, %2, 57)")
                    .arg(Alp_Id)
                    .arg(ProdutoIndividual_Id));
    }

    // What the confirmation wrote for the voucher: flag, number, plans and audit rows.
    QString escrito(int id)
    {
        // CONCAT_WS drops NULLs, so IFNULL keeps the number's place in the text. "1/0/1/2" reads
        // as confirmed, number 0, one settlement plan and two audit rows; "0/-/0/0" is an
        // untouched pending voucher. The audit count matches on the key alone, whatever the
        // entity.
        return lista(QStringLiteral(R"(
            SELECT CONCAT_WS('/', Alp.Confirmada, IFNULL(Alp.Numero, '-'),
                             (SELECT COUNT(*) FROM ALPPlanoAcerto WHERE ALP_Id = Alp.Id),
                             (SELECT COUNT(*) FROM Historico.Historico WHERE Chave = Alp.Id))
              FROM Alp
             WHERE Alp.Id = :Id)"),
                     {{"Id", id}});
    }

    // The finish button's checks in its order, for a computerised voucher with the operator's too.
    void verificar(int id, bool exigirItinerario)
    {
        const TAlp a = LerAlp(dm.Connection, id);
        // A check refuses by raising, so the first one that fails decides the message and the
        // later ones don't run. Changing the order of these calls changes which text a voucher
        // with several problems gets.
        VerificarConfirmacaoAlp(id, exigirItinerario);
        VerificarAgenciaCartaoAlp(a);
        // A manual voucher skips the operator's checks, as the case with lines and cash on a
        // manual voucher relies on.
        if (a.Informatizada)
            VerificarConfirmacaoOperador(a);
    }

    // The test framework builds a new fixture for each test, so the list of recorded runs starts
    // empty in each one.
    SimuladorTEFTeste tef;
};

// Each case runs twice: through verificar(), as the button does it, and through ConfirmarAlp(),
// which must refuse with the same text by itself. That second run proves that the confirmation
// doesn't depend on the caller having checked first.
TEST_F(ConfirmacaoTest, TheChecksInTheirOrderAreRunAgainInsideTheTransaction)
{
    struct Caso {
        const char* nome;
        // A function rather than an id, so that the rows are created only when the loop reaches
        // the case. Some cases also change the card-partner table, and building them all up front
        // would mix their states.
        std::function<int()> montar;
        bool exigirItinerario;
        const char* direito; // a right granted for the case
        // Empty means that the voucher must pass the checks and end up confirmed.
        QString erro;
    };
    // A row in AlpDevolucao is enough for a voucher to count as refunded. The id is handed back so
    // that the call can wrap alp().
    const auto devolvida = [&](int a) {
        inserir(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id) VALUES (%1)").arg(a));
        return a;
    };
    const auto comLinha = [&](int a) {
        linha(a, {{"Tarifa", "80"}});
        return a;
    };
    // The first cases pile up several reasons for refusal and then drop them one by one, which
    // pins the precedence: requisitioned before refunded before confirmed. The order of the list
    // matters, since partner rows and voucher numbers carry over from one case to the next.
    const Caso casos[] = {
        {"requisitioned, refunded and confirmed",
         [&] {
             return devolvida(alp({{"Tipo", "'Requisitada'"}, {"Confirmada", "1"}, {"ValorDinheiro", "10"}}));
         },
         false, nullptr, SRequisitada},
        {"refunded and confirmed",
         [&] {
             return devolvida(alp({{"Confirmada", "1"}, {"ValorDinheiro", "10"}}));
         },
         false, nullptr, SDevolvida},
        {"confirmed",
         [&] {
             return alp({{"Confirmada", "1"}, {"ValorDinheiro", "10"}});
         },
         false, nullptr, SConfirmada},
        {"manual without its form",
         [&] {
             return alp({{"Informatizada", "0"}, {"ValorDinheiro", "10"}});
         },
         false, nullptr, SManual},
        {"no value", [&] { return alp(); }, false, nullptr, SSemValor},
        {"lines required, none",
         [&] {
             // The cash of 10 gets the voucher past the "no value" check, so the missing lines are
             // what stops it.
             return alp({{"Tipo", "'Agência'"}, {"ValorDinheiro", "10"}});
         },
         true, nullptr, SSemItinerario},
        {"the session's section a card-product partner",
         [&] {
             // Section 2 is both the session's section and the default issuing agency here; the
             // next case separates the two.
             exec({QStringLiteral("INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (2, 1)")});
             return alp({{"ValorDinheiro", "10"}});
         },
         false, nullptr, SAgenciaCartao},
        {"the issuing agency a card-product partner",
         [&] {
             // Section 2 stays in the table with Ativo = 0, which shows that an inactive partner
             // doesn't block. The refusal can then come only from the issuing agency 3.
             exec({QStringLiteral("DELETE FROM SeccionamentoCartaoKycard"),
                   QStringLiteral(
                       "INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (3, 1), (2, 0)")});
             // The destination moves to 1 because the default one, 3, is now the issuer. The
             // voucher also belongs to another agency than the session's, yet the card-partner
             // refusal is expected, since that check runs before the operator's.
             return alp({{"ValorDinheiro", "10"},
                         {"Seccionamento_Id_AgenciaEmitente", "3"},
                         {"Seccionamento_Id_AgenciaDestino", "1"}});
         },
         false, nullptr, SAgenciaCartao},
        {"lines and cash on a computerised voucher",
         [&] {
             // Clears the partner rows left by the two cases before, because all the cases share
             // one database.
             exec({QStringLiteral("DELETE FROM SeccionamentoCartaoKycard")});
             return comLinha(alp({{"Tipo", "'Agência'"}, {"ValorDinheiro", "10"}}));
         },
         true, nullptr, SPassagemEDinheiro},
        {"lines and cash on a manual voucher",
         [&] {
             // The same mix of a ticket line and cash that was just refused passes on a manual
             // voucher, provided that its form exists and is held by the issuing agency.
             const int a = comLinha(alp({{"Tipo", "'Agência'"}, {"Informatizada", "0"}, {"ValorDinheiro", "10"}}));
             manual(a, impresso(11));
             return a;
         },
         true, nullptr, QString()},
        {"registered two days ago, no number",
         [&] {
             // Only DataRegistro is moved back; DataOperacao keeps its default of today. The
             // refusal therefore depends on the registration date.
             return alp({{"ValorDinheiro", "10"}, {"DataRegistro", "DATE_SUB(CURRENT_DATE, INTERVAL 2 DAY)"}});
         },
         false, nullptr, SDataAnterior},
        {"registered two days ago, with the right",
         [&] {
             return alp({{"ValorDinheiro", "10"}, {"DataRegistro", "DATE_SUB(CURRENT_DATE, INTERVAL 2 DAY)"}});
         },
         false, "actPermitirConfirmarAlpDataPosterior", QString()},
        {"registered two days ago, numbered before",
         [&] {
             // A voucher that already has a number is exempt from the date check even without the
             // right, and the confirmation must keep that 40.
             return alp({{"ValorDinheiro", "10"},
                         {"Numero", "40"},
                         {"DataRegistro", "DATE_SUB(CURRENT_DATE, INTERVAL 2 DAY)"}});
         },
         false, nullptr, QString()},
        {"another issuing agency",
         [&] {
             // The agent is still 31 here, and in the next case the agency is still 2, so a
             // mismatch in either one alone is enough for the refusal.
             return alp({{"ValorDinheiro", "10"}, {"Seccionamento_Id_AgenciaEmitente", "1"}});
         },
         false, nullptr, SOutraAgencia},
        {"another agent",
         [&] {
             return alp({{"ValorDinheiro", "10"}, {"Pessoa_Id_AgenteEmitente", "32"}});
         },
         false, nullptr, SOutraAgencia},
        {"another agent, with the right",
         [&] {
             return alp({{"ValorDinheiro", "10"}, {"Pessoa_Id_AgenteEmitente", "32"}});
         },
         false, "actConfirmarAlpDeOutraAgenciaAgente", QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Rights persist between cases, so both are set on each pass: the one named by the case is
        // granted and the other withdrawn. The null test comes first because most cases name no
        // right.
        for (const char* d : {"actPermitirConfirmarAlpDataPosterior", "actConfirmarAlpDeOutraAgenciaAgente"})
            direito(d, c.direito && qstrcmp(c.direito, d) == 0);
        const int id = c.montar();
        // Taken after the voucher is built, since some cases start out confirmed. Those begin at
        // "1/-/0/0", so the refusal is compared with this text and not with a fixed one.
        const QString antes = escrito(id);
        // The checks must run before ConfirmarAlp(): once a valid voucher is confirmed, they would
        // answer SConfirmada.
        EXPECT_EQ(erroDe([&] { verificar(id, c.exigirItinerario); }), c.erro);
        EXPECT_EQ(erroDe([&] { ConfirmarAlp(id, false, c.exigirItinerario); }), c.erro);
        // Holds after a success and after a refusal alike: the transaction has to be closed on
        // both paths, or the next case would run inside it.
        EXPECT_FALSE(dm.Connection.InTransaction());
        if (c.erro.isEmpty())
            EXPECT_EQ(numero(QStringLiteral("SELECT Confirmada FROM Alp WHERE Id = %1").arg(id)), 1);
        else
            EXPECT_EQ(escrito(id), antes) << "a refusal writes nothing";
    }
    // The voucher numbered before kept its number; the manual one's form is used now.
    EXPECT_EQ(
        lista(QStringLiteral("SELECT Numero FROM Alp WHERE Confirmada = 1 AND Numero IS NOT NULL AND Tipo = 'Remessa'"
                             " ORDER BY Id")),
        QStringLiteral("0|40|41"));
    EXPECT_EQ(numero(QStringLiteral("SELECT Utilizado FROM ProdutoIndividual WHERE Numero = 11")), 1);
    // No voucher has this id, so the missing row is reported before any rule is applied.
    EXPECT_EQ(erroDe([&] { VerificarConfirmacaoAlp(999999, false); }), SNenhumRegistro);
}

// Covers what a cash confirmation leaves behind: number, registration stamp, settlement plan,
// audit rows and validity, first for a voucher with cash only and then for one with ticket lines.
TEST_F(ConfirmacaoTest, ACashConfirmationNumbersStampsSettlesAndPushesTheValidity)
{
    const int remessa = alp({{"ValorDinheiro", "250"}, {"ValorDespesa", "5"}});
    const TAlpConfirmada r = ConfirmarAlp(remessa, false, false);
    EXPECT_EQ(r.Numero, 0);
    EXPECT_EQ(r.Mensagem, SRemessaConfirmada);
    EXPECT_FALSE(r.ValidadeEmpurrada);
    EXPECT_GT(r.PlanoAcerto_Id, 0);
    // Compares the stored date and time with the stamp that ConfirmarAlp() returned, so the caller
    // can show it without reading the row again. The last 1 is the SQL comparison: with no lines,
    // the validity stays at 30 days from today.
    EXPECT_EQ(
        lista(QStringLiteral("SELECT CONCAT_WS('|', Confirmada, Numero, TIMESTAMP(DataRegistro, HoraRegistro),"
                             " DataValidade = DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY)) FROM Alp WHERE Id = %1")
                  .arg(remessa)),
        QStringLiteral("1|0|%1|1").arg(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), r.DataHoraRegistro)));
    // The expected day comes from the database server, so a test machine with a different date
    // doesn't disturb the comparison.
    EXPECT_EQ(r.DataHoraRegistro.datePart(),
              KyScalar(dm.Connection, QStringLiteral("SELECT CURRENT_DATE")).toDateTime());
    // The plan is for the cash plus the expense fee, 250 + 5 = 255, and is fully paid at once
    // under payment plan 10. The query has no filter, so a second linked plan would lengthen the
    // text and fail.
    EXPECT_EQ(
        lista(QStringLiteral("SELECT CONCAT_WS('|', PlanoAcerto.Id, PlanoPagto_Id, Valor, ValorPago, ALP_Id) FROM"
                             " PlanoAcerto JOIN ALPPlanoAcerto ON ALPPlanoAcerto.PlanoAcerto_Id = PlanoAcerto.Id")),
        QStringLiteral("%1|10|255.0000|255.0000|%2").arg(r.PlanoAcerto_Id).arg(remessa));
    // The whole audit table is read, so these two rows, the number first and then the flag, are
    // all that the confirmation may write there.
    EXPECT_EQ(auditoria(), QStringLiteral("Alteracao/Alp/%1/Numero/0|Alteracao/Alp/%1/Confirmada/1").arg(remessa));

    // A voucher with lines on a trip beyond the term: the first of its kind, its validity pushed.
    const int agencia = alp({{"Tipo", "'Agência'"}});
    // Two tickets at 80 make the 160 expected below. The trip date carries its own SQL quotes
    // because viagem() splices it into the statement as an expression.
    linha(agencia, {{"Quantidade", "2"},
                    {"Tarifa", "80"},
                    {"Viagem_Id", QString::number(viagem(QStringLiteral("'2032-02-28'")))}});
    const TAlpConfirmada a = ConfirmarAlp(agencia, false, true);
    // Numbers run separately for each kind: this "Agência" voucher gets 0 although a "Remessa"
    // already has 0, and the next "Remessa" further down gets 1.
    EXPECT_EQ(a.Numero, 0);
    EXPECT_EQ(a.Mensagem, SAlpConfirmada);
    EXPECT_TRUE(a.ValidadeEmpurrada);
    // The trip on 28/02/2032 lies beyond the 30-day term, so the validity moves to the day after
    // it, which is the 29th because 2032 is a leap year.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('|', DataValidade, Valor) FROM Alp JOIN ALPPlanoAcerto ON"
                                   " ALPPlanoAcerto.ALP_Id = Alp.Id JOIN PlanoAcerto ON PlanoAcerto.Id ="
                                   " ALPPlanoAcerto.PlanoAcerto_Id WHERE Alp.Id = %1")
                        .arg(agencia)),
              QStringLiteral("2032-02-29|160.0000"));
    EXPECT_EQ(ConfirmarAlp(alp({{"ValorDinheiro", "1"}}), false, false).Numero, 1);

    // Confirmed once: a second run refuses and adds nothing.
    EXPECT_EQ(erroDe([&] { ConfirmarAlp(remessa, false, false); }), SConfirmada);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ALPPlanoAcerto WHERE ALP_Id = %1").arg(remessa)), 1);
}

// ConfirmarAlp() judges the card payment by the rows the program leaves for the voucher. Either
// kind of row is enough; with neither, the confirmation is refused and undone.
TEST_F(ConfirmacaoTest, TheCardProgramsRowsDecideAndNothingStaysWhenItLeavesNone)
{
    struct Caso {
        const char* nome;
        const char* opcoes;
        QString erro;
        const char* recebimentos; // AlpRecebimento|AlpAcertoTEF rows of the voucher
    };
    const Caso casos[] = {
        {"a receipt", "", QString(), "1|0"},
        {"only a settlement", "--acao=acerto", QString(), "0|1"},
        {"nothing", "--acao=omitir", SRetornoTEF, "0|0"},
    };
    int execucoes = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        programa(QString::fromLatin1(c.opcoes));
        // Each case needs a voucher of its own, because a confirmed one would be refused before
        // the card program is reached.
        const int id = alp({{"ValorDinheiro", "90"}});
        EXPECT_EQ(erroDe([&] { ConfirmarAlp(id, true, false); }), c.erro);
        // The program runs once per case, including the last one: that refusal comes after the
        // run, from the missing rows.
        EXPECT_EQ(execucoesTEF(), ++execucoes);
        EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM AlpRecebimento WHERE ALP_Id = :Id),"
                                       " (SELECT COUNT(*) FROM AlpAcertoTEF WHERE ALP_Id = :Id))"),
                        {{"Id", id}}),
                  QString::fromLatin1(c.recebimentos));
        // Both successful cases take the next number, so execucoes - 1 gives 0 and then 1:
        // "1/0/1/2" and "1/1/1/2". The refused voucher has no number, plan or audit row.
        EXPECT_EQ(escrito(id),
                  c.erro.isEmpty() ? QStringLiteral("1/%1/1/2").arg(execucoes - 1) : QStringLiteral("0/-/0/0"));
        EXPECT_FALSE(dm.Connection.InTransaction());
    }
    // The refused one is pending with no plan, and numbers go on without a gap.
    EXPECT_EQ(lista(QStringLiteral("SELECT IFNULL(Numero, '-') FROM Alp ORDER BY Id")), QStringLiteral("0|1|-"));
}

// The order under test protects the customer's money: a form that can't be used must stop the
// confirmation before the card is charged.
TEST_F(ConfirmacaoTest, AManualVouchersFormIsCheckedBeforeTheCardProgramRuns)
{
    programa(QString());
    // The form is held by Londrina, not by the issuing agency.
    const int id = alp({{"Informatizada", "0"}, {"ValorDinheiro", "70"}});
    // Section 3 holds form 21 while the voucher is issued at section 2, and that mismatch is what
    // gets refused.
    manual(id, impresso(21, 3));
    const QString erro = erroDe([&] { ConfirmarAlp(id, true, false); });
    EXPECT_EQ(erro, QStringLiteral("O impresso número 21 está disponível para o seccionamento 0003."));
    EXPECT_EQ(execucoesTEF(), 0) << "no card was charged";
    EXPECT_EQ(escrito(id), QStringLiteral("0/-/0/0"));

    // Handed to the agency, it goes through and is used.
    exec({QStringLiteral("UPDATE ProdutoIndividual SET Seccionamento_Id = 2 WHERE Numero = 21")});
    // The same voucher is tried again with only the form's holder changed, so the earlier refusal
    // left it fit to be confirmed. It then gets number 0, which shows that the failed attempt used
    // up no number.
    EXPECT_EQ(erroDe([&] { ConfirmarAlp(id, true, false); }), QString());
    EXPECT_EQ(execucoesTEF(), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT Utilizado FROM ProdutoIndividual WHERE Numero = 21")), 1);
    EXPECT_EQ(escrito(id), QStringLiteral("1/0/1/2"));
}

TEST_F(ConfirmacaoTest, TheExpenseFeeOfTheConfirmation)
{
    // Despite its name, ValorTeto works as the lower bound of a bracket: the fee is that of the
    // highest ValorTeto not above the total. So 9.99 reaches no bracket and gives 0, 10 gives 2,
    // 499.99 still gives 5, and 500 gives 9.
    exec({QStringLiteral("INSERT INTO AlpDespesa (ValorTeto, ValorTaxa) VALUES (10, 2), (100, 5), (500, 9)")});
    struct Sugestao {
        const char* total;
        const char* taxa;
    };
    for (const Sugestao& s :
         {Sugestao{"9.99", "0"}, Sugestao{"10", "2"}, Sugestao{"499.99", "5"}, Sugestao{"500", "9"}})
        EXPECT_EQ(DespesaSugerida(dm.Connection, reais(s.total)), reais(s.taxa)) << s.total;

    struct Caso {
        const char* nome;
        Colunas colunas;
        bool direito;
        TAcaoDespesa acao;
        const char* sugerida;
        bool minimo;
    };
    // 250 falls in the bracket starting at 100 and suggests 5, while 600 suggests 9. Without the
    // right the suggestion is also the minimum; with it the minimum is lifted. The "Internet"
    // voucher keeps its stored 3 and gets no suggestion, though its 250 would reach a bracket.
    const Caso casos[] = {
        {"a remittance with cash", {{"ValorDinheiro", "250"}}, false, TAcaoDespesa::Perguntar, "5", true},
        {"the kind in another case, with the right",
         {{"Tipo", "'AGÊNCIA'"}, {"ValorDinheiro", "600"}},
         true,
         TAcaoDespesa::Perguntar,
         "9",
         false},
        {"no cash", {{"ValorDinheiro", "0"}, {"ValorDespesa", "3"}}, false, TAcaoDespesa::Zerar, "0", false},
        {"a web voucher with cash",
         {{"Tipo", "'Internet'"}, {"ValorDinheiro", "250"}, {"ValorDespesa", "3"}},
         false,
         TAcaoDespesa::Manter,
         "0",
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Set on each pass because the rule depends on the right, and the value from the previous
        // case would otherwise remain.
        direito("actAterarTaxaDespesaConfALP", c.direito);
        const TRegraDespesa r = RegraDespesaConfirmacao(dm.Connection, LerAlp(dm.Connection, alp(c.colunas)));
        EXPECT_EQ(r.Acao, c.acao);
        EXPECT_EQ(r.Sugerida, reais(c.sugerida));
        EXPECT_EQ(r.MinimoObrigatorio, c.minimo);
    }

    // Without a dialog: 0 without cash, the fee kept for the other kinds.
    EXPECT_EQ(PerguntarDespesaConfirmacao(LerAlp(dm.Connection, alp({{"ValorDespesa", "3"}}))), Currency());
    EXPECT_EQ(PerguntarDespesaConfirmacao(
                  LerAlp(dm.Connection, alp({{"Tipo", "'Internet'"}, {"ValorDinheiro", "9"}, {"ValorDespesa", "3"}}))),
              reais("3"));

    // The dialog starts from the suggested fee and, without the right, refuses less.
    const TAlp remessa = LerAlp(dm.Connection, alp({{"ValorDinheiro", "250"}}));
    // Opens the fee dialog, types each text in turn and presses OK or Cancel after it. It returns
    // the dialog's result and what was seen, in this order: title, initial fee, labels, then the
    // texts of the message boxes.
    const auto responder = [&](const QStringList& digitados, bool ok) {
        QStringList vistos;
        // Answers the "less than the minimum" box with OK; without an answer, that nested modal
        // box would hold up the test.
        KyMessageResponder caixas{mrOk};
        // Has to be set up before PerguntarDespesaConfirmacao(), which doesn't return until its
        // dialog closes.
        whenModal([&](QWidget* w) {
            auto* janela = qobject_cast<QDialog*>(w);
            ASSERT_NE(janela, nullptr);
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
            auto* edit = janela->findChild<QLineEdit*>();
            vistos << janela->windowTitle() << edit->text();
            for (QLabel* l : janela->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    vistos << l->text();
            for (const QString& t : digitados) {
                edit->clear();
                QTest::keyClicks(edit, t);
                janela->findChild<QPushButton*>(ok ? QStringLiteral("BtnOk") : QStringLiteral("BtnCancel"))->click();
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            // A dialog still open after the last text would keep the call below from returning, so
            // it is closed here and the test can fail on its values instead of hanging.
            if (janela->isVisible())
                janela->reject();
        });
        const std::optional<Currency> valor = PerguntarDespesaConfirmacao(remessa);
        for (const KyMessage& m : caixas.shown())
            vistos << m.text;
        return std::pair{valor, vistos};
    };
    direito("actAterarTaxaDespesaConfALP", false);
    // 4,99 is below the suggested 5 and is refused with the dialog left open, so 7,5 can be typed
    // into the same one. The input takes a decimal comma.
    const auto [valor, vistos] = responder({QStringLiteral("4,99"), QStringLiteral("7,5")}, true);
    EXPECT_EQ(valor, std::optional<Currency>(reais("7.5")));
    EXPECT_EQ(vistos, (QStringList{SConfirmacaoDespesa, QStringLiteral("5"), SValorDespesa,
                                   QStringLiteral("Não é permitido valor menor que 5")}));
    direito("actAterarTaxaDespesaConfALP", true);
    EXPECT_EQ(responder({QStringLiteral("4,99")}, true).first, std::optional<Currency>(reais("4.99")));
    // Cancelling yields no value at all, which differs from a fee of 0, and the typed 8 is
    // dropped.
    EXPECT_EQ(responder({QStringLiteral("8")}, false).first, std::nullopt) << "cancelled";
}

TEST_F(ConfirmacaoTest, ThePaymentDialogueOfEachKind)
{
    struct Caso {
        const char* tipo;
        bool linhas;
        TPagamentoAlp pagamento;
    };
    // Any line leads to the full choice of payment; without lines the kind decides. The kind is
    // matched by exact case here, so "AGÊNCIA" gets no dialogue, whereas the fee rule above
    // accepts it.
    const Caso casos[] = {
        {"Agência", true, TPagamentoAlp::Escolher},         {"Remessa", true, TPagamentoAlp::Escolher},
        {"Agência", false, TPagamentoAlp::SomenteDinheiro}, {"Remessa", false, TPagamentoAlp::Dinheiro},
        {"AGÊNCIA", false, TPagamentoAlp::Nenhum},          {"Internet", false, TPagamentoAlp::Nenhum},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.linhas ? " with lines" : ""));
        const int id = alp({{"Tipo", QStringLiteral("'%1'").arg(QString::fromUtf8(c.tipo))}});
        // The default line has a zero fare, so it is the presence of a line and not its value that
        // changes the dialogue.
        if (c.linhas)
            linha(id);
        EXPECT_EQ(PagamentoConfirmacaoAlp(LerAlp(dm.Connection, id)), c.pagamento);
    }
}

TEST_F(ConfirmacaoTest, TheReceiptsTextAndItsParametersForAFirstAndASecondCopy)
{
    // The text as the layout takes it: braces blank, the second copy's heading 17 blanks.
    const auto nomes = [](const std::vector<TParametroRelatorio>& p) {
        QStringList r;
        for (const TParametroRelatorio& x : p)
            r << x.Nome + QLatin1Char('=') + x.Valor.toString();
        return r;
    };
    // A first copy is split at backslashes and put in capitals, and the closing backslash adds no
    // empty parameter. The braces around 5 become blanks, so "ALP {5}" ends as "ALP", two blanks,
    // 5 and one blank.
    EXPECT_EQ(nomes(ParametrosReciboAlp(5, {QStringLiteral("Simulador TEF\\ALP {5}\\transação aprovada\\"), false})),
              (QStringList{QStringLiteral("Alp_Id=5"), QStringLiteral("P1=SIMULADOR TEF"), QStringLiteral("P2=ALP  5 "),
                           QStringLiteral("P3=TRANSAÇÃO APROVADA")}));
    // A second copy is split at line breaks and keeps its case. Its heading goes to P0, where two
    // blanked braces and 17 blanks make 19; the empty line in the middle keeps its number as a
    // blank P2.
    EXPECT_EQ(
        nomes(ParametrosReciboAlp(6, {QStringLiteral("{2a via-Estabelecimento}\r\nLinha um\r\n\r\nfim\r\n"), true})),
        (QStringList{QStringLiteral("Alp_Id=6"), QStringLiteral("P0=") + QString(19, QLatin1Char(' ')),
                     QStringLiteral("P1=Linha um"), QStringLiteral("P2="), QStringLiteral("P3=fim")}));
    // An empty text yields no line parameters, not even the P0 heading of a second copy.
    EXPECT_EQ(nomes(ParametrosReciboAlp(7, {QString(), true})), QStringList{QStringLiteral("Alp_Id=7")});
    EXPECT_EQ(nomes(ParametrosReciboAlp(8, {QStringLiteral("A\\\\B"), false})),
              (QStringList{QStringLiteral("Alp_Id=8"), QStringLiteral("P1=A"), QStringLiteral("P2="),
                           QStringLiteral("P3=B")}));

    // Where the text comes from: the receipt row (even empty), else the settlement's receipt, else
    // the second copy of the plan's settlement.
    const auto acerto = [&](const char* comprovante, const char* segunda) {
        return inserir(
            QStringLiteral("INSERT INTO AcertoTEF (Codigo, Comprovante, Comprovante2Via) VALUES ('X', %1, %2)")
                .arg(QLatin1String(comprovante), QLatin1String(segunda)));
    };
    // Builds the longest path to a receipt: voucher to settlement plan, plan to card settlement.
    // LerComprovanteAlp() follows it last.
    const auto plano = [&](int a, int acertoTef) {
        const int p =
            inserir(QStringLiteral("INSERT INTO PlanoAcerto (PlanoPagto_Id, Valor, ValorPago) VALUES (10, 1, 1)"));
        inserir(QStringLiteral("INSERT INTO ALPPlanoAcerto (PlanoAcerto_Id, ALP_Id) VALUES (%1, %2)").arg(p).arg(a));
        inserir(QStringLiteral("INSERT INTO PlanoAcertoTef (PlanoAcerto_Id, AcertoTEF_Id) VALUES (%1, %2)")
                    .arg(p)
                    .arg(acertoTef));
    };
    const int recebida = alp(), acertada = alp(), segunda = alp(), dinheiro = alp();
    // The receipt row has a NULL text and still wins over the settlement's 'PRIMEIRA' inserted
    // next: the row's existence decides, so the expected text is empty.
    inserir(QStringLiteral("INSERT INTO AlpRecebimento (ALP_Id, ComprovanteTEF) VALUES (%1, NULL)").arg(recebida));
    inserir(QStringLiteral("INSERT INTO AlpAcertoTEF (ALP_Id, AcertoTEF_Id) VALUES (%1, %2)")
                .arg(recebida)
                .arg(acerto("'PRIMEIRA'", "NULL")));
    // The backslash is escaped twice, once for C++ and once for the SQL literal, so the four
    // written here are stored as one.
    inserir(QStringLiteral("INSERT INTO AlpAcertoTEF (ALP_Id, AcertoTEF_Id) VALUES (%1, %2)")
                .arg(acertada)
                .arg(acerto("'PRIMEIRA\\\\VIA'", "'SEGUNDA'")));
    // This settlement has no first copy, so it is passed over. Its second copy 'X' must not appear
    // either: the expected text comes from the plan's settlement.
    const int semPrimeira = acerto("NULL", "'X'");
    inserir(QStringLiteral("INSERT INTO AlpAcertoTEF (ALP_Id, AcertoTEF_Id) VALUES (%1, %2)")
                .arg(segunda)
                .arg(semPrimeira));
    plano(segunda, acerto("NULL", "'LINHA 1\r\nLINHA 2'"));
    // The last source is reached and holds no text. SegundaVia is still true, so the flag tells
    // which source was used and not whether a text was found.
    plano(dinheiro, acerto("NULL", "NULL"));
    struct Caso {
        int id;
        const char* texto;
        bool segundaVia;
    };
    for (const Caso& c : {Caso{recebida, "", false}, Caso{acertada, "PRIMEIRA\\VIA", false},
                          Caso{segunda, "LINHA 1\r\nLINHA 2", true}, Caso{dinheiro, "", true}}) {
        SCOPED_TRACE(c.id);
        const TComprovanteAlp t = LerComprovanteAlp(dm.Connection, c.id);
        EXPECT_EQ(t.Texto, QString::fromLatin1(c.texto));
        EXPECT_EQ(t.SegundaVia, c.segundaVia);
    }
}

TEST_F(ConfirmacaoTest, TheReceiptIsPrintedByReport144WithItsParameters)
{
    // A minimal layout for report 144. Its SQL takes :Alp_Id, the first parameter the receipt
    // passes, and the column row finds its layout by selecting Codigo from the row just inserted.
    exec(
        {QStringLiteral(
             "INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas, TotalLinhas,"
             " `SQL`, Bloqueio) VALUES (144, 'Recibo de ALP', '', 6, 1, 1, 80, 66,"
             " 'SELECT Id FROM Alp WHERE Id = :Alp_Id', 0)"),
         QStringLiteral("INSERT INTO GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, Coluna,"
                        " Imprimir, Totalizar, Tipo, Contar, Quebra) SELECT Codigo, 'Id', 'Id', '', 8, 0, 1, 1, 0, 'C',"
                        " 'S', 5 FROM GeraLst WHERE Numero = 144")});
    const int pendente = alp({{"ValorDinheiro", "30"}});
    EXPECT_EQ(erroDe([&] { ImprimirAlp(pendente); }), SRegistroNaoConfirmado);
    EXPECT_EQ(erroDe([&] { ImprimirAlp(0); }), SNenhumRegistro);
    EXPECT_EQ(erroDe([&] { ImprimirAlp(999999); }), SNenhumRegistro);

    const auto imprimir = [&](int id) {
        QStringList vistos;
        // Registered before ImprimirAlp(), which blocks while the print window is open. The
        // parameters are read from the window first, and Cancel then closes it so that the call
        // returns.
        whenModal([&](QWidget* w) {
            auto* form = qobject_cast<TFRSImprimirZeos*>(w);
            ASSERT_NE(form, nullptr);
            vistos = ImpressaoVista(*form);
            form->btnCancelar->click();
        });
        EXPECT_EQ(erroDe([&] { ImprimirAlp(id); }), QString());
        return vistos;
    };
    // A first copy, as the card program left it with the confirmation.
    programa(QString());
    // The voucher refused above as pending is confirmed by card here, so the simulator leaves the
    // receipt row that is printed next.
    ConfirmarAlp(pendente, true, false);
    // The code comes from the simulator's run, so it is read back from the row instead of being
    // written into the expected text.
    const QString codigo =
        texto(QStringLiteral("SELECT CodigoRecebimento FROM AlpRecebimento WHERE ALP_Id = %1").arg(pendente));
    EXPECT_EQ(imprimir(pendente),
              (QStringList{QStringLiteral("144"), QStringLiteral("Alp_Id=%1").arg(pendente),
                           QStringLiteral("P1=SIMULADOR TEF"), QStringLiteral("P2=ALP %1").arg(pendente),
                           QStringLiteral("P3=TRANSACAO APROVADA"), QStringLiteral("P4=CODIGO ") + codigo}));
    // A second copy through the settlement plan, line by line.
    const int segunda = alp({{"Confirmada", "1"}, {"Numero", "70"}});
    const int acerto = inserir(QStringLiteral("INSERT INTO AcertoTEF (Codigo, Comprovante2Via) VALUES"
                                              " ('Y', '{2a VIA-ESTABELECIMENTO}\r\nSIMULADOR')"));
    const int plano =
        inserir(QStringLiteral("INSERT INTO PlanoAcerto (PlanoPagto_Id, Valor, ValorPago) VALUES (10, 1, 1)"));
    inserir(
        QStringLiteral("INSERT INTO ALPPlanoAcerto (PlanoAcerto_Id, ALP_Id) VALUES (%1, %2)").arg(plano).arg(segunda));
    inserir(QStringLiteral("INSERT INTO PlanoAcertoTef (PlanoAcerto_Id, AcertoTEF_Id) VALUES (%1, %2)")
                .arg(plano)
                .arg(acerto));
    // The heading has other capitals than in the parameter test and still gives the same 19 blanks
    // in P0.
    EXPECT_EQ(imprimir(segunda),
              (QStringList{QStringLiteral("144"), QStringLiteral("Alp_Id=%1").arg(segunda),
                           QStringLiteral("P0=") + QString(19, QLatin1Char(' ')), QStringLiteral("P1=SIMULADOR")}));
}

} // namespace alpConfirmacao
} // namespace alpTeste
