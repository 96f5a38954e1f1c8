// The ticket sales statement on the real statement query: one ticket per situation and kind of
// sale with its row and values, each value box on and off; the tickets the query leaves out;
// mode A with a listed agency without sales; the day break across two months; version 1's rows.

#include "DemoVendaPas.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The part of a statement row the tests compare: tickets by class and two amounts. The amounts are
// kept as text, so 110 is compared exactly. A default object has empty amounts, not "0", so a row
// of zeros has to be spelled out.
struct TLinhaEsperada {
    int MunQtd = 0, EstQtd = 0, FedQtd = 0;
    QString TotValor, TotGeral;
    bool operator==(const TLinhaEsperada&) const = default;
};
// Lets gtest print a mismatch legibly, for example 1/0/0 110 116.
std::ostream& operator<<(std::ostream& os, const TLinhaEsperada& l)
{
    return os << l.MunQtd << "/" << l.EstQtd << "/" << l.FedQtd << " " << l.TotValor.toStdString() << " "
              << l.TotGeral.toStdString();
}

// A ticket of the fixture: sold at 0010 on 02/11/2026 from Curitiba to Curitiba's other stop,
// 100 + 2 insurance + 5 toll + 3 boarding fee, through a confirmed sale.
struct TBilhete {
    // Situation of the ticket. The cases use N for a plain one, E for an issued voucher, S for a
    // replaced one, D for refunded and C for cancelled.
    const char* SitBilh = "N";
    // Kind of ticket: 02 is requisitioned, 15 an ALP and 27 insurance, while 05 is not counted as
    // a sale.
    const char* TipoBilh = "01";
    // The cases use 0007 for a collector and 0030 for ECF.
    const char* CodOAg = "0001";
    // Code of the selling agency, written to both agency columns of the ticket; 9999 is the
    // Internet agency of the fixture.
    const char* CodAgExt = "0010";
    const char* Embarque = "1001";
    // The two stops decide the class. From 1001, stop 1002 is in the same city (municipal), 1003
    // in another city of the state (state) and 1004 in another state (interstate); 1005 is in
    // Venezuela.
    const char* Desembarque = "1002";
    const char* Modelo = "VOUCHER";
    const char* Venda = "2026-11-02";
    // Goes to the sale and not to the ticket: "Cobrador" makes it a collector's sale even when
    // CodOAg is the ordinary 0001.
    const char* TipoVenda = "Normal";
    // A zero amount writes no row at all in its table, so the plain ticket also covers the case
    // where the query finds nothing to join.
    double Intermediacao = 0, TaxaServico = 0, Desconto = 0, Devolvido = 0;
    bool VendaConfirmada = true;
};

// Fixture for the statement, its listing and its summary. Inserir writes tickets, Rodar takes them
// through the query, the classification and the output rows, and PorTipo lets a test look a row up
// by its label.
class DemoVendaPasTeste : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    // Tests also call this by hand to start over within one test. It empties the database but
    // leaves FUltimo and FAgencia alone, so ticket ids keep rising after such a call.
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // The stops 1001 to 1005 are rows of the same table as the agencies, told apart by Tipo.
        // Agency 0012 never gets a ticket from the statement tests, so its row must come from the
        // list of agencies. The country ids 1 and 2 are the ones Parametros passes on.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR'), (2, 'VENEZUELA', 'VE')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'PARANÁ', 1), (2, 'SC', 'SANTA CATARINA', 1),"
            " (3, 'BO', 'BOLÍVAR', 2)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'CURITIBA', 1), (2, 'PONTA GROSSA', 1),"
            " (3, 'JOINVILLE', 2), (4, 'CIUDAD BOLIVAR', 3)",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (10, '0010', 'Rodoviária de Curitiba', 'Agência', 1), (11, '0011', 'Ponta Grossa', 'Agência', 2),"
            " (12, '0012', 'Sem vendas', 'Agência', 3), (99, '9999', 'Internet', 'Agência', 1),"
            " (1001, '1001', 'CURITIBA', 'Parada', 1), (1002, '1002', 'CURITIBA BAIRRO', 'Parada', 1),"
            " (1003, '1003', 'PONTA GROSSA', 'Parada', 2), (1004, '1004', 'JOINVILLE', 'Parada', 3),"
            " (1005, '1005', 'CIUDAD BOLIVAR', 'Parada', 4)",
        });
    }

    // Writes one ticket with its sale and, where asked, its fees, discount and refund, and returns
    // the ticket's id. The base value is 100 + 2 + 5 + 3 = 110. Devolvido does not change the
    // situation: a refunded ticket needs SitBilh "D" as well.
    int Inserir(const TBilhete& b)
    {
        // One number serves as id of the sale, the ticket and the refund, and as the ticket's
        // printed number. Tests rely on this when they use a ticket's id as its sale's id.
        const int id = ++FUltimo;
        KyExecSQL(DM->Connection, QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (:Id, :Tipo, :C)"),
                  {{"Id", id}, {"Tipo", QString::fromUtf8(b.TipoVenda)}, {"C", b.VendaConfirmada ? 1 : 0}});
        // The single value bound to :Id fills both columns, which works because sale and ticket
        // share their number.
        KyExecSQL(DM->Connection, QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (:Id, :Id)"),
                  {{"Id", id}});
        // Boarding and alighting stops are also written as origin and destination, so the class
        // comes out the same whichever pair is read.
        KyExecSQL(DM->Connection,
                  QStringLiteral(
                      "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, Agencia, "
                      "CodEmb, Desemb, CodOrig, CodDes, Venda, TipoBilh, SitBilh, CodOAg, Tarifa, Seguro, Pedagio, "
                      "TaxaEmb, Balsa, ExcBag) VALUES (:Id, '00001', '00001', :Modelo, '1', :Bilhete, :AgExt, :AgExt, "
                      ":Emb, :Des, :Emb, :Des, :Venda, :Tipo, :Sit, :OAg, 100, 2, 5, 3, 0, 0)"),
                  {{"Id", id},
                   {"Modelo", QString::fromUtf8(b.Modelo)},
                   {"Bilhete", QString::number(id)},
                   {"AgExt", QString::fromUtf8(b.CodAgExt)},
                   {"Emb", QString::fromUtf8(b.Embarque)},
                   {"Des", QString::fromUtf8(b.Desembarque)},
                   {"Venda", QString::fromUtf8(b.Venda)},
                   {"Tipo", QString::fromUtf8(b.TipoBilh)},
                   {"Sit", QString::fromUtf8(b.SitBilh)},
                   {"OAg", QString::fromUtf8(b.CodOAg)}});
        // Both fees share one row, so either of them being set writes the other too, as 0.
        if (b.Intermediacao > 0 || b.TaxaServico > 0)
            KyExecSQL(DM->Connection,
                      QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, "
                                     "TaxaServicoValor) VALUES (:Id, :I, :T)"),
                      {{"Id", id}, {"I", b.Intermediacao}, {"T", b.TaxaServico}});
        // The discount is tied to the ticket by company, model, series and number, not by its id;
        // these must match the values written to the ticket above.
        if (b.Desconto > 0)
            KyExecSQL(
                DM->Connection,
                QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, "
                               "Tipo, ValorDesconto) VALUES (1, '00001', :Modelo, '1', :Bilhete, 'Autorizado', :V)"),
                {{"Modelo", QString::fromUtf8(b.Modelo)}, {"Bilhete", QString::number(id)}, {"V", b.Desconto}});
        // The refund is a header with the amount given back plus an item naming the ticket. The
        // cash-back part stays at 0.
        if (b.Devolvido > 0) {
            KyExecSQL(DM->Connection,
                      QStringLiteral("INSERT INTO DevolucaoPassagem (Id, ValorRestituirViaAgencia, ValorCashBack) "
                                     "VALUES (:Id, :V, 0)"),
                      {{"Id", id}, {"V", b.Devolvido}});
            KyExecSQL(DM->Connection,
                      QStringLiteral("INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id) "
                                     "VALUES (:Id, :Id)"),
                      {{"Id", id}});
        }
        return id;
    }

    // Common starting point: November 2026, the two countries of the fixture and intermediation
    // shown. The remaining options keep the struct's own defaults, which the cases then switch one
    // by one.
    static TParametrosDemoVenda Parametros()
    {
        TParametrosDemoVenda p;
        p.DataInicial = TDateTime::fromDate(2026, 11, 1);
        p.DataFinal = TDateTime::fromDate(2026, 11, 30);
        p.CodigoPaisBrasil = 1;
        p.CodigoPaisVenezuela = 2;
        p.MostrarIntermediacao = true;
        return p;
    }

    // The statement's rows in their order, by label.
    std::vector<std::pair<QString, TLinhaEsperada>> Rodar(const TParametrosDemoVenda& p,
                                                          const std::vector<TAgenciaDemo>& agencias = {})
    {
        TKyClientDataSet cds;
        // The columns depend on the version and must exist before Gravar writes its rows.
        CriarCamposDemoVenda(cds, p.Versao, {.MostrarValores = true, .Intermediacao = true});
        TDemoVendaPas demo(p);
        const TConsultaDemoVenda c = ConsultaDemoVendaPas(p);
        auto q = KyOpenQuery(DM->ConnectionLeitura, c.Sql, c.Binds);
        // Classificar only gathers the tickets; the rows come out of Gravar once the query is
        // exhausted. That is why a period without tickets still yields category rows and a TOTAL.
        for (q->First(); !q->Eof(); q->Next())
            demo.Classificar(LinhaPassagem(*q));
        demo.Gravar(cds, agencias);
        // A vector and not a map, because the order of the rows is itself under test.
        std::vector<std::pair<QString, TLinhaEsperada>> r;
        for (cds.First(); !cds.Eof(); cds.Next()) {
            r.push_back({cds.FieldByName("Tipo").AsString(),
                         {cds.FieldByName("MunQtd").AsInteger(), cds.FieldByName("EstQtd").AsInteger(),
                          cds.FieldByName("FedQtd").AsInteger(), cds.FieldByName("TotValor").AsCurrency().toString(),
                          cds.FieldByName("TotGeral").AsCurrency().toString()}});
            // Kept beside the result for the test of the agency without sales. Entries of earlier
            // runs stay, as the map is never cleared.
            FAgencia[cds.FieldByName("Tipo").AsString()] = cds.FieldByName("Agencia_Id").AsInteger();
        }
        return r;
    }
    // Gives up the order for lookup by label. Should a label come twice, only one of its rows is
    // kept.
    static std::map<QString, TLinhaEsperada> PorTipo(const std::vector<std::pair<QString, TLinhaEsperada>>& r)
    {
        return {r.begin(), r.end()};
    }

    int FUltimo = 0;
    std::map<QString, int> FAgencia;
};

// Runs one ticket per case through the whole statement and checks two rows: the one the ticket
// belongs to and TOTAL. The two differ where a row is shown without being added up, as for a
// cancelled ticket.
TEST_F(DemoVendaPasTeste, EachTicketInItsRowWithItsValue)
{
    using P = TParametrosDemoVenda;
    struct Caso {
        const char* nome;
        TBilhete bilhete;
        // Applied to fresh parameters, so a case changes only the options it names.
        std::function<void(P&)> opcoes;
        // Its row (besides TOTAL) and TOTAL; an empty label: no row of its own.
        const char* linha;
        // Not looked at when the label is empty.
        TLinhaEsperada valores;
        TLinhaEsperada total;
    };
    const TLinhaEsperada zero{0, 0, 0, "0", "0"};
    // Builds a row with one ticket: the class 0, 1 or 2 puts the 1 under municipal, state or
    // interstate. Without geral both amounts are the same; um(0, "110", "116") is a municipal
    // ticket whose general total carries 6 of intermediation.
    const auto um = [](int classe, const char* valor, const char* geral = nullptr) {
        TLinhaEsperada l{classe == 0, classe == 1, classe == 2, QString::fromLatin1(valor),
                         QString::fromLatin1(geral ? geral : valor)};
        return l;
    };
    const auto nada = [](P&) {};
    // The amounts start from 110. With fee and discount, 110 + 4 - 10 = 104; without the boarding
    // fee 107, without the toll 105; refunded, 110 - 80 = 30. Intermediation of 6 leaves the value
    // at 110 and brings the general total to 116. Cancelled tickets and international ones shown
    // apart have a row of 110 but add nothing to TOTAL.
    for (const Caso& c : std::initializer_list<Caso>{
             {"municipal", {}, nada, "VOUCHER NÃO EMITIDOS", um(0, "110"), um(0, "110")},
             {"state", {.Desembarque = "1003"}, nada, "VOUCHER NÃO EMITIDOS", um(1, "110"), um(1, "110")},
             {"interstate", {.Desembarque = "1004"}, nada, "VOUCHER NÃO EMITIDOS", um(2, "110"), um(2, "110")},
             // The value boxes, each off in turn (service fee 4, discount 10).
             {"all values",
              {.TaxaServico = 4, .Desconto = 10},
              nada,
              "VOUCHER NÃO EMITIDOS",
              um(0, "104"),
              um(0, "104")},
             {"no boarding fee",
              {},
              [](P& p) { p.ConsiderarTaxaEmbarque = false; },
              "VOUCHER NÃO EMITIDOS",
              um(0, "107"),
              um(0, "107")},
             {"no toll",
              {},
              [](P& p) { p.ConsiderarPedagio = false; },
              "VOUCHER NÃO EMITIDOS",
              um(0, "105"),
              um(0, "105")},
             {"no service fee",
              {.TaxaServico = 4},
              [](P& p) { p.ConsiderarTaxaServico = false; },
              "VOUCHER NÃO EMITIDOS",
              um(0, "110"),
              um(0, "110")},
             {"discount kept",
              {.Desconto = 10},
              [](P& p) { p.ConsiderarDescontos = false; },
              "VOUCHER NÃO EMITIDOS",
              um(0, "110"),
              um(0, "110")},
             // Refunded: what was not given back; apart as the refund penalty; not at all.
             {"refund counted",
              {.SitBilh = "D", .Devolvido = 80},
              nada,
              "VOUCHER NÃO EMITIDOS",
              um(0, "30"),
              um(0, "30")},
             {"refund penalty",
              {.SitBilh = "D", .Devolvido = 80},
              [](P& p) { p.TotalizarDevolvidas = true; },
              "MULTA DE DEVOLUÇÃO",
              um(0, "30"),
              um(0, "30")},
             {"refund left out",
              {.SitBilh = "D", .Devolvido = 80},
              [](P& p) { p.ConsiderarDevolucoes = false; },
              "",
              zero,
              zero},
             {"cancelled", {.SitBilh = "C"}, nada, "CANCELADAS", um(0, "110"), zero},
             {"replaced voucher", {.SitBilh = "S"}, nada, "VOUCHER SUBSTITUIDOS", um(0, "110"), um(0, "110")},
             {"issued voucher", {.SitBilh = "E"}, nada, "VOUCHER EMITIDOS", um(0, "110"), um(0, "110")},
             // Mode B sends an issued voucher through the categories; mode A does not.
             {"issued by a collector, mode B",
              {.SitBilh = "E", .CodOAg = "0007"},
              [](P& p) { p.TotalizarCobrador = true; },
              "COBRADOR",
              um(0, "110"),
              um(0, "110")},
             {"issued by a collector, mode A",
              {.SitBilh = "E", .CodOAg = "0007"},
              [](P& p) { p.TotalizarCobrador = p.TotalizarPorAgencia = true; },
              "VOUCHER EMITIDOS",
              um(0, "110"),
              um(0, "110")},
             {"collector",
              {.CodOAg = "0007"},
              [](P& p) { p.TotalizarCobrador = true; },
              "COBRADOR",
              um(0, "110"),
              um(0, "110")},
             {"collector's sale",
              {.TipoVenda = "Cobrador"},
              [](P& p) { p.TotalizarCobrador = true; },
              "COBRADOR",
              um(0, "110"),
              um(0, "110")},
             {"collector not apart", {.CodOAg = "0007"}, nada, "VOUCHER NÃO EMITIDOS", um(0, "110"), um(0, "110")},
             {"ECF", {.CodOAg = "0030"}, [](P& p) { p.TotalizarECF = true; }, "ECF", um(0, "110"), um(0, "110")},
             {"requisitioned",
              {.TipoBilh = "02"},
              [](P& p) { p.TotalizarRequisitada = true; },
              "REQUISITADA",
              um(0, "110"),
              um(0, "110")},
             {"ALP", {.TipoBilh = "15"}, [](P& p) { p.TotalizarALPs = true; }, "ALP", um(0, "110"), um(0, "110")},
             {"international",
              {.Embarque = "1005", .Desembarque = "1001"},
              [](P& p) { p.TotalizarInternacional = true; },
              "INTERNACIONAL",
              um(2, "110"),
              zero},
             {"international not apart",
              {.Embarque = "1005", .Desembarque = "1001"},
              nada,
              "VOUCHER NÃO EMITIDOS",
              um(2, "110"),
              um(2, "110")},
             // Intermediation: its own row without adding it twice; the TOTAL's "Total" adds it once.
             {"intermediation at the site",
              {.CodAgExt = "9999", .Intermediacao = 6},
              nada,
              "INTERMEDIAÇÃO / SITE",
              um(0, "6"),
              um(0, "110", "116")},
             {"intermediation at an agency",
              {.Intermediacao = 6},
              nada,
              "INTERMEDIAÇÃO / AGÊNCIA",
              um(0, "6"),
              um(0, "110", "116")},
             {"insurance", {.TipoBilh = "27"}, nada, "SEGURO FACULTATIVO", um(0, "110"), um(0, "110")},
         }) {
        // The cases share one test, so the previous case's ticket has to be cleared away or it
        // would be counted again in this one.
        SetUp();
        Inserir(c.bilhete);
        P p = Parametros();
        c.opcoes(p);
        const auto linhas = PorTipo(Rodar(p));
        // TOTAL must be there even when nothing was counted, as with the refund left out.
        ASSERT_TRUE(linhas.count(QStringLiteral("TOTAL"))) << c.nome;
        EXPECT_EQ(linhas.at(QStringLiteral("TOTAL")), c.total) << c.nome;
        // An empty label leaves only the check of TOTAL.
        if (*c.linha) {
            ASSERT_TRUE(linhas.count(QString::fromUtf8(c.linha))) << c.nome;
            EXPECT_EQ(linhas.at(QString::fromUtf8(c.linha)), c.valores) << c.nome;
        }
    }
}

// Mixes tickets that count with tickets that must not, all at agency 0010, and then narrows the
// same set by codes, agencies and agents.
TEST_F(DemoVendaPasTeste, QueryLeavesOutWhatIsNotSold)
{
    Inserir({});                         // counted
    Inserir({.Modelo = "BPE"});          // not a voucher model
    Inserir({.VendaConfirmada = false}); // the sale not confirmed
    // The sale remains marked as confirmed; only the cancellation row added next takes it out.
    const int cancelada = Inserir({});   // the sale cancelled
    KyExecSQL(DM->Connection, QStringLiteral("INSERT INTO VendaCancelamento (Venda_Id) VALUES (:Id)"),
              {{"Id", cancelada}});
    const int principal = Inserir({.SitBilh = "S"});
    const int vinculada = Inserir({}); // issued for a replaced ticket: only the replaced one counts
    // The direction matters: the replaced ticket is the principal and the new one the linked.
    // Turned round, the wrong one of the two would be left out.
    KyExecSQL(DM->Connection,
              QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo) "
                             "VALUES (:P, :V, 3)"),
              {{"P", principal}, {"V", vinculada}});
    // One day after the end of the period, 30/11.
    Inserir({.Venda = "2026-12-01"});               // outside the period
    Inserir({.TipoBilh = "05"});                    // not a sale type
    // The ticket's own situation stays N. The cancellation is recorded through the two insurance
    // tables filled below, and the query has to find it there.
    const int seguro = Inserir({.TipoBilh = "27"}); // insurance cancelled: "C" for the statement
    KyExecSQL(DM->Connection, QStringLiteral("INSERT INTO SeguroViagemPassagem (Id, Passagem_Id) VALUES (1, :Id)"),
              {{"Id", seguro}});
    KyExecSQL(DM->Connection,
              QStringLiteral("INSERT INTO SeguroViagemPassagemCancelamento (SeguroViagemPassagem_Id, DataHoraRegistro) "
                             "VALUES (1, '2026-11-03 10:00:00')"));
    // Of the ten tickets three remain: the plain one, the replaced one and the cancelled
    // insurance. Lookup with at() throws on a missing label, so the last expectation also proves
    // that the insurance row exists with a zero.
    auto linhas = PorTipo(Rodar(Parametros()));
    EXPECT_EQ(linhas.at(QStringLiteral("VOUCHER NÃO EMITIDOS")).MunQtd, 1);
    EXPECT_EQ(linhas.at(QStringLiteral("VOUCHER SUBSTITUIDOS")).MunQtd, 1);
    EXPECT_EQ(linhas.at(QStringLiteral("CANCELADAS")).MunQtd, 1) << "the cancelled insurance";
    EXPECT_EQ(linhas.at(QStringLiteral("SEGURO FACULTATIVO")).MunQtd, 0);

    // Typed codes are bound: a quote or a backslash finds nothing and raises nothing.
    for (const char* codigo : {"00'01", "0\\", "0010' OR '1'='1"}) {
        // The hostile text goes into the agency and the company filter at once, on fresh
        // parameters.
        TParametrosDemoVenda p = Parametros();
        p.Agencia_Codigo = QString::fromUtf8(codigo);
        p.Empresa_Codigo = QString::fromUtf8(codigo);
        linhas = PorTipo(Rodar(p));
        EXPECT_EQ(linhas.at(QStringLiteral("TOTAL")).MunQtd, 0) << codigo;
    }
    // The agency and the agent filters.
    TParametrosDemoVenda p = Parametros();
    // The list takes agency ids, not codes. The tickets are all at id 10, so 11 alone finds none.
    p.Agencias = {11};
    EXPECT_EQ(PorTipo(Rodar(p)).at(QStringLiteral("TOTAL")).MunQtd, 0);
    p.Agencias = {10, 11};
    // The plain ticket and the replaced one; the cancelled insurance has its row but is not part
    // of TOTAL.
    EXPECT_EQ(PorTipo(Rodar(p)).at(QStringLiteral("TOTAL")).MunQtd, 2);
    // The agencies stay selected, so the drop from 2 to 0 is due to the agent alone.
    p.Agentes = {QStringLiteral("000123")};
    EXPECT_EQ(PorTipo(Rodar(p)).at(QStringLiteral("TOTAL")).MunQtd, 0);
}

// Three parts on the same fixture: rows per agency, rows per day, and a period without tickets.
TEST_F(DemoVendaPasTeste, ModeAAgenciesWithoutSalesAndDayBreaks)
{
    Inserir({});
    Inserir({.CodAgExt = "0011", .Desembarque = "1004"});
    Inserir({.CodAgExt = "0011", .Intermediacao = 6});
    TParametrosDemoVenda p = Parametros();
    // This option is what the tests call mode A; without it the statement is in mode B.
    p.TotalizarPorAgencia = true;
    // These ids filter the query. The same agencies are handed to Rodar with code and name,
    // because 12 has no ticket from which its row could be made.
    p.Agencias = {10, 11, 12};
    const auto linhas =
        Rodar(p, {{10, "0010", "Rodoviária de Curitiba"}, {11, "0011", "Ponta Grossa"}, {12, "0012", "Sem vendas"}});
    // Guards the indexing of the first rows below.
    ASSERT_GE(linhas.size(), 4u);
    // Agency rows first (upper-cased in a to z only), the one without sales with zeros.
    EXPECT_EQ(linhas[0].first, QStringLiteral("0010 - RODOVIáRIA DE CURITIBA"));
    EXPECT_EQ(linhas[0].second, (TLinhaEsperada{1, 0, 0, "110", "110"}));
    EXPECT_EQ(linhas[1].first, QStringLiteral("0011 - PONTA GROSSA"));
    // Two tickets at 0011, one interstate and one municipal: 110 + 110 = 220, and 226 with the
    // intermediation of 6.
    EXPECT_EQ(linhas[1].second, (TLinhaEsperada{1, 0, 1, "220", "226"}));
    EXPECT_EQ(linhas[2].first, QStringLiteral("0012 - SEM VENDAS"));
    EXPECT_EQ(linhas[2].second, (TLinhaEsperada{0, 0, 0, "0", "0"}));
    // The row without sales still carries its agency's id, which the colouring below receives
    // together with the label and the value.
    EXPECT_EQ(FAgencia[QStringLiteral("0012 - SEM VENDAS")], 12);
    // An agency row with nothing sold is shown in red, one with 110 is not.
    EXPECT_TRUE(CorLinhaDemoVenda(TVersaoDemoVenda::V2, linhas[2].first, 12, Currency()).Vermelho);
    EXPECT_FALSE(CorLinhaDemoVenda(TVersaoDemoVenda::V2, linhas[0].first, 10, Currency(110)).Vermelho);
    const auto porTipo = PorTipo(linhas);
    // 110 + 220 = 330 and 110 + 226 = 336.
    EXPECT_EQ(porTipo.at(QStringLiteral("TOTAL")), (TLinhaEsperada{2, 0, 1, "330", "336"}))
        << "intermediation once in the TOTAL";
    EXPECT_FALSE(porTipo.count(QStringLiteral("VOUCHER NÃO EMITIDOS"))) << "mode B only";
    QStringList rotulos;
    for (const auto& [tipo, l] : linhas)
        rotulos << tipo;
    // Position 3 is the first row after the three agencies. The categories follow in a fixed
    // order, some of them after TOTAL, and they appear although no ticket fell into them.
    EXPECT_EQ(rotulos.mid(3), (QStringList{"VOUCHER EMITIDOS", "VOUCHER SUBSTITUIDOS", "TOTAL", "PASSAGEM SUBSTITUIDAS",
                                           "CANCELADAS", "INTERMEDIAÇÃO / SITE", "INTERMEDIAÇÃO / AGÊNCIA", "PARCEIROS",
                                           "PAGAMENTO POR LINK", "APLICATIVO", "SEGURO FACULTATIVO"}));

    // Per day across two months: the rows in the order of their labels, day first.
    SetUp();
    Inserir({.Venda = "2026-11-02"});
    Inserir({.Venda = "2026-12-01"});
    Inserir({.Venda = "2026-12-01"});
    // Starting from new parameters also drops mode A and the agency filter of the first part.
    p = Parametros();
    p.PorDia = true;
    // The common period ends on 30/11 and would lose the two December tickets.
    p.DataFinal = TDateTime::fromDate(2026, 12, 31);
    const auto dias = Rodar(p);
    ASSERT_GE(dias.size(), 2u);
    // The labels sort as text, so 01/12 comes before 02/11 although it is the later day. Its two
    // tickets share one row.
    EXPECT_EQ(dias[0].first, QStringLiteral("01/12/2026 - TER"));
    EXPECT_EQ(dias[0].second.MunQtd, 2);
    EXPECT_EQ(dias[1].first, QStringLiteral("02/11/2026 - SEG"));
    EXPECT_EQ(PorTipo(dias).at(QStringLiteral("TOTAL")).MunQtd, 3);

    // No ticket in the period: no day row, the category rows and TOTAL with zeros.
    p.DataInicial = p.DataFinal = TDateTime::fromDate(2026, 10, 1);
    // Still per day: a day without tickets gets no row, unlike a listed agency without sales.
    const auto vazio = Rodar(p);
    ASSERT_FALSE(vazio.empty());
    EXPECT_EQ(vazio.front().first, QStringLiteral("VOUCHER EMITIDOS"));
    EXPECT_EQ(PorTipo(vazio).at(QStringLiteral("TOTAL")), (TLinhaEsperada{0, 0, 0, "0", "0"}));
}

// The listing takes a row's label and number and must return the tickets behind that row. Nine
// tickets, mostly one per category, show which ones a row picks and which it leaves.
TEST_F(DemoVendaPasTeste, ListingSelectsTheTicketsOfItsRow)
{
    // A code with a letter shows that agency codes are not handled as numbers.
    KyExecSQL(DM->Connection, QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES "
                                             "(13, '00A1', 'Londrina', 'Agência', 2)"));
    const int normal = Inserir({.Desconto = 10});
    const int cobrador = Inserir({.CodOAg = "0007"});
    const int requisitada = Inserir({.TipoBilh = "02"});
    const int devolvida = Inserir({.SitBilh = "D", .Devolvido = 80});
    const int cancelada = Inserir({.SitBilh = "C"});
    const int emitida = Inserir({.SitBilh = "E"});
    const int substituida = Inserir({.SitBilh = "S"});
    const int seguro = Inserir({.TipoBilh = "27"});
    const int letra = Inserir({.CodAgExt = "00A1"});
    TParametrosDemoVenda p = Parametros();
    // Shown apart, the collector's and the requisitioned ticket leave TOTAL and get rows of their
    // own.
    p.TotalizarCobrador = p.TotalizarRequisitada = true;
    // Captures p by reference, so changes made to p further down take effect in later calls. The
    // number accompanies the label; the flag asks for the agency's tickets alone.
    const auto listar = [&](const char* tipo, int quebra, bool soAgencia = false) {
        const TConsultaDemoVenda c = ConsultaListagemDemoVenda(p, {QString::fromUtf8(tipo), quebra}, soAgencia);
        auto q = KyOpenQuery(DM->ConnectionLeitura, c.Sql, c.Binds);
        QList<int> ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->FieldByName("Passagem_Id").AsInteger();
        // The order of the listing is not under test. Ids rise in the order of insertion, so the
        // expected lists can follow that order.
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    struct Caso {
        const char* tipo;
        int quebra;
        QList<int> ids;
    };
    // Rows may overlap: the insurance ticket is in its own row, among the vouchers not issued and
    // in TOTAL. TOTAL lists the nine tickets less the collector's, the requisitioned, the
    // cancelled and the replaced one.
    for (const Caso& c : std::initializer_list<Caso>{
             {"COBRADOR", 1, {cobrador}},
             {"REQUISITADA", 2, {requisitada}},
             {"MULTA DE DEVOLUÇÃO", 5, {devolvida}},
             {"CANCELADAS", 11, {cancelada}},
             {"VOUCHER EMITIDOS", 7, {emitida}},
             {"VOUCHER SUBSTITUIDOS", 8, {substituida}},
             {"VOUCHER NÃO EMITIDOS", 6, {normal, cobrador, requisitada, seguro, letra}},
             {"SEGURO FACULTATIVO", 18, {seguro}},
             // What is not totalled apart, the refunded and issued counted with.
             {"TOTAL", 9, {normal, devolvida, emitida, seguro, letra}},
         })
        EXPECT_EQ(listar(c.tipo, c.quebra), c.ids) << c.tipo;

    // An agency row: the agency whose code has a letter, bound as text; a hostile label finds nothing.
    EXPECT_TRUE(PerguntarAgencia(p, {QStringLiteral("00A1 - LONDRINA"), 0}));
    // A category label does not start with an agency code, so there is no agency to ask about.
    EXPECT_FALSE(PerguntarAgencia(p, {QStringLiteral("VOUCHER NÃO EMITIDOS"), 0}));
    EXPECT_EQ(listar("00A1 - LONDRINA", 0, true), QList<int>{letra});
    // The label is cut into a code here too, and that code, quote and backslash included, simply
    // matches no agency.
    EXPECT_EQ(listar("0'1\\ - X", 0, true), QList<int>{});
    // A day label has the same shape as an agency label, text before and after a dash, and must
    // not be taken for one.
    p.PorDia = true;
    EXPECT_FALSE(PerguntarAgencia(p, {QStringLiteral("02/11/2026 - SEG"), 0})) << "a day lists the whole period";

    // The ticket's value: its parts less its discount and what was given back.
    p.PorDia = false;
    const TConsultaDemoVenda c = ConsultaListagemDemoVenda(p, {QStringLiteral("TOTAL"), 9}, false);
    auto q = KyOpenQuery(DM->ConnectionLeitura, c.Sql, c.Binds);
    // Keyed by ticket, since one query returns them all.
    std::map<int, QString> total;
    for (q->First(); !q->Eof(); q->Next())
        total[q->FieldByName("Passagem_Id").AsInteger()] = q->FieldByName("Total").AsCurrency().toString();
    // 110 less the discount of 10.
    EXPECT_EQ(total[normal], QStringLiteral("100"));
    // 110 less the 80 given back; this ticket has no discount.
    EXPECT_EQ(total[devolvida], QStringLiteral("30"));
    // The clause begins with a space, so it can be appended directly to a statement. The row's
    // label is given in lower case here.
    EXPECT_EQ(MontarFiltroHaving(QStringLiteral("parceiros")), QStringLiteral(" HAVING VendaParceiros = 1"));
}

// Checks that the summary by payment method shows what the sale is still worth and not what was
// once paid.
TEST_F(DemoVendaPasTeste, SummaryTakesOffCancelledAndRefunded)
{
    // One sale of three tickets of 110 (one cancelled, one refunded with 80 given back), paid 130
    // in cash and 200 by card through a gateway.
    const int n = Inserir({});
    // Created with a sale of its own at first, like any ticket of the fixture; the update below
    // moves it.
    const int c = Inserir({.SitBilh = "C"});
    const int d = Inserir({.SitBilh = "D", .Devolvido = 80});
    // Hangs the two tickets on the first one's sale. n is usable as the sale's id because Inserir
    // numbers both alike; the sales left behind have no items.
    KyExecSQL(DM->Connection, QStringLiteral("UPDATE VendaItemBPe SET Venda_Id = :V WHERE MVDQA50_Id IN (:C, :D)"),
              {{"V", n}, {"C", c}, {"D", d}});
    // 130 + 200 = 330, the full price of the three tickets before anything is taken off.
    KyExecSQL(DM->Connection,
              QStringLiteral("INSERT INTO VendaPagamento (Id, Venda_Id, Tipo, Valor) VALUES (1, :V, 'Dinheiro', 130), "
                             "(2, :V, 'Cartão de crédito', 200)"),
              {{"V", n}});
    // Only the card payment gets an item row. Cash has none, which is why its gateway comes back
    // empty.
    KyExecSQL(DM->Connection, QStringLiteral("INSERT INTO VendaPagamentoItem (VendaPagamento_Id, QtdParcela, Gateway) "
                                             "VALUES (2, 2, 'paymentcielo')"));
    // A function, so the same query can be run a second time and compared.
    const auto resumo = [&] {
        const TConsultaDemoVenda q = ConsultaResumoDemoVenda(Parametros(), {QStringLiteral("TOTAL"), 9}, false);
        auto r = KyOpenQuery(DM->ConnectionLeitura, q.Sql, q.Binds);
        std::map<QString, Currency> total;
        // The key joins method and gateway, so cash without a gateway ends in a bare slash.
        for (r->First(); !r->Eof(); r->Next())
            total[r->FieldByName("FormaPagamento").AsString() + QLatin1Char('/')
                  + r->FieldByName("Gateway").AsString()] = r->FieldByName("Total").AsCurrency();
        return total;
    };
    const auto primeira = resumo();
    ASSERT_EQ(primeira.size(), 2u);
    ASSERT_TRUE(primeira.count(QStringLiteral("Dinheiro/"))) << "cash without a gateway";
    ASSERT_TRUE(primeira.count(QStringLiteral("Cartão de crédito/Cielo"))) << "the gateway by its name";
    // What stays of the sale: the sold ticket and the refund's penalty (140), split by payment.
    const Currency soma =
        primeira.at(QStringLiteral("Dinheiro/")) + primeira.at(QStringLiteral("Cartão de crédito/Cielo"));
    // 330 paid less 110 cancelled and 80 given back is 140. Spreading it over two payments can
    // leave fractions of a cent, so the sum may be off by up to 0.05.
    EXPECT_LE(std::abs((soma - Currency(140)).toDouble()), 0.05) << soma.toString().toStdString();
    // The deduction reaches the cash part too, instead of being taken wholly from the card.
    EXPECT_LT(primeira.at(QStringLiteral("Dinheiro/")), Currency(130));
    EXPECT_EQ(resumo(), primeira) << "the same on a second run";
}

// A sale without payment rows is named by its voucher: the voucher's card settlements before its
// web transactions, only a confirmed web transaction, then the tele-sale; its value still counted.
TEST_F(DemoVendaPasTeste, SummaryNamesAVoucherPaidSaleByItsCardOrWebTransaction)
{
    // The cash plan that the last case's settlement points to.
    KyExecSQL(DM->Connection, QStringLiteral("INSERT INTO PlanoPagto (Id, Descricao) VALUES (10, 'Dinheiro')"));
    struct Caso {
        // Together with the method this forms the key of the result, so no two cases may share
        // both.
        const char* Agencia;
        // "Televenda" is the tele-sale, which gives the method when nothing better is found.
        const char* AlpTipo;
        int Cartao;      // AcertoTEF.TipoCartao of the voucher's settlement, 0 none
        const char* Web; // AlpTransacaoWEB "situation/type/instalments", empty none
        bool Dinheiro;   // the voucher's cash settlement plan
        const char* Forma;
    };
    // In the first case card settlement and web transaction compete: 3x shows that the settlement
    // won, as the web one has 2. The second is a debit card, named without instalments. The fifth
    // has only a cancelled web transaction, so the tele-sale decides. In the last the cash
    // settlement goes before a confirmed web transaction.
    const Caso casos[] = {
        {"0010", "Internet", 1, "CON/C/2", false, "Cartão de crédito 3x"},
        {"0010", "Internet", 2, "", false, "Cartão de débito"},
        {"0010", "Internet", 0, "CON/C/2", false, "Cartão de crédito 2x"},
        {"0011", "Internet", 0, "CON/D/1", false, "Cartão de débito"},
        {"0011", "Televenda", 0, "CAN/D/1", false, "Cartão de crédito"},
        {"0012", "Internet", 0, "CON/C/4", true, "Dinheiro"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        // n numbers the voucher and the rows that hang from it; the ticket has the id Inserir
        // returns.
        ++n;
        const int id = Inserir({.CodAgExt = c.Agencia});
        // The voucher reaches the ticket in two steps: voucher, its passage, and the ticket issued
        // for that passage. No payment row is written for the sale.
        KyTestDb::instance().exec(QStringList{
            QStringLiteral("INSERT INTO Alp (Id, Tipo, Confirmada) VALUES (%1, '%2', 1)")
                .arg(n)
                .arg(QLatin1String(c.AlpTipo)),
            QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id) VALUES (%1, %1)").arg(n),
            QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, %2)")
                .arg(n)
                .arg(id),
        });
        // Fixed at 3 instalments, a number no web transaction of the table uses, so the name
        // reveals its source.
        if (c.Cartao)
            KyTestDb::instance().exec(QStringList{
                QStringLiteral("INSERT INTO AcertoTEF (Id, TipoCartao, QtdParcela, TipoTransacao) VALUES (%1, %2, 3, "
                               "'Venda')")
                    .arg(n)
                    .arg(c.Cartao),
                QStringLiteral("INSERT INTO AlpAcertoTEF (ALP_Id, AcertoTEF_Id) VALUES (%1, %1)").arg(n),
            });
        // CON/C/2 becomes situation CON, type C and 2 instalments. A filled text needs all three
        // parts, as they are read by position.
        if (*c.Web) {
            const QStringList w = QString::fromLatin1(c.Web).split(QLatin1Char('/'));
            KyExecSQL(DM->Connection,
                      QStringLiteral("INSERT INTO AlpTransacaoWEB (ALP_Id, Situacao, TipoPagamento, Parcelas) VALUES "
                                     "(:A, :S, :T, :P)"),
                      {{"A", n}, {"S", w[0]}, {"T", w[1]}, {"P", w[2].toInt()}});
        }
        // A settlement for the full 110, linked to the voucher and not to the sale.
        if (c.Dinheiro)
            KyTestDb::instance().exec(QStringList{
                QStringLiteral("INSERT INTO PlanoAcerto (Id, PlanoPagto_Id, Valor) VALUES (%1, 10, 110)").arg(n),
                QStringLiteral("INSERT INTO ALPPlanoAcerto (PlanoAcerto_Id, ALP_Id) VALUES (%1, %1)").arg(n),
            });
    }
    const TConsultaDemoVenda q = ConsultaResumoDemoVenda(Parametros(), {QStringLiteral("TOTAL"), 9}, false);
    auto r = KyOpenQuery(DM->ConnectionLeitura, q.Sql, q.Binds);
    // The first four characters of the issuing agency are its code, for example 0010/Cartão de
    // débito.
    std::map<QString, QString> total;
    for (r->First(); !r->Eof(); r->Next())
        total[r->FieldByName("Seccionamento_Emitente").AsString().left(4) + QLatin1Char('/')
              + r->FieldByName("FormaPagamento").AsString()] = r->FieldByName("Total").AsCurrency().toString();
    // One ticket per case, so 110 in each entry. Comparing whole maps also catches a method that
    // should not be there.
    std::map<QString, QString> esperado;
    for (const Caso& c : casos)
        esperado[QString::fromLatin1(c.Agencia) + QLatin1Char('/') + QString::fromUtf8(c.Forma)] =
            QStringLiteral("110");
    EXPECT_EQ(total, esperado);
}

// Runs the same path with version 1, which counts other models, values refunds differently and has
// fewer rows.
TEST_F(DemoVendaPasTeste, VersionOneRowsAndValues)
{
    Inserir({.SitBilh = "D", .Modelo = "BPE", .Venda = "2021-08-10", .Devolvido = 80}); // full value
    Inserir({.SitBilh = "S", .Modelo = "BPE", .Venda = "2021-08-10"});                  // replaced, in the TOTAL
    Inserir({.Modelo = "CORTESIA", .Venda = "2021-08-10"});                             // never counted
    // An issued voucher that also belongs to a collector: it must stay with the issued ones
    // although collectors are shown apart.
    Inserir({.SitBilh = "E", .CodOAg = "0007", .Modelo = "VOUCHER", .Venda = "2021-08-11"});
    TParametrosDemoVenda p = Parametros();
    // Rodar passes the version on to the columns as well as to the query and the classification.
    p.Versao = TVersaoDemoVenda::V1;
    p.TotalizarCobrador = true;
    p.TotalizarOutros = false;
    // The tickets are dated August 2021, outside the common period of November 2026.
    p.DataInicial = TDateTime::fromDate(2021, 8, 1);
    p.DataFinal = TDateTime::fromDate(2021, 9, 7);
    const auto linhas = PorTipo(Rodar(p));
    // This is the refunded ticket, at 110: the 80 given back are not taken off as they are in
    // version 2.
    EXPECT_EQ(linhas.at(QStringLiteral("VOUCHER NÃO EMITIDOS")), (TLinhaEsperada{1, 0, 0, "110", "110"}));
    EXPECT_EQ(linhas.at(QStringLiteral("VOUCHER EMITIDOS")).MunQtd, 1) << "in both modes, not the collector's";
    EXPECT_EQ(linhas.at(QStringLiteral("COBRADOR")).MunQtd, 0);
    // Refunded, replaced and issued make 3 x 110 = 330; the courtesy ticket is missing from it.
    EXPECT_EQ(linhas.at(QStringLiteral("TOTAL")), (TLinhaEsperada{3, 0, 0, "330", "330"}))
        << "the replaced ticket counted though its row is not shown";
    // These rows do not exist in version 1, whereas COBRADOR above exists with a zero.
    EXPECT_FALSE(linhas.count(QStringLiteral("PASSAGEM SUBSTITUIDAS")));
    EXPECT_FALSE(linhas.count(QStringLiteral("MULTA DE DEVOLUÇÃO")));
    EXPECT_FALSE(linhas.count(QStringLiteral("SEGURO FACULTATIVO")));
}

// Follows version 1's own tables for sales and settlements through the listing and the summary,
// with two ways of reaching a sale's items and two ways of paying.
TEST_F(DemoVendaPasTeste, VersionOneListingAndSummaryOnItsOwnSales)
{
    // August 2021: a cash sale found through its item table, a card sale in two instalments, a
    // refunded ticket (its full value), a cancelled one and an issued voucher.
    const int dinheiro = Inserir({.Modelo = "BPE", .Venda = "2021-08-10"});
    const int cartao = Inserir({.Modelo = "BPE", .Venda = "2021-08-10"});
    // Gets no settlement below, which shows how such a ticket is named: it counts as cash.
    const int devolvida = Inserir({.SitBilh = "D", .Modelo = "BPE", .Venda = "2021-08-11", .Devolvido = 80});
    const int cancelada = Inserir({.SitBilh = "C", .Modelo = "BPE", .Venda = "2021-08-11"});
    const int emitida = Inserir({.SitBilh = "E", .Venda = "2021-08-12"});
    // The cash ticket is moved from one item table to the other, so it is found only if the query
    // looks in both. The card sale has a settlement under the plan 'Cartão', tied to a card
    // transaction of type 1 in 2 instalments of the group VISA.
    KyTestDb::instance().exec(QStringList{
        QStringLiteral("DELETE FROM VendaItemBPe WHERE MVDQA50_Id = %1").arg(dinheiro),
        QStringLiteral("INSERT INTO VendaItem (Venda_Id, MVDQA50_Id) VALUES (%1, %1)").arg(dinheiro),
        "INSERT INTO PlanoPagto (Id, Descricao) VALUES (10, 'Dinheiro'), (5, 'Cartão')",
        "INSERT INTO GrupoTEF (Id, Codigo, Descricao) VALUES (1, 'V', 'VISA')",
        QStringLiteral("INSERT INTO PlanoAcerto (Id, PlanoPagto_Id, Valor, ValorPago) VALUES (1, 10, 110, 110), "
                       "(2, 5, 110, 110)"),
        QStringLiteral("INSERT INTO VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id) VALUES (%1, 1), (%2, 2)")
            .arg(dinheiro)
            .arg(cartao),
        QStringLiteral("INSERT INTO AcertoTEF (Id, Venda_Id, TipoCartao, QtdParcela, TipoTransacao, GrupoTEF_Id) "
                       "VALUES (1, %1, 1, 2, 'Venda', 1)")
            .arg(cartao),
        "INSERT INTO PlanoAcertoTef (PlanoAcerto_Id, AcertoTEF_Id) VALUES (2, 1)",
    });
    TParametrosDemoVenda p = Parametros();
    p.Versao = TVersaoDemoVenda::V1;
    p.DataInicial = TDateTime::fromDate(2021, 8, 1);
    p.DataFinal = TDateTime::fromDate(2021, 9, 7);

    // Method and value of one listed ticket, the value as text for an exact comparison.
    struct Listada {
        QString Forma, Total;
        bool operator==(const Listada&) const = default;
    };
    // Reads p by reference, like the listing of version 2, so the refund option changed below
    // applies to the next call.
    const auto listar = [&](const char* tipo, int quebra, bool soAgencia) {
        const TConsultaDemoVenda c = ConsultaListagemDemoVenda(p, {QString::fromUtf8(tipo), quebra}, soAgencia);
        auto q = KyOpenQuery(DM->ConnectionLeitura, c.Sql, c.Binds);
        std::map<int, Listada> r;
        for (q->First(); !q->Eof(); q->Next())
            r[q->FieldByName("Passagem_Id").AsInteger()] = {q->FieldByName("FormaPagamento").AsString(),
                                                            q->FieldByName("Total").AsCurrency().toString()};
        // Sets up the columns for display after the rows have been read. The label is checked
        // here, so it is checked for each listing the test asks for.
        ExibirCamposListagem(*q, false, TVersaoDemoVenda::V1);
        EXPECT_EQ(q->FieldByName("TaxaEmb").DisplayLabel(), QStringLiteral("Taxa emb."));
        return r;
    };
    // The agency row: the sold and refunded tickets at their full value, each with how it was paid.
    const auto agencia = listar("0010 - RODOVIÁRIA DE CURITIBA", 0, true);
    // The card ticket is listed under its card group, VISA, and not under the plan's name
    // 'Cartão'. The cancelled ticket and the issued voucher are absent from the agency's list.
    EXPECT_EQ(agencia, (std::map<int, Listada>{{dinheiro, {QStringLiteral("Dinheiro"), QStringLiteral("110")}},
                                               {cartao, {QStringLiteral("VISA"), QStringLiteral("110")}},
                                               {devolvida, {QStringLiteral("Dinheiro"), QStringLiteral("110")}}}));
    // The issued vouchers' row lists the sold tickets, as every row without its own condition.
    EXPECT_EQ(listar("VOUCHER EMITIDOS", 5, false).size(), 3u);
    // The row numbers belong to the version: CANCELADAS is 9 here and 11 in version 2, TOTAL is 8
    // and 9. A label must be passed with the number of its own version.
    EXPECT_EQ(listar("CANCELADAS", 9, false).begin()->first, cancelada);
    p.ConsiderarDevolucoes = false;
    // With refunds left out the ticket disappears from the listing altogether, instead of being
    // listed at a lower value.
    EXPECT_FALSE(listar("TOTAL", 8, false).count(devolvida));
    p.ConsiderarDevolucoes = true;

    // The summary: per agency and method, the sale's own settlement or card, no gateway or return.
    const TConsultaDemoVenda c = ConsultaResumoDemoVenda(p, {QStringLiteral("TOTAL"), 8}, false);
    auto q = KyOpenQuery(DM->ConnectionLeitura, c.Sql, c.Binds);
    // Keyed by the full agency text and the method, since one agency can have several methods.
    std::map<QString, QString> total;
    for (q->First(); !q->Eof(); q->Next())
        total[q->FieldByName("Seccionamento_Emitente").AsString() + QLatin1Char('/')
              + q->FieldByName("FormaPagamento").AsString()] = q->FieldByName("Total").AsCurrency().toString();
    // Cash is the cash sale plus the refunded ticket at full value, 110 + 110 = 220. The card is
    // named by type and instalments here, while the listing above calls the same sale VISA.
    EXPECT_EQ(total,
              (std::map<QString, QString>{
                  {QStringLiteral("0010 - Rodoviária de Curitiba/Dinheiro"), QStringLiteral("220")},
                  {QStringLiteral("0010 - Rodoviária de Curitiba/Cartão de crédito 2x"), QStringLiteral("110")}}));
    // The column is still in the result but must be hidden once the display is set up.
    ExibirCamposResumo(*q);
    EXPECT_FALSE(q->FieldByName("VendaParceiros").Visible());
    (void)emitida;
}

} // namespace

namespace {

// The demo's month of sales as "scripts/run" shows them.
class DemoVendaPasNaDemo : public kyforms::DemoComTelas {};

// Runs the statement per agency with four categories apart, and compares the full set of rows with
// the quantity of each.
TEST_F(DemoVendaPasNaDemo, TheMonthPerAgencyWithItsCategories)
{
    TParametrosDemoVenda p;
    // The period moves with the day of the run while the expected quantities are fixed, so it has
    // to cover the same demo sales whenever the test runs.
    p.DataInicial = TDateTime::today().addDays(-30);
    p.DataFinal = TDateTime::today();
    p.TotalizarPorAgencia = true;
    p.TotalizarCobrador = p.TotalizarRequisitada = p.TotalizarALPs = p.TotalizarDevolvidas = true;
    p.MostrarIntermediacao = true;
    TKyClientDataSet cds;
    CriarCamposDemoVenda(cds, p.Versao, {.MostrarValores = true});
    TDemoVendaPas demo(p);
    const TConsultaDemoVenda c = ConsultaDemoVendaPas(p);
    auto q = KyOpenQuery(DM->ConnectionLeitura, c.Sql, c.Binds);
    for (q->First(); !q->Eof(); q->Next())
        demo.Classificar(LinhaPassagem(*q));
    // Without a list of agencies the agency rows come from the tickets alone, so agencies that
    // sold nothing get none.
    demo.Gravar(cds, {});
    std::map<QString, int> qtd;
    for (cds.First(); !cds.Eof(); cds.Next())
        qtd[cds.FieldByName("Tipo").AsString()] = cds.FieldByName("TotQtd").AsInteger();
    // TOTAL is the sum of the rows listed before it: 5 + 4 + 1 + 0 + 1 + 1 + 1 + 0 = 13. The rows
    // after it are not added. The first agency's label stops at 30 characters.
    const std::map<QString, int> esperado = {{"0010 - RODOVIÁRIA DE PONTA GRO", 5},
                                             {"0011 - RODOVIÁRIA DE CURITIBA", 4},
                                             {"COBRADOR", 1},
                                             {"REQUISITADA", 0},
                                             {"ALP", 1},
                                             {"MULTA DE DEVOLUÇÃO", 1},
                                             {"VOUCHER EMITIDOS", 1},
                                             {"VOUCHER SUBSTITUIDOS", 0},
                                             {"TOTAL", 13},
                                             {"PASSAGEM SUBSTITUIDAS", 0},
                                             {"CANCELADAS", 1},
                                             {"INTERMEDIAÇÃO / SITE", 0},
                                             {"INTERMEDIAÇÃO / AGÊNCIA", 1},
                                             {"PARCEIROS", 1},
                                             {"PAGAMENTO POR LINK", 0},
                                             {"APLICATIVO", 0},
                                             {"SEGURO FACULTATIVO", 1}};
    EXPECT_EQ(qtd, esperado);
}

// Checks only which agency and payment method pairs the summary of the month gives, not their
// amounts.
TEST_F(DemoVendaPasNaDemo, VersionOneSummaryOfAugust2021)
{
    TParametrosDemoVenda p;
    p.Versao = TVersaoDemoVenda::V1;
    p.DataInicial = TDateTime::fromDate(2021, 8, 1);
    p.DataFinal = TDateTime::fromDate(2021, 8, 31);
    // TOTAL goes with number 8 in version 1.
    const TConsultaDemoVenda c = ConsultaResumoDemoVenda(p, {QStringLiteral("TOTAL"), 8}, false);
    auto q = KyOpenQuery(DM->ConnectionLeitura, c.Sql, c.Binds);
    QStringList formas;
    for (q->First(); !q->Eof(); q->Next())
        formas << q->FieldByName("Seccionamento_Emitente").AsString().left(4) + QLatin1Char('/')
                      + q->FieldByName("FormaPagamento").AsString();
    // Sorted because the order of the summary is not under test; a repeated pair would still show
    // as an extra entry.
    formas.sort();
    EXPECT_EQ(formas, (QStringList{QStringLiteral("0010/Dinheiro"), QStringLiteral("0011/Cartão de crédito 2x")}));
}

} // namespace
