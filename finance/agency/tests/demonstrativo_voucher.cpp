// The vouchers sold, loaded from the server: each sale's payment forms spread over its tickets so
// that a form's shares add up to what the sale received in it, the 30-minute cancellation rule on
// both sides and across midnight, the sale conditions, the movement types, an agency of two poles
// listed once, the weekday, and a cancel that keeps the rows so far.

#include "Exception.h"

#include "demonstrativo_apoio.h"

#include <map>

using namespace agencia;
using namespace demonstrativo;

namespace {

class VoucherDemonstrativo : public DemonstrativoTeste {
protected:
    static TKyClientDataSet& Carregar(const TParametrosDemonstrativo& p, const TAcompanharCarga& a = {})
    {
        static TKyClientDataSet* lista = nullptr;
        delete lista;
        lista = new TKyClientDataSet;
        CriarCamposVoucher(*lista);
        CarregarVoucher(Leitura(), p, *lista, a);
        return *lista;
    }
};

TEST_F(VoucherDemonstrativo, EachFormsSharesAddUpToWhatTheSaleReceived)
{
    Venda(1, "2026-03-10"); // one form
    Pagamento(1, "Dinheiro", "30");
    Voucher("101", "10", 1);
    Voucher("102", "20", 1);
    Venda(2, "2026-03-10"); // two forms
    Pagamento(2, "PIX", "10");
    Pagamento(2, "Cartão de crédito", "20");
    Voucher("201", "12", 2);
    Voucher("202", "18", 2);
    Venda(3, "2026-03-10"); // three tickets whose cents do not divide
    Pagamento(3, "Dinheiro", "10.01");
    Pagamento(3, "Cartão de débito", "19.99");
    for (const char* b : {"301", "302", "303"})
        Voucher(b, "10", 3);
    Venda(4, "2026-03-10"); // an online sale
    Pagamento(4, "Carteira digital", "33.33");
    ItemGateway(4, "30", "3.33");
    Venda(5, "2026-03-10"); // nothing paid
    Voucher("501", "15", 5);

    TKyClientDataSet& l = Carregar(Periodo());
    ASSERT_EQ(l.RecordCount(), 9);
    const char* const formas[] = {"ValorDinheiro",        "ValorPIX",
                                  "ValorCartaoCredito",   "ValorCartaoDebito",
                                  "ValorCarteiraDigital", "ValorPagamentoPorLink"};
    std::map<std::pair<int, QString>, Currency> somas;
    std::map<int, QStringList> diferencas;
    for (l.First(); !l.Eof(); l.Next()) {
        const int venda = l.FieldByName("Venda_Id").AsInteger();
        for (const char* f : formas)
            somas[{venda, QString::fromLatin1(f)}] += l.FieldByName(QString::fromLatin1(f)).AsCurrency();
        // Every ticket received its whole value, or nothing was paid at all.
        diferencas[venda] << l.FieldByName("DiferencaTotalBilheteRecebido").AsCurrency().toString();
        EXPECT_EQ(l.FieldByName("ValorTotalRecebido").AsCurrency(),
                  venda == 5 ? Currency() : l.FieldByName("ValorPassagem").AsCurrency())
            << venda;
    }
    const struct {
        int venda;
        const char* forma;
        const char* soma;
    } casos[] = {
        {1, "ValorDinheiro", "30"},        {2, "ValorPIX", "10"},
        {2, "ValorCartaoCredito", "20"},   {3, "ValorDinheiro", "10.01"},
        {3, "ValorCartaoDebito", "19.99"}, {4, "ValorCarteiraDigital", "33.33"},
        {5, "ValorDinheiro", "0"},         {1, "ValorPIX", "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ((somas[{c.venda, QString::fromLatin1(c.forma)}]), *Currency::parse(QString::fromLatin1(c.soma)))
            << c.venda << " " << c.forma;
    // The rounding left goes to the sale's last ticket: 3.34 + 3.34 + 3.33 of 10.01.
    EXPECT_EQ(Linhas(l, {"Bilhete", "ValorDinheiro"})
                  .split(QLatin1Char('|'))
                  .filter(QStringLiteral("30"))
                  .join(QLatin1Char(';')),
              QStringLiteral("301 3,34;302 3,34;303 3,33"));
    for (const auto& [venda, d] : diferencas)
        EXPECT_EQ(d.join(QLatin1Char(',')), QString(QStringLiteral("0,").repeated(int(d.size()))).chopped(1)) << venda;
}

TEST_F(VoucherDemonstrativo, CancellationRuleSaleConditionsAndMovementTypes)
{
    struct Caso {
        const char* bilhete;
        const char* venda;
        const char* hora;
        const char* cancelada; // null: not cancelled
        bool listada;
    };
    const Caso casos[] = {
        {"1", "2026-03-10", "10:00:00", nullptr, true},
        {"2", "2026-03-10", "10:00:00", "2026-03-10 15:00:00", false}, // the day of the sale
        {"3", "2026-03-10", "23:50:00", "2026-03-11 00:10:00", false}, // next day, within 30 minutes
        {"4", "2026-03-10", "23:50:00", "2026-03-11 00:21:00", true},  // next day, past 30 minutes
        {"5", "2026-03-10", "10:00:00", "2026-03-12 09:00:00", true},
    };
    int venda = 10;
    for (const Caso& c : casos) {
        Venda(++venda, c.venda);
        const int id = Voucher(c.bilhete, "10", venda, c.venda, c.hora, "0002", c.cancelada ? "C" : "N");
        if (c.cancelada)
            Exec(QStringLiteral("INSERT INTO PassagemCancelamento (MVDQA50_Id, DataHoraRegistro) VALUES (:P, :D)"),
                 {{"P", id}, {"D", QString::fromLatin1(c.cancelada)}});
    }
    Venda(30, "2026-03-10", kCentro, 0); // not confirmed
    Voucher("6", "10", 30);
    Venda(31, "2026-03-10"); // cancelled
    Voucher("7", "10", 31);
    Exec(QStringLiteral("INSERT INTO VendaCancelamento (Venda_Id) VALUES (31)"));
    Voucher("8", "25"); // no sale at all
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, Venda) VALUES"
                        " ('00001', 'BPE', '1', '9', '0002', '2026-03-10')"));
    Venda(40, "2026-03-10");
    ItemGateway(40, "20", "2");
    ItemGateway(40, "20", "2", "2026-03-10 11:00:00", {"canceled"}); // never confirmed

    TParametrosDemonstrativo p = Periodo();
    EXPECT_EQ(Linhas(Carregar(p), {"Bilhete", "TipoSituacao"}),
              QStringLiteral("8 NORMAL|1 NORMAL|4 CANCELADA|5 CANCELADA|777 NORMAL"));
    TKyClientDataSet& l = Carregar(p);
    l.First();
    l.Locate(QStringLiteral("Bilhete"), QStringLiteral("8"));
    EXPECT_EQ(l.FieldByName("ValorDinheiro").AsCurrency(), Currency());
    EXPECT_EQ(l.FieldByName("DiferencaTotalBilheteRecebido").AsCurrency(), Currency());

    p.Tipo = TTipoMovimento::Tramela;
    EXPECT_EQ(Linhas(Carregar(p), {"Bilhete"}), QStringLiteral("8|1|4|5"));
    p.Tipo = TTipoMovimento::Gateway;
    EXPECT_EQ(Linhas(Carregar(p), {"Bilhete", "Modelo", "Serie", "TipoBilhete", "NomePass", "Linha_Descricao"}),
              QStringLiteral("777 LOC1 BK1 GATEWAY JOÃO SILVA CENTRO x RODOVIÁRIA"));
    // The agency's fees and the operator's fare apart; the online item's fees are the agency's.
    EXPECT_EQ(Linhas(Carregar(p), {"ValorEmpresaAgenciadora", "ValorEmpresaOperadora", "ValorPassagem"}),
              QStringLiteral("2 20 22"));
    // The operating company filters both halves.
    p.Tipo = TTipoMovimento::Ambos;
    p.Empresa = QStringLiteral("00002");
    EXPECT_EQ(Carregar(p).RecordCount(), 0);
}

TEST_F(VoucherDemonstrativo, AnAgencyOfTwoPolesIsListedOnceWithItsFirstPolesCeemAndTheWeekday)
{
    Venda(1, "2026-03-13", kRodoviaria);
    Voucher("1", "10", 1, "2026-03-13", "10:00:00", "0003");
    Venda(2, "2026-03-15", kRodoviaria);
    ItemGateway(2, "10", "1", "2026-03-15 09:00:00");
    TKyClientDataSet& l = Carregar(Periodo());
    EXPECT_EQ(Linhas(l, {"Bilhete", "CEEM_Descricao", "Emissor", "Passagem_DiaSemanaVenda"}),
              QStringLiteral("1 1 - PARANÁ 0003 - RODOVIÁRIA Sexta|777 1 - PARANÁ 0003 - RODOVIÁRIA Domingo"));
    EXPECT_EQ(Linhas(l, {"CodOrig", "CodDes"}).section(QLatin1Char('|'), 0, 0),
              QStringLiteral("0002 - CENTRO 0003 - RODOVIÁRIA"));
}

TEST_F(VoucherDemonstrativo, ACancelKeepsTheRowsCopiedSoFar)
{
    Venda(1, "2026-03-10");
    for (const char* b : {"1", "2", "3"})
        Voucher(b, "10", 1);
    TKyClientDataSet lista;
    CriarCamposVoucher(lista);
    int linhas = 0;
    EXPECT_THROW(CarregarVoucher(Leitura(), Periodo(), lista,
                                 [&linhas] {
                                     if (++linhas == 3)
                                         throw EAbort();
                                 }),
                 EAbort);
    EXPECT_EQ(lista.RecordCount(), 2);
}

} // namespace
