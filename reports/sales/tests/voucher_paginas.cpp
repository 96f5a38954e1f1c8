// The voucher and BP-e statement's pages on the database: the payment split of a sale over its
// tickets on the voucher and the fiscal pages, the payer's kind (a voucher and a sale of the same
// id), the fiscal page's substitution, each page's selection, the refunds' SCD rows in their two
// periods, the service invoices and the bound filter.

#include "voucher_apoio.h"

#include "DemoVoucherBPeSql.h"

#include "Exception.h"

using namespace voucherTeste;

namespace {

class PaginasVoucherBPe : public VoucherBPeTeste {
protected:
    // A confirmed sale of tickets of the model with those fares, its payments and channel; the
    // first ticket's number.
    static QString VendaDe(int Id, const char* Modelo, const std::vector<const char*>& Tarifas,
                           const std::vector<std::pair<const char*, const char*>>& Pagamentos,
                           const char* Sistema = nullptr)
    {
        std::vector<int> ids;
        for (std::size_t i = 0; i < Tarifas.size(); ++i) {
            const QByteArray b = QStringLiteral("%1-%2").arg(Id).arg(i).toLatin1();
            ids.push_back(Passagem({.Bilhete = b.constData(), .Modelo = Modelo, .Tarifa = Tarifas[i]}));
        }
        Venda(Id, {}, {}, true, Sistema);
        for (int p : ids)
            Exec(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (:V, :P)"),
                 {{"V", Id}, {"P", p}});
        for (const auto& [forma, valor] : Pagamentos)
            Exec(QStringLiteral("INSERT INTO VendaPagamento (Venda_Id, Tipo, Valor) VALUES (:V, :T, :Valor)"),
                 {{"V", Id}, {"T", QString::fromUtf8(forma)}, {"Valor", QString::fromLatin1(valor)}});
        return QStringLiteral("%1-0").arg(Id);
    }
};

TEST_F(PaginasVoucherBPe, PaymentSplitOfTheVoucherAndFiscalPages)
{
    // Each case one sale: its tickets' fares, its payments, its channel; what its first ticket
    // shows in cash, PIX, debit, credit and web portals on the voucher page (shares unrounded,
    // truncated to 3 decimals then rounded) and in cash, PIX, debit and credit on the fiscal page
    // (shares rounded first, no final rounding).
    struct Caso {
        const char* nome;
        std::vector<const char*> tarifas;
        std::vector<std::pair<const char*, const char*>> pagamentos;
        const char* sistema;
        const char* voucher;
        const char* fiscal;
    };
    const Caso casos[] = {
        {"one ticket: the sale's amounts whole",
         {"10.00"},
         {{"Dinheiro", "4"}, {"Cartão de crédito", "8"}},
         nullptr,
         "4,00|0,00|0,00|8,00|0,00",
         "4,00|0,00|0,00|8,00"},
        {"a third: 3.333 then 3.33, or 0.33 first",
         {"10.00", "10.00", "10.00"},
         {{"Dinheiro", "10"}, {"Cartão de crédito", "20"}},
         nullptr,
         "3,33|0,00|0,00|6,67|0,00",
         "3,30|0,00|0,00|6,70"},
        {"a total of 0: no shares, 0",
         {"0", "0"},
         {{"Dinheiro", "5"}},
         nullptr,
         "0,00|0,00|0,00|0,00|0,00",
         "0,00|0,00|0,00|0,00"},
        {"a negative credit share gives 0",
         {"10.00", "10.00"},
         {{"Dinheiro", "30"}, {"Cartão de crédito", "-10"}},
         nullptr,
         "15,00|0,00|0,00|0,00|0,00",
         "15,00|0,00|0,00|0,00"},
        {"a negative cash share stays",
         {"10.00", "10.00"},
         {{"Dinheiro", "-4"}, {"PIX", "24"}},
         nullptr,
         "-2,00|12,00|0,00|0,00|0,00",
         "-2,00|12,00|0,00|0,00"},
        {"a web-portal sale: the ticket under web portals too",
         {"10.00", "10.00"},
         {{"Cartão de débito", "20"}},
         "portais",
         "0,00|0,00|10,00|0,00|10,00",
         "0,00|0,00|10,00|0,00"},
    };
    std::vector<std::pair<QString, QString>> bilhetes;
    int id = 100;
    for (const Caso& c : casos) {
        const QString v = VendaDe(++id, "VOUCHER", c.tarifas, c.pagamentos, c.sistema);
        bilhetes.push_back({v, VendaDe(++id, "BPE", c.tarifas, c.pagamentos, c.sistema)});
    }
    auto voucher = Carregar(TPagina::Voucher);
    auto fiscal = Carregar(TPagina::BPe);
    const QStringList formas = {"ValorDinheiro", "ValorPIX", "ValorCartaoDebito", "ValorCartaoCredito"};
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].nome);
        ASSERT_TRUE(Ir(*voucher, bilhetes[i].first));
        EXPECT_EQ(Valores(*voucher, formas + QStringList{"ValorWebPortais"}), QString::fromUtf8(casos[i].voucher));
        ASSERT_TRUE(Ir(*fiscal, bilhetes[i].second));
        EXPECT_EQ(Valores(*fiscal, formas), QString::fromUtf8(casos[i].fiscal));
        // A ticket sold directly shows its payments, no substitution.
        EXPECT_EQ(Valor(*fiscal, "ValorSubstituicao"), QStringLiteral("0,00"));
    }
}

TEST_F(PaginasVoucherBPe, GatewayCodesJoinedAndNamedWhenAlone)
{
    const QString dois = VendaDe(200, "VOUCHER", {"10.00"}, {{"Cartão de crédito", "10"}});
    const QString um = VendaDe(201, "VOUCHER", {"10.00"}, {{"Cartão de crédito", "10"}});
    Exec({"INSERT INTO VendaPagamentoItem (VendaPagamento_Id, Gateway, AutorizacaoCodigo, Operadora, QtdParcela)"
          " SELECT Id, 'paymentcielo', 'A1', 'VISA', 3 FROM VendaPagamento WHERE Venda_Id IN (200, 201)",
          "INSERT INTO VendaPagamentoItem (VendaPagamento_Id, Gateway, AutorizacaoCodigo, Operadora)"
          " SELECT Id, 'paymentcielo', 'A2', 'VISA' FROM VendaPagamento WHERE Venda_Id = 200"});
    auto voucher = Carregar(TPagina::Voucher);
    ASSERT_TRUE(Ir(*voucher, dois));
    // Both codes, not named; the list's field keeps its 20 characters.
    EXPECT_EQ(Valores(*voucher, {"Gateway", "CodigoAutorizacao", "Operadora", "Parcelas"}),
              QStringLiteral("paymentcielo,payment|A1,A2|VISA,VISA|3"));
    ASSERT_TRUE(Ir(*voucher, um));
    EXPECT_EQ(Valores(*voucher, {"Gateway", "CodigoAutorizacao"}), QStringLiteral("Cielo|A1"));
}

TEST_F(PaginasVoucherBPe, CardItemsOfTheSaleAlikeWithAndWithoutDates)
{
    // Sale 210 of two tickets paid by card: its first card item names no establishment, so the
    // terminal settlement's shows, not the second item's; both items' codes in their order.
    const QString bilhete =
        VendaDe(210, "VOUCHER", {"10.00", "30.00"}, {{"Dinheiro", "8"}, {"Cartão de crédito", "32"}});
    Exec({"INSERT INTO VendaPagamentoItem (VendaPagamento_Id, AutorizacaoCodigo, Operadora, QtdParcela)"
          " SELECT Id, 'B1', 'MASTER', 2 FROM VendaPagamento WHERE Venda_Id = 210 AND Tipo = 'Cartão de crédito'",
          "INSERT INTO VendaPagamentoItem (VendaPagamento_Id, AutorizacaoCodigo, Operadora, EstabelecimentoCodigo)"
          " SELECT Id, 'B2', 'VISA', 'EST-ITEM' FROM VendaPagamento WHERE Venda_Id = 210"
          " AND Tipo = 'Cartão de crédito'",
          "INSERT INTO AcertoTEF (TipoCartao, Valor, Estabelecimento, Venda_Id) VALUES (1, 32, 'EST-TEF', 210)"});
    const QStringList campos = {"Bilhete",   "ValorDinheiro", "ValorCartaoCredito",   "CodigoAutorizacao",
                                "Operadora", "Parcelas",      "CodigoEstabelecimento"};
    auto comDatas = Carregar(TPagina::Voucher);
    ASSERT_TRUE(Ir(*comDatas, bilhete));
    // The first ticket is a quarter of the sale.
    EXPECT_EQ(Valores(*comDatas, campos), QStringLiteral("210-0|2,00|8,00|B1,B2|MASTER,VISA|2|EST-TEF"));
    // Without dates the page sums every sale whole and keeps its grouped tables in memory: the
    // same rows.
    auto semDatas = Carregar(TPagina::Voucher, TParametros{});
    ASSERT_EQ(semDatas->RecordCount(), 2);
    EXPECT_EQ(Linhas(*semDatas, campos), Linhas(*comDatas, campos));
}

TEST_F(PaginasVoucherBPe, VoucherAndSaleOfOneIdEachShowTheirOwnPayments)
{
    // Voucher 500 paid 7 in cash through its settlement plan and 3 by credit card at the terminal;
    // sale 500 paid 2 in cash. The voucher's ticket belongs to sale 501, which holds no payment.
    Exec({"INSERT INTO Alp (Id, Numero, Tipo, Confirmada) VALUES (500, 500, 'Agência', 1)",
          "INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade, Tarifa) VALUES (50, 500, 1, 10)",
          "INSERT INTO PlanoAcerto (Id, PlanoPagto_Id, Valor) VALUES (70, 10, 7)",
          "INSERT INTO ALPPlanoAcerto (PlanoAcerto_Id, ALP_Id) VALUES (70, 500)",
          "INSERT INTO AcertoTEF (Id, TipoCartao, QtdParcela, Valor, Estabelecimento) VALUES (80, 1, 2, 3, 'EST-ALP')",
          "INSERT INTO AlpAcertoTEF (ALP_Id, AcertoTEF_Id) VALUES (500, 80)"});
    const int daAlp = Passagem({.Bilhete = "ALP1"});
    Exec(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (50, :P)"), {{"P", daAlp}});
    Venda(501, {daAlp});
    Venda(500, {Passagem({.Bilhete = "VENDA1"})}, {{"Dinheiro", "2"}});
    auto voucher = Carregar(TPagina::Voucher);
    ASSERT_TRUE(Ir(*voucher, QStringLiteral("ALP1")));
    EXPECT_EQ(Valores(*voucher, {"Alp_Id", "Venda_Id", "ValorDinheiro", "ValorCartaoCredito", "Parcelas",
                                 "CodigoEstabelecimento"}),
              QStringLiteral("500|501|7,00|3,00|2|EST-ALP"));
    ASSERT_TRUE(Ir(*voucher, QStringLiteral("VENDA1")));
    EXPECT_EQ(Valores(*voucher, {"Alp_Id", "Venda_Id", "ValorDinheiro", "ValorCartaoCredito", "Parcelas",
                                 "CodigoEstabelecimento"}),
              QStringLiteral("|500|2,00|0,00||"));
}

TEST_F(PaginasVoucherBPe, PayerAmountsOfEveryFormAsTheSaleValueRoutinesGiveThem)
{
    // Sale 600: no card payment rows, so its credit and debit settlements at the terminal count
    // (a cancellation's does not); wallet, cash and points redeemed outside the payments.
    Venda(600, {Passagem({.Bilhete = "S600"})}, {{"Carteira digital", "3"}, {"Dinheiro", "1"}});
    // Sale 601: a credit payment row, so its terminal settlement does not count; points paid as a
    // payment, so the redemption does not count.
    Venda(601, {Passagem({.Bilhete = "S601"})}, {{"Cartão de crédito", "9"}, {"Pontos", "2"}, {"PIX", "1.5"}});
    // Voucher 602 (its ticket in sale 603, without payments): confirmed web transactions and
    // terminal settlements of both kinds, a pending transaction and a plan other than cash left
    // out, points redeemed.
    Exec({"INSERT INTO AcertoTEF (Id, Venda_Id, TipoCartao, QtdParcela, Valor, TipoTransacao) VALUES"
          " (90, 600, 1, 5, 6, NULL), (91, 600, NULL, NULL, 4, 'Venda'), (92, 600, 1, NULL, 100, 'Cancelamento'),"
          " (93, 601, 1, NULL, 50, NULL), (94, NULL, 1, 4, 1, NULL), (95, NULL, 0, NULL, 0.5, NULL)",
          "INSERT INTO transacaofidelidaderesgate (ReferenciaTipo, Referencia_Id, ValorTotal) VALUES"
          " ('Venda', 600, 5), ('Venda', 601, 70), ('ALP', 602, 1.25)",
          "INSERT INTO Alp (Id, Numero, Tipo, Confirmada) VALUES (602, 602, 'Agência', 1)",
          "INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade, Tarifa) VALUES (62, 602, 1, 10)",
          "INSERT INTO AlpAcertoTEF (ALP_Id, AcertoTEF_Id) VALUES (602, 94), (602, 95)",
          "INSERT INTO AlpTransacaoWeb (ALP_Id, Situacao, Valor, TipoPagamento) VALUES"
          " (602, 'CON', 8, 'C'), (602, 'CON', 2, 'D'), (602, 'PEN', 40, 'C')",
          "INSERT INTO PlanoAcerto (Id, PlanoPagto_Id, Valor) VALUES (71, 11, 30)",
          "INSERT INTO ALPPlanoAcerto (PlanoAcerto_Id, ALP_Id) VALUES (71, 602)"});
    const int daAlp = Passagem({.Bilhete = "A602"});
    Exec(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (62, :P)"), {{"P", daAlp}});
    Venda(603, {daAlp});
    // One ticket each, so the page shows each payer's amounts whole: cash, PIX, debit, credit,
    // points, wallet and instalments, the card amounts with the terminal's as the page reads them.
    const struct {
        const char* bilhete;
        const char* tipo;
        int id;
        const char* valores;
    } casos[] = {
        {"S600", "Venda", 600, "1,00|0,00|4,00|6,00|5,00|3,00|"},
        {"S601", "Venda", 601, "0,00|1,50|0,00|9,00|2,00|0,00|"},
        {"A602", "ALP", 602, "0,00|0,00|2,50|9,00|1,25|0,00|4"},
    };
    auto voucher = Carregar(TPagina::Voucher);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bilhete);
        ASSERT_TRUE(Ir(*voucher, QString::fromLatin1(c.bilhete)));
        EXPECT_EQ(Valores(*voucher, {"ValorDinheiro", "ValorPIX", "ValorCartaoDebito", "ValorCartaoCredito",
                                     "ValorPontos", "ValorCarteiraDigital", "Parcelas"}),
                  QString::fromLatin1(c.valores));
        // The routines each form's amount stands for give the same.
        EXPECT_EQ(
            KyScalar(DM->ConnectionLeitura,
                     QStringLiteral("SELECT CONCAT_WS('|', FORMAT(IFNULL(qbx.Func_VendaValor_Dinheiro(:T, :Id), 0), 2,"
                                    " 'pt_BR'), FORMAT(IFNULL(qbx.Func_VendaValor_PIX_Total(:T, :Id), 0), 2, 'pt_BR'),"
                                    " FORMAT(IFNULL(qbx.Func_VendaValor_CartaoDebito_Total(:T, :Id), 0), 2, 'pt_BR'),"
                                    " FORMAT(IFNULL(qbx.Func_VendaValor_CartaoCredito_Total(:T, :Id), 0), 2, 'pt_BR'),"
                                    " FORMAT(IFNULL(qbx.Func_VendaValor_Pontos(:T, :Id), 0), 2, 'pt_BR'),"
                                    " FORMAT(IFNULL(qbx.Func_VendaValor_CarteiraDigital(:T, :Id), 0), 2, 'pt_BR'),"
                                    " IFNULL(qbx.Func_VendaParcelas_CartaoCredito(:T, :Id), ''))"),
                     {{"T", QString::fromLatin1(c.tipo)}, {"Id", c.id}})
                .toString(),
            QString::fromLatin1(c.valores));
    }
}

// The ticket and sale routines the pages write into their statements give what the routines do:
// a ticket's value (complement, discounts; none for an unknown one), the payer's items and its
// totals, a ticket of the sale counted once over the item tables (twice in one table, in two of
// them), items without a ticket or with an unknown one left out, and a voucher's tickets.
TEST_F(PaginasVoucherBPe, TicketAndSaleValuesAsTheirRoutinesGiveThem)
{
    const int a = Passagem({.Bilhete = "T1", .Tarifa = "10.00"}), b = Passagem({.Bilhete = "T2", .Tarifa = "20.50"}),
              c = Passagem({.Bilhete = "T3", .Tarifa = "7.00"}), d = Passagem({.Bilhete = "T4", .Tarifa = "3.25"}),
              e = Passagem({.Bilhete = "T5", .Tarifa = "40.00"});
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Seguro = 1.10, TaxaEmb = 2, Pedagio = NULL WHERE Id = :A"),
         {{"A", a}});
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor)"
                        " VALUES (:B, 1.5, 0.25)"),
         {{"B", b}});
    Exec({"INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto) VALUES"
          " (1, '00001', 'VOUCHER', '1', 'T1', 'A', 0.3333), (1, '00001', 'VOUCHER', '1', 'T1', 'B', 1),"
          " (1, '00001', 'VOUCHER', '1', 'T3', 'A', 0.5)"});
    Venda(700, {a, b, b});
    Exec(QStringLiteral("INSERT INTO VendaItemECF (Venda_Id, MVDQA50_Id) VALUES (700, :A), (700, :C), (700, NULL)"),
         {{"A", a}, {"C", c}});
    Exec(QStringLiteral("INSERT INTO VendaItem (Venda_Id, MVDQA50_Id) VALUES (700, :C), (700, :D), (700, 999999)"),
         {{"C", c}, {"D", d}});
    Exec(QStringLiteral("INSERT INTO VendaItemTerceiro (Venda_Id, MVDQA50_Id) VALUES (700, :D), (700, :E), (700, :E)"),
         {{"D", d}, {"E", e}});
    Venda(701, {});
    Exec({"INSERT INTO Alp (Id, Numero, Tipo, Confirmada) VALUES (702, 702, 'Agência', 1), (703, 703, 'Agência', 1)",
          "INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade) VALUES (72, 702, 2), (73, 702, 1)"});
    Exec(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (72, :C), (73, :E)"),
         {{"C", c}, {"E", e}});

    const QString tipo = QStringLiteral(":T"), id = QStringLiteral(":Id");
    const QString escritos =
        QStringLiteral("CONCAT_WS('|', %1, %2, %3)")
            .arg(sql::QtdItens(tipo, id), sql::TotalVoucher(tipo, id), sql::TotalPassagens(tipo, id));
    const QString rotinas = QStringLiteral("CONCAT_WS('|', qbx.Func_QtdItensPorTipo(:T, :Id),"
                                           " qbx.Func_VendaValorTotalVoucher(:T, :Id),"
                                           " qbx.Func_VendaValorTotalPassagens(:T, :Id))");
    const struct {
        const char* tipo;
        int id;
        const char* valores;
    } pagadores[] = {
        {"Venda", 700, "3|56.2667|83.7667"}, {"Venda", 701, "0|0.0000|0.0000"}, {"ALP", 702, "3|46.5000|46.5000"},
        {"ALP", 703, "0|0.0000|0.0000"},     {"Outro", 700, "0|0.0000|0.0000"},
    };
    for (const auto& p : pagadores) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(p.tipo)).arg(p.id).toStdString());
        const SqlBinds binds = {{"T", QString::fromLatin1(p.tipo)}, {"Id", p.id}};
        EXPECT_EQ(KyScalar(DM->ConnectionLeitura, QStringLiteral("SELECT ") + escritos, binds).toString(),
                  QString::fromLatin1(p.valores));
        EXPECT_EQ(KyScalar(DM->ConnectionLeitura, QStringLiteral("SELECT ") + rotinas, binds).toString(),
                  QString::fromLatin1(p.valores));
        // The voucher pages' total, from the grouped tables joined on the payer.
        EXPECT_EQ(KyScalar(DM->ConnectionLeitura,
                           QStringLiteral("SELECT CONCAT(%1, '') FROM (SELECT 1) AS Um%2")
                               .arg(sql::TotalVoucherJuncao(tipo), sql::JuncoesTotalVoucher(tipo, id)),
                           binds)
                      .toString(),
                  QString::fromLatin1(p.valores).section(QLatin1Char('|'), 1, 1));
    }
    for (const auto& [passagem, valor] : {std::pair{a, "11.7667"}, std::pair{b, "22.2500"}, std::pair{999999, ""}}) {
        SCOPED_TRACE(passagem);
        const SqlBinds binds = {{"P", passagem}};
        EXPECT_EQ(KyScalar(DM->ConnectionLeitura,
                           QStringLiteral("SELECT IFNULL(%1, '')").arg(sql::PassagemValor(QStringLiteral(":P"))), binds)
                      .toString(),
                  QString::fromLatin1(valor));
        EXPECT_EQ(
            KyScalar(DM->ConnectionLeitura, QStringLiteral("SELECT IFNULL(qbx.Func_PassagemValor(:P), '')"), binds)
                .toString(),
            QString::fromLatin1(valor));
    }
}

TEST_F(PaginasVoucherBPe, FiscalTicketFromAVoucherShowsTheSubstitution)
{
    Exec({"INSERT INTO Pessoa (Id, Nome) VALUES (3, 'VIAÇÃO TRÊS')",
          "INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (3, 3, '00003')"});
    const int voucher = Passagem({.Bilhete = "V1", .Tarifa = "25.00", .Codigo = "00003"});
    Venda(300, {voucher}, {{"Dinheiro", "25"}});
    const int bpe = Passagem({.Bilhete = "B1", .Modelo = "BPE", .Situacao = "N", .Tarifa = "25.00"});
    Venda(301, {bpe}, {{"Dinheiro", "99"}});
    Vinculo(voucher, bpe, 10);
    const int direto = Passagem({.Bilhete = "B2", .Modelo = "BPE", .Origem = "0030"});
    Venda(302, {direto}, {{"PIX", "10"}});

    auto fiscal = Carregar(TPagina::BPe);
    ASSERT_TRUE(Ir(*fiscal, QStringLiteral("B1")));
    // Paid with the voucher: its value as substitution, no payment form, its company and data.
    EXPECT_EQ(Valores(*fiscal, {"ValorSubstituicao", "ValorDinheiro", "ValorPIX", "Empresa", "BilheteOrigemDados",
                                "Venda_Id", "CFOP", "Emissor_UF"}),
              QStringLiteral("25,00|0,00|0,00|00003 - VIAÇÃO TRÊS|00003 / VOUCHER / 1 / V1|300|6357|PR"));
    ASSERT_TRUE(Ir(*fiscal, QStringLiteral("B2")));
    EXPECT_EQ(Valores(*fiscal, {"ValorSubstituicao", "ValorPIX", "Empresa", "BilheteOrigemDados", "CFOP"}),
              QStringLiteral("0,00|10,00|00001 - VIAÇÃO UM||5357"));
    EXPECT_FALSE(Ir(*fiscal, QStringLiteral("V1")));
}

TEST_F(PaginasVoucherBPe, EachPageListsWhatBelongsAndLeavesTheRest)
{
    // The voucher pages.
    const int v1 = Passagem({.Bilhete = "V1"});
    Venda(1, {v1});
    Venda(2, {Passagem({.Bilhete = "V2-canc"})});
    Exec({"INSERT INTO VendaCancelamento (Venda_Id) VALUES (2)"});
    Venda(3, {Passagem({.Bilhete = "V3-naoconf"})}, {}, false);
    Venda(4, {Passagem({.Bilhete = "S1", .Tipo = "13"})});
    Venda(5, {Passagem({.Bilhete = "S2", .Tipo = "24", .Situacao = "C"})});
    Exec({"INSERT INTO VendaCancelamento (Venda_Id) VALUES (5)"});
    const int s3 = Passagem({.Bilhete = "S3-subst", .Tipo = "13"});
    Vinculo(v1, s3, 3);
    Passagem({.Bilhete = "S4-dev", .Tipo = "13", .Situacao = "D"});
    Venda(6, {Passagem({.Bilhete = "V4-out", .Venda = "2026-10-31"})});
    Venda(7, {Passagem({.Bilhete = "V5-web", .Agencia = "9999"})});

    // The fiscal page.
    Passagem({.Bilhete = "F1", .Modelo = "BPE"});
    Passagem({.Bilhete = "F2-cort", .Modelo = "CORTESIA"});
    Passagem({.Bilhete = "F3-semorig", .Modelo = "BPE", .Situacao = "C", .Origem = nullptr});
    Passagem({.Bilhete = "F4-canc", .Modelo = "BPE", .Situacao = "C"});
    Passagem({.Bilhete = "F5-tipo13", .Modelo = "BPE", .Tipo = "13"});

    EXPECT_EQ(Linhas(*Carregar(TPagina::Voucher), {"Bilhete"}), (QStringList{"V1", "V5-web"}));
    EXPECT_EQ(Linhas(*Carregar(TPagina::VoucherServicos), {"Bilhete"}), (QStringList{"S1", "S2"}));
    EXPECT_EQ(Linhas(*Carregar(TPagina::BPe), {"Bilhete"}), (QStringList{"F1", "F4-canc"}));

    // The common filter: the company, the agency code over the list, the list, the state, bound.
    TParametros p = Novembro();
    const auto voucher = [&p] { return Linhas(*Carregar(TPagina::Voucher, p), {"Bilhete"}); };
    p.Agencia = QStringLiteral("9999");
    p.Agencias = {1};
    EXPECT_EQ(voucher(), QStringList{"V5-web"});
    p.Agencia.clear();
    EXPECT_EQ(voucher(), QStringList{"V1"});
    p.Agencias.clear();
    p.UF = QStringLiteral("SC");
    EXPECT_EQ(voucher(), QStringList{});
    p.UF.clear();
    p.Empresa = QStringLiteral("00001' OR '1'='1");
    EXPECT_EQ(voucher(), QStringList{});
    p.Empresa = QStringLiteral("00001");
    EXPECT_EQ(voucher(), (QStringList{"V1", "V5-web"}));
    // Empty dates let every sale date pass on the pages that filter the ticket's sale date.
    p.DataInicial.clear();
    p.DataFinal.clear();
    EXPECT_EQ(voucher(), (QStringList{"V1", "V4-out", "V5-web"}));
    // A typed agency outside a restricted user's sectors lists nothing.
    p = Novembro();
    p.Agencia = QStringLiteral("0010");
    p.AgenciaForaDoSetor = true;
    EXPECT_EQ(voucher(), QStringList{});
}

TEST_F(PaginasVoucherBPe, RefundsByTheirDatesAndSCDInTwoPeriods)
{
    const auto devolucao = [](int Passagem, const char* Situacao, const char* Registro, int Confirmada = 1,
                              const char* Obs = nullptr) {
        Exec(QStringLiteral("INSERT INTO DevolucaoPassagem (Situacao, Confirmada, DataRegistro, CobrarMulta,"
                            " DevolverTaxaEmb, Obs) VALUES (:S, :C, :R, 0, 1, :O)"),
             {{"S", QString::fromLatin1(Situacao)},
              {"C", Confirmada},
              {"R", QString::fromLatin1(Registro)},
              {"O", Obs ? Variant(QString::fromUtf8(Obs)) : Variant::null()}});
        const int d = kyforms::UltimoId();
        Exec(QStringLiteral("INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id) VALUES (:D, :P)"),
             {{"D", d}, {"P", Passagem}});
        return kyforms::UltimoId();
    };
    // Vouchers: cancelled (by its sale date), refunded, pending, refund cancelled, an SCD issued in
    // November and written off in December, and one of a cancelled sale.
    const int cancelada = Passagem({.Bilhete = "VC", .Situacao = "C"});
    Venda(10, {cancelada}, {{"Dinheiro", "10"}});
    const int devolvida = Passagem({.Bilhete = "VD", .Situacao = "D"});
    Venda(11, {devolvida}, {{"Dinheiro", "10"}});
    devolucao(devolvida, "Confirmada", "2026-11-20");
    devolucao(Passagem({.Bilhete = "VP", .Situacao = "D"}), "Pendente", "2026-11-20");
    const int item = devolucao(Passagem({.Bilhete = "VX", .Situacao = "D"}), "Confirmada", "2026-11-20");
    Exec(QStringLiteral("INSERT INTO DevolucaoPassagemCancel (DevolucaoPassagem_Id) SELECT DevolucaoPassagem_Id"
                        " FROM DevolucaoPassagemItem WHERE Id = :I"),
         {{"I", item}});
    const int scd = Passagem({.Bilhete = "VS", .Situacao = "D"});
    Venda(12, {scd}, {{"Cartão de crédito", "10"}});
    const int itemScd = devolucao(scd, "SCD", "2026-11-25");
    Exec(QStringLiteral("INSERT INTO DevolucaoPassagemBaixaSCD (DevolucaoPassagemItem_Id, DataBaixa)"
                        " VALUES (:I, '2026-12-03')"),
         {{"I", itemScd}});
    const int vendaCancelada = Passagem({.Bilhete = "VV", .Situacao = "D"});
    Venda(13, {vendaCancelada});
    Exec({"INSERT INTO VendaCancelamento (Venda_Id) VALUES (13)"});
    devolucao(vendaCancelada, "Confirmada", "2026-11-20");
    // Fiscal: a BP-e refunded, one refunded by a substitution, a refunded voucher shown through
    // its fiscal ticket, a cancelled BP-e.
    const int fiscal = Passagem({.Bilhete = "FD", .Modelo = "BPE", .Situacao = "D"});
    devolucao(fiscal, "Confirmada", "2026-11-21");
    devolucao(Passagem({.Bilhete = "FA", .Modelo = "BPE", .Situacao = "D"}), "Confirmada", "2026-11-21", 1,
              "Devolução automática pela substituição de passagem");
    const int trocado = Passagem({.Bilhete = "VT", .Situacao = "D"});
    const int bpeTroca = Passagem({.Bilhete = "FT", .Modelo = "BPE", .Situacao = "D"});
    Vinculo(trocado, bpeTroca, 3);
    devolucao(trocado, "Confirmada", "2026-11-22");
    Passagem({.Bilhete = "FC", .Modelo = "BPE", .Situacao = "C"});

    auto novembro = Carregar(TPagina::Reembolso);
    EXPECT_EQ(Linhas(*novembro, {"Tipo", "Bilhete", "ValorPassagem", "ValorCartaoCredito", "ValorDevolver",
                                 "ValorCancelado", "DataBaixaSCD"}),
              (QStringList{"Cancelamento|VC|10,00|0,00|0,00|10,00|", "Confirmada|VD|10,00|0,00|10,00|0,00|",
                           "SCD - Emitido|VS|10,00|0,00|0,00|0,00|", "Confirmada|VT|10,00|0,00|10,00|0,00|"}));
    TParametros dezembro = Novembro();
    dezembro.DataInicial = QStringLiteral("01/12/2026");
    dezembro.DataFinal = QStringLiteral("31/12/2026");
    EXPECT_EQ(Linhas(*Carregar(TPagina::Reembolso, dezembro),
                     {"Tipo", "Bilhete", "ValorPassagem", "ValorCartaoCredito", "ValorDevolver", "DataBaixaSCD"}),
              (QStringList{"SCD - Baixado|VS|0,00|10,00|10,00|03/12/2026"}));

    EXPECT_EQ(Linhas(*Carregar(TPagina::ReembolsoFiscal), {"Tipo", "Bilhete", "Modelo", "ValorDevolver"}),
              (QStringList{"Cancelamento|FC|BPE|0,00", "Confirmada|FD|BPE|10,00", "Confirmada|FT|BPE|10,00"}));

    // The refunds pass their dates as parameters: an empty date is refused, after the
    // cancellations.
    TParametros semData = Novembro();
    semData.DataFinal.clear();
    EXPECT_THROW(Consultas(TPagina::Reembolso, semData), EConvertError);
    EXPECT_THROW(Consultas(TPagina::VoucherALP, semData), EConvertError);
}

TEST_F(PaginasVoucherBPe, RefundPagesCopyASubstitutionRowAndKeepARefundNamedSo)
{
    // A substitution sale's row (its situation in any case) on both refund pages: the paid value,
    // the sale's cash and PIX, nothing cancelled, a negative difference given back, the ticket
    // replaced, the forms and the replaced ticket's company; the refund columns it also carries
    // are not shown.
    const auto linha = [](const char* Diferenca) {
        return KyOpenQuery(DM->ConnectionLeitura,
                           QStringLiteral("SELECT 'SUBSTITUIÇÃO' AS Situacao, 'VOUCHER' AS Modelo, 'S1' AS Bilhete,"
                                          " 77 AS PassagemFiscal_Id, 25.00 AS ValorPago, 5.00 AS Dinheiro,"
                                          " 20.00 AS PIX, %1 AS ValorDiferenca, 3.00 AS ValorPassagemCancelada,"
                                          " 99.00 AS ValorDevolver, 1.00 AS ValorPassagemDinheiro,"
                                          " '00001 / VOUCHER / 1 / V9' AS Substituida_Dados,"
                                          " 'Dinheiro/PIX' AS FormaDePagamentoSubstituicao,"
                                          " '00001 - VIAÇÃO UM' AS EmpresaVoucherSubstituido")
                               .arg(QLatin1String(Diferenca)));
    };
    const QStringList campos = {"Tipo",
                                "ValorPassagem",
                                "ValorDinheiro",
                                "ValorPIX",
                                "ValorCancelado",
                                "ValorDevolver",
                                "BilheteOrigem",
                                "ValorSubstituicao",
                                "FormaDePagamentoSubstituicao",
                                "EmpresaVoucherSubstituido"};
    for (TPagina pagina : {TPagina::Reembolso, TPagina::ReembolsoFiscal})
        for (const auto& [diferenca, devolver] : {std::pair{"-7.50", "7,50"}, std::pair{"4.00", "0,00"}}) {
            SCOPED_TRACE((NomePagina(pagina) + QLatin1Char(' ') + QLatin1String(diferenca)).toStdString());
            TKyClientDataSet lista;
            CriarCampos(pagina, lista, true);
            auto q = linha(diferenca);
            ASSERT_TRUE(AnexarLinha(pagina, 1, *q, lista));
            EXPECT_EQ(Linhas(lista, campos),
                      QStringList{QStringLiteral("Substituição|25,00|5,00|20,00|0,00|%1|00001 / VOUCHER / 1 / V9|25,00|"
                                                 "Dinheiro/PIX|00001 - VIAÇÃO UM")
                                      .arg(QLatin1String(devolver))});
        }

    // A refund whose own situation reads so carries no substitution: its money stays.
    const int passagem = Passagem({.Bilhete = "VW", .Situacao = "D"});
    Venda(14, {passagem}, {{"Dinheiro", "10"}});
    Exec({"INSERT INTO DevolucaoPassagem (Id, Situacao, Confirmada, DataRegistro, CobrarMulta, DevolverTaxaEmb)"
          " VALUES (50, 'Substituição', 1, '2026-11-20', 0, 1)"});
    Exec(QStringLiteral("INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id) VALUES (50, :P)"),
         {{"P", passagem}});
    EXPECT_EQ(Linhas(*Carregar(TPagina::Reembolso), {"Tipo", "Bilhete", "ValorPassagem", "ValorDinheiro",
                                                     "ValorDevolver", "ValorSubstituicao", "BilheteOrigem"}),
              (QStringList{"Substituição|VW|10,00|10,00|10,00|0,00|"}));
}

TEST_F(PaginasVoucherBPe, AgencyVouchersConfirmedWithoutMoneyOrVoucherTickets)
{
    Exec({"INSERT INTO Alp (Id, Numero, Tipo, Confirmada, DataRegistro, ValorDinheiro, ValorDespesa,"
          " Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino) VALUES"
          " (1, 11, 'Agência', 1, '2026-11-05', 0, 2, 1, 2), (2, 12, 'Agência', 1, '2026-11-05', 10, 0, 1, 2),"
          " (3, 13, 'Agência', 1, '2026-11-05', 0, 0, 1, 2), (4, 14, 'Internet', 0, '2026-11-05', 0, 0, 3, 2),"
          " (5, 15, 'Televenda', 1, '2026-11-06', 0, 0, 2, 1), (6, 16, 'Agência', 1, '2026-10-05', 0, 0, 1, 2)",
          "INSERT INTO AlpPassagem (Id, ALP_Id, Quantidade, Tarifa, Seguro, TaxaEmbarque, IntermediacaoValor)"
          " VALUES (10, 1, 2, 50, 1, 4, 3), (30, 3, 1, 10, 0, 0, 0)",
          "INSERT INTO ALPPassagemDesconto (ALPPassagem_Id, Valor) VALUES (10, 5)",
          "INSERT INTO ALPDevolucao (ALP_Id) VALUES (1)"});
    Exec(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (30, :P)"),
         {{"P", Passagem({.Bilhete = "ALP3"})}});
    auto alp = Carregar(TPagina::VoucherALP);
    // 2 x (50 - 5) + 2 x 3; sold 2 x (50 + 1 + 4 - 5) + 6, refunded whole; a voucher without
    // lines has no totals.
    EXPECT_EQ(Linhas(*alp, {"ALP_Tipo", "ALP_Id", "TotalDespesa", "TotalTarifa", "TotalPago", "ValorDevolver",
                            "AgenciaEmitente_Nome"}),
              (QStringList{"Agência|1|2,00|96,00|106,00|106,00|0010 - AGÊNCIA CURITIBA",
                           "Televenda|5|0,00|0,00|0,00|0,00|0011 - AGÊNCIA JOINVILLE"}));
    TParametros p = Novembro();
    p.UF = QStringLiteral("SC");
    EXPECT_EQ(Linhas(*Carregar(TPagina::VoucherALP, p), {"ALP_Id"}), QStringList{"5"});
}

TEST_F(PaginasVoucherBPe, ServiceInvoicesOfTheFeesAndOfTheAdministrativeFee)
{
    const int nota = Passagem({.Bilhete = "N1", .Modelo = "BPE"});
    const int semNota = Passagem({.Bilhete = "N2", .Modelo = "BPE"});
    Passagem({.Bilhete = "N3-semtaxa", .Modelo = "BPE"});
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor)"
                        " VALUES (:A, 2.50, 1.00), (:B, 0, 1.75)"),
         {{"A", nota}, {"B", semNota}});
    Exec({"INSERT INTO NFSe (Id, Situacao, NFSENumero, DataCompetencia) VALUES (40, 'Autorizada', 123,"
          " '2026-11-10 10:00:00')"});
    Exec(
        QStringLiteral("INSERT INTO VendaPassagemNFSe (MVDQA50_Id, NFSe_Id, TipoNota) VALUES (:A, 40, 'Intermediação'),"
                       " (:A, 40, 'Serviço')"),
        {{"A", nota}});
    // Ordered by the issuer and the sale day, here the same for all.
    QStringList notas = Linhas(*Carregar(TPagina::NotaFiscal),
                               {"Bilhete", "NfseNumero", "NfseTipo", "NfseValor", "NfseSituacao", "Empresa", "CFOP"});
    notas.sort();
    EXPECT_EQ(notas, (QStringList{"N1|123|Intermediação|2,50|Autorizada||6357", "N1|123|Serviço|1,00|Autorizada||6357",
                                  "N2||Serviço|1,75|||6357"}));

    // The administrative fee of the booking platform's confirmed items with their invoice.
    Exec({"INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao, Seccionamento_Id) VALUES"
          " (60, 'Venda', 1, '2026-11-12', 1), (61, 'Venda', 1, '2026-11-12', 1), (62, 'Venda', 1, '2026-11-12', 1)",
          "INSERT INTO KyPassagem.RodoviarioViagemItem (Id, Pessoa_Empresa_Id, Seccionamento_Id_Origem,"
          " Seccionamento_Id_Destino) VALUES (1, 1, 4, 5)",
          "INSERT INTO KyPassagem.VendaItemGateway (Id, VendaId, Localizador) VALUES (1, 60, 'LOC1'), (2, 61, 'LOC2'),"
          " (3, 62, 'LOC3')",
          "INSERT INTO KyPassagem.VendaItemRodoviario (VendaItemGateway_Id, RodoviarioViagemItem_Id, DataHoraPartida)"
          " VALUES (1, 1, '2026-11-20 08:00:00'), (2, 1, '2026-11-20 08:00:00'), (3, 1, '2026-11-20 08:00:00')",
          "INSERT INTO KyPassagem.VendaItemComponente (VendaItem_Id, VendaItem_Tipo, Tipo, Valor) VALUES"
          " (1, 'VendaItemGateway', 'tariff', 80), (1, 'VendaItemGateway', 'administrate_tax', 6),"
          " (2, 'VendaItemGateway', 'tariff', 80), (3, 'VendaItemGateway', 'tariff', 80)",
          "INSERT INTO KyPassagem.VendaItemStatus (VendaItem_Id, VendaItem_Tipo, Status) VALUES"
          " (1, 'VendaItemGateway', 'confirmed'), (2, 'VendaItemGateway', 'confirmed'),"
          " (2, 'VendaItemGateway', 'refunded'), (3, 'VendaItemGateway', 'confirmed')",
          "INSERT INTO KyPassagem.VendaItemGatewayCancelamento (VendaItemGatewayId, DataHoraCriacao) VALUES"
          " (3, '2026-11-13 09:00:00')",
          "INSERT INTO NFSe (Id, Situacao, NFSENumero) VALUES (41, 'Autorizada', 777)",
          "INSERT INTO VendaPassagemNFSe (Id, MVDQA50_Id, NFSe_Id, TipoNota) VALUES (90, 0, 41, 'Serviço'),"
          " (91, 0, 41, 'Serviço'), (92, 0, 41, 'Serviço')",
          "INSERT INTO VendaPassagemNFSeGateway (VendaItemGateway_Id, VendaPassagemNFSe_Id) VALUES (1, 90), (2, 91),"
          " (3, 92)"});
    EXPECT_EQ(
        Linhas(*Carregar(TPagina::TaxaAdministrativa), {"Passagem_Id", "NFSENumero", "NfseValor", "Passagem_TotalPago",
                                                        "Agencia_Emitente", "Agencia_Embarque", "UFDesembarque"}),
        (QStringList{"1|777|6,00|86,00|0010 - AGÊNCIA CURITIBA|0020 - CURITIBA|SC"}));
}

} // namespace
