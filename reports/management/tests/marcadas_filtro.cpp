// The booked-ticket report's common ticket filter on fixture tickets: the periods and the index
// each picks (each hint's statement run on the schema as declared), the always-on conditions, a
// typed code with a quote, the lists, the elderly kind, and the granting authority applied to the
// effective authority (the state line's for a same-state trip).

#include "KyQuery.h"
#include "PassagemMarcada.h"
#include "marcadas_apoio.h"

#include <gtest/gtest.h>

namespace marcadasFiltro {
namespace {

using marcadas::TBilhete;

// Each test starts from a reset database holding the places, adds its own tickets, and reads back
// through Selecionados which of them a set of parameters picks. The expected values are therefore
// plain lists of ticket numbers, and a number missing from a list points at the condition that
// dropped that ticket.
class Filtro : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        marcadas::Lugares();
    }
    // Both ends of the sale period are filled by default, so a test about another condition starts
    // from a complete period and changes only the field it is about.
    static TParametrosPassagemMarcada Venda(const char* de = "2026-11-01", const char* ate = "2026-11-30")
    {
        TParametrosPassagemMarcada p;
        p.Principal.DataVendaInicial = TDateTime::fromQDate(QDate::fromString(QLatin1String(de), Qt::ISODate));
        p.Principal.DataVendaFinal = TDateTime::fromQDate(QDate::fromString(QLatin1String(ate), Qt::ISODate));
        return p;
    }
    // The ticket numbers the filter selects, in order, comma-separated.
    static QString Selecionados(const TParametrosPassagemMarcada& p)
    {
        // The same binds go to the ticket filter and then to the authority restriction, and
        // finally to the query. The inner text has to be built first because the restriction wraps
        // it.
        SqlBinds b;
        // Tickets are stored with zeros on the left, as in 0000000010. The cast drops them, so the
        // expected lists can say 10. The effective authority gets a column name here so that the
        // outer query can restrict the computed value.
        const QString interna = QStringLiteral("SELECT CAST(P.Bilhete AS UNSIGNED) AS Bilhete, ")
                                + PoderConcedentePassagem() + QStringLiteral(" AS PoderConcedente_Id ")
                                + JuntasPassagemMarcada(p) + QStringLiteral(" WHERE ") + FiltroPassagem(p, b);
        const QString sql =
            RestringirPoderConcedente(p, interna, b, QStringLiteral("GROUP_CONCAT(Consulta.Bilhete ORDER BY 1)"));
        // GROUP_CONCAT over no rows gives NULL, which arrives here as an empty string. That is why
        // a filter that finds nothing is compared with an empty QString.
        return KyScalar(kyforms::DmDeTeste().Connection, sql, b).toString();
    }
};

TEST_F(Filtro, PeriodosEIndice)
{
    // Ticket 2 is sold one day before the range but travels inside it, ticket 3 is sold inside and
    // travels after it, and ticket 4 is sold before and travels inside. Only ticket 1 meets both
    // periods.
    marcadas::Bilhetes({TBilhete{.Bilhete = "1"}, TBilhete{.Bilhete = "2", .Venda = "2026-10-31"},
                        TBilhete{.Bilhete = "3", .Venda = "2026-11-03", .Viagem = "2026-12-02"},
                        TBilhete{.Bilhete = "4", .Venda = "2026-10-20", .Viagem = "2026-11-10"}});
    // An empty string stands for a date left unset, which the lambda below turns into a default
    // TDateTime.
    struct Caso {
        const char *vendaDe, *vendaAte, *viagemDe, *viagemAte;
        const char* indice;
        const char* bilhetes;
    };
    // With both periods whole the sale index wins, yet both conditions still apply, which leaves
    // ticket 1 alone. In the last case half a sale period earns no hint, but its start still
    // filters: tickets 2 and 4, sold in October, drop out.
    for (const Caso& c : {Caso{"2026-11-01", "2026-11-30", "", "", " FORCE INDEX (Venda)", "1,3"},
                          Caso{"", "", "2026-11-01", "2026-11-30", " FORCE INDEX (Viagem)", "1,2,4"},
                          Caso{"2026-11-01", "2026-11-30", "2026-11-01", "2026-11-30", " FORCE INDEX (Venda)", "1"},
                          Caso{"2026-11-01", "", "", "", "", "1,3"}}) {
        TParametrosPassagemMarcada p;
        const auto data = [](const char* t) {
            return *t ? TDateTime::fromQDate(QDate::fromString(QLatin1String(t), Qt::ISODate)) : TDateTime();
        };
        p.Principal.DataVendaInicial = data(c.vendaDe);
        p.Principal.DataVendaFinal = data(c.vendaAte);
        p.Principal.DataViagemInicial = data(c.viagemDe);
        p.Principal.DataViagemFinal = data(c.viagemAte);
        // The hint is compared with its leading space, since it is text to be joined into a
        // statement.
        EXPECT_EQ(IndicePassagemMarcada(p), QLatin1String(c.indice)) << c.vendaDe << c.viagemDe;
        // Running the statement matters as much as comparing the hint: the server rejects a FORCE
        // INDEX that names a key the table lacks.
        EXPECT_EQ(Selecionados(p), QLatin1String(c.bilhetes)) << c.vendaDe << c.viagemDe;
    }
    // Neither period whole: refused before any statement.
    TParametrosPassagemMarcada p;
    p.Principal.DataVendaInicial = TDateTime::fromQDate(QDate(2026, 11, 1));
    // The last case above shows that the filter itself accepts a lone start date. Refusing it is
    // this check's work, so a caller has to run the check before building a statement.
    EXPECT_EQ(VerificarPeriodosRel(p.Principal), TPeriodosRel::Insuficientes);
    // The sale range reads the ticket table through its sale-date key.
    SqlBinds b;
    const QString sql = QStringLiteral("EXPLAIN SELECT P.Id ") + JuntasPassagemMarcada(Venda())
                        + QStringLiteral(" WHERE ") + FiltroPassagem(Venda(), b);
    auto q = KyOpenQuery(kyforms::DmDeTeste().Connection, sql, b);
    bool venda = false;
    // EXPLAIN returns a row for each table read. Only the row of alias P counts, and the flag
    // keeps its value once the Venda key has been seen there, whatever the rows of the joined
    // tables say.
    for (q->First(); !q->Eof(); q->Next())
        venda = venda
                || (q->FieldByName("table").AsString() == QLatin1String("P")
                    && q->FieldByName("key").AsString() == QLatin1String("Venda"));
    EXPECT_TRUE(venda);
}

TEST_F(Filtro, CondicoesFixasEValores)
{
    // Each ticket after the first departs from the defaults in one or two fields. Tickets 3 and 4
    // are a pair: a VOUCHER is dropped with situation C and kept with S, while ticket 2 shows that
    // C alone is no reason to drop.
    marcadas::Bilhetes({TBilhete{.Bilhete = "1"}, TBilhete{.Bilhete = "2", .Situacao = "C"},
                        TBilhete{.Bilhete = "3", .Situacao = "C", .Modelo = "VOUCHER"},
                        TBilhete{.Bilhete = "4", .Situacao = "S", .Modelo = "VOUCHER"},
                        TBilhete{.Bilhete = "5", .Modelo = "CORTESIA"}, TBilhete{.Bilhete = "6", .Tipo = "04"},
                        TBilhete{.Bilhete = "7", .Poltrona = ""}, TBilhete{.Bilhete = "8", .Situacao = "X"},
                        TBilhete{.Bilhete = "9", .Emitente = "9999"}, TBilhete{.Bilhete = "10", .Modelo = "66"}});
    EXPECT_EQ(Selecionados(Venda()), QStringLiteral("1,2,4,10"));
    // A typed code reaches the statement as a value: a quote in it finds nothing.
    TParametrosPassagemMarcada p = Venda();
    // Pasted into the statement, this code would close its literal and add a condition true of all
    // tickets. Bound as a value, it is just a line code that matches nothing.
    p.Principal.Linha_Codigo = QStringLiteral("00100' OR '1' = '1");
    EXPECT_EQ(Selecionados(p), QString());
    // The plain code brings the same four tickets back, which shows that the empty result came
    // from the quote and not from a condition that never matches.
    p.Principal.Linha_Codigo = QStringLiteral("00100");
    EXPECT_EQ(Selecionados(p), QStringLiteral("1,2,4,10"));
    p.Operador = QStringLiteral("000003");
    // The list of RMD types gets a quote as well, since its items take another route into the
    // statement than a single code does. The line code 00100 is still set, so the conditions add
    // up.
    p.TiposRmd = {QStringLiteral("X'1")};
    EXPECT_EQ(Selecionados(p), QString());
}

TEST_F(Filtro, ListasEIdoso)
{
    // Tickets 1 and 3 keep the default stretch from 0001 to 0002, ticket 2 runs from 0003 to 0004,
    // and ticket 4 from 0004 to 0001. The place cases below are told apart by these stretches.
    marcadas::Bilhetes({TBilhete{.Bilhete = "1"},
                        TBilhete{.Bilhete = "2", .Emitente = "0003", .Embarque = "0003", .Desembarque = "0004"},
                        TBilhete{.Bilhete = "3", .Emitente = "0002", .TipoExtra = "'5'", .Rmd = "'A1'"},
                        TBilhete{.Bilhete = "4", .Embarque = "0004", .Desembarque = "0001"}});
    struct Caso {
        const char* nome;
        // The adjustment changes a fresh set of parameters in place, so a case states only the
        // field it tests.
        std::function<void(TParametrosPassagemMarcada&)> ajuste;
        const char* bilhetes;
    };
    // The lists hold numeric ids while the tickets carry codes: agencies 3 and 2 find issuers 0003
    // and 0002. The two elderly kinds split the tickets between them: kind 2 takes ticket 3, the
    // one with extra type 5, and kind 1 takes the rest.
    const std::vector<Caso> casos = {
        {"agências",
         [](auto& p) {
             p.Agencias = {3, 2};
         },
         "2,3"},
        {"tipos de RMD", [](auto& p) { p.TiposRmd = {QStringLiteral("A1")}; }, "3"},
        {"região de desembarque", [](auto& p) { p.RegiaoDesembarque = {2}; }, "2"},
        {"região de embarque", [](auto& p) { p.RegiaoEmbarque = {1}; }, "1,2,3"},
        {"só UF de embarque", [](auto& p) { p.Principal.UFEmbarque = {3}; }, "4"},
        {"localidades", [](auto& p) { p.LocalidadeEmbarque = {1}, p.LocalidadeDesembarque = {2}; }, "1,3"},
        {"seccionamentos",
         [](auto& p) {
             p.SeccEmbarque = {3, 4};
         },
         "2,4"},
        {"grupo de linhas", [](auto& p) { p.Linhas = {2}; }, ""},
        {"idoso melhor idade", [](auto& p) { p.TipoIdoso = 2; }, "3"},
        {"idoso parcial", [](auto& p) { p.TipoIdoso = 1; }, "1,2,4"},
        {"tipo da linha estadual", [](auto& p) { p.Principal.Linha_Tipo = QStringLiteral("Estadual"); }, ""},
        {"sentido da viagem", [](auto& p) { p.Principal.Viagem_Sentido = QStringLiteral("Norte"); }, "1,2,3,4"},
        {"sentido do horário", [](auto& p) { p.Principal.Horario_Sentido = QStringLiteral("Volta"); }, ""},
    };
    for (const Caso& c : casos) {
        // The parameters are built anew for every case, otherwise a list set by one case would go
        // on restricting the next.
        TParametrosPassagemMarcada p = Venda();
        c.ajuste(p);
        EXPECT_EQ(Selecionados(p), QLatin1String(c.bilhetes)) << c.nome;
    }
}

TEST_F(Filtro, PoderConcedenteEfetivo)
{
    // 1: interstate, the line's authority 5; 2: PONTA GROSSA to CURITIBA within PR, run by the
    // state line 00200 of authority 6; 3: the same stretch backwards; 4: within PR with no itinerary.
    marcadas::Bilhetes({TBilhete{.Bilhete = "1"}, TBilhete{.Bilhete = "2", .Embarque = "0003", .Desembarque = "0001"},
                        TBilhete{.Bilhete = "3", .Embarque = "0001", .Desembarque = "0003"},
                        TBilhete{.Bilhete = "4", .Embarque = "0001", .Desembarque = "0001"}});
    TParametrosPassagemMarcada p = Venda();
    p.Principal.PoderConcedente_Id = 6;
    EXPECT_EQ(Selecionados(p), QStringLiteral("2,3"));
    p.Principal.PoderConcedente_Id = 5;
    // Tickets 1 and 4 have no state line and fall back to the authority of their own line. No
    // ticket appears under both authorities.
    EXPECT_EQ(Selecionados(p), QStringLiteral("1,4"));
    SqlBinds b;
    // GROUP_CONCAT skips NULL, so the dash keeps a place for each ticket without a state line.
    // Without it the four positions could not be matched to the four tickets.
    EXPECT_EQ(KyScalar(kyforms::DmDeTeste().Connection,
                       QStringLiteral("SELECT GROUP_CONCAT(IFNULL(") + LinhaEstadualPassagem()
                           + QStringLiteral(", '-') ORDER BY P.Id) ") + JuntasPassagemMarcada(Venda())
                           + QStringLiteral(" WHERE ") + FiltroPassagem(Venda(), b),
                       b)
                  .toString(),
              QStringLiteral("-,00200 - PONTA GROSSA X CURITIBA,00200 - PONTA GROSSA X CURITIBA,-"));
}

} // namespace
} // namespace marcadasFiltro
