// The movement statement's database routines as tables of inputs and outputs: the amount of each
// payment form of a sale, the instalments of a sale and of a voucher, the item counts, the line
// and section names, a sale's total and the first ticket of a rebooking chain, a link loop included.

#include "fechamento_apoio.h"

using namespace agencia;

namespace {

// Checks stored routines by seeding rows and reading each routine back through a SELECT. The
// fixture's helpers insert tickets and the links between them and turn a result into text. Sales
// and payments get fixed ids written into the SQL, while ticket ids come from the database and
// travel through the tests in variables. Each test inserts its rows before its first call, because
// the expected values are worked out from them.
class RotinasDemonstrativo : public FechamentoTeste {
protected:
    // Compares as text so that the scale counts too: 10.005 + 5 must read "15.0050", not "15.005".
    // SQL NULL becomes the word NULL, which keeps "no value" apart from "0.0000" in the same
    // column of expected strings. The expression is spliced in unquoted, so pass only literal SQL.
    static QString Valor(const QString& sql)
    {
        const Variant v = KyScalar(C(), QStringLiteral("SELECT CAST((%1) AS CHAR)").arg(sql));
        return v.isNull() ? QStringLiteral("NULL") : v.toString();
    }
    // Company, model and series are fixed, so the ticket number alone tells two tickets apart.
    // Every ticket carries 1.50 of insurance and a NULL boarding fee, and the totals expected
    // below depend on both.
    static int Passagem(const char* bilhete, const char* tarifa)
    {
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, TipoBilh, Tarifa, Seguro,"
                            " TaxaEmb) VALUES ('00001', 'VOUCHER', '1', :B, '01', :T, 1.50, NULL)"),
             {{"B", QString::fromLatin1(bilhete)}, {"T", QString::fromLatin1(tarifa)}});
        return kyforms::UltimoId();
    }
    // The principal is the earlier ticket and the linked one its successor, so the walk back goes
    // from Vinculada to Principal.
    static void Vinculo(int principal, int vinculada, int tipo = 3)
    {
        Exec(QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
                            " VALUES (:P, :V, :T)"),
             {{"P", principal}, {"V", vinculada}, {"T", tipo}});
    }
};

TEST_F(RotinasDemonstrativo, PaymentFormsItemsAndNames)
{
    // Parents go in before the rows that refer to them. Payment 3 has two items, of 3 and 2
    // instalments, so the expected 3 rules out a sum of 5. The literals hold accents, hence the
    // UTF-8 conversion.
    for (const char* sql : {
             "INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (50, 'Venda', 1), (51, 'Venda', 1)",
             "INSERT INTO VendaPagamento (Id, Venda_Id, Tipo, Valor) VALUES"
             " (1, 50, 'Dinheiro', 10.005), (2, 50, 'Dinheiro', 5), (3, 50, 'Cartão de crédito', 20),"
             " (4, 50, 'Cartão de débito', 1), (5, 50, 'Carteira digital', 2), (6, 50, 'Pagamento por link', 3),"
             " (7, 51, 'PIX', 7.25), (8, 51, 'Cartão de crédito', 4)",
             "INSERT INTO VendaPagamentoItem (VendaPagamento_Id, QtdParcela) VALUES (3, 3), (3, 2), (4, 6)",
             "INSERT INTO Alp (Id, Numero) VALUES (70, '70'), (71, '71')",
             "INSERT INTO AlpPassagem (ALP_Id, Quantidade) VALUES (70, 2), (70, 1)",
             "INSERT INTO AcertoTEF (Id, TipoCartao, QtdParcela) VALUES (1, 1, 4), (2, 0, 9)",
             "INSERT INTO AlpAcertoTEF (ALP_Id, AcertoTEF_Id) VALUES (70, 1), (71, 2)",
             "INSERT INTO VendaItemBPe (Venda_Id) VALUES (50), (50)",
             "INSERT INTO Linha (Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id) VALUES ('L1', 2, 3)",
         })
        Exec(QString::fromUtf8(sql));

    // An absent payment form gives NULL, but an item count gives 0, even for an unknown type. ALP
    // 70 adds up its quantities, 2 + 1 = 3, while sale 50 counts its two rows.
    const struct {
        const char* sql;
        const char* esperado;
    } casos[] = {
        {"Func_VendaValor_Dinheiro('Venda', 50)", "15.0050"},
        {"Func_VendaValor_PIXV2(50)", "NULL"},
        {"Func_VendaValor_PIXV2(51)", "7.2500"},
        {"Func_VendaValor_CartaoCreditoV2(50)", "20.0000"},
        {"Func_VendaValor_CartaoDebitoV2(50)", "1.0000"},
        {"Func_VendaValor_CarteiraDigital('Venda', 50)", "2.0000"},
        {"Func_VendaValor_PagamentoPorLink(50)", "3.0000"},
        {"Func_VendaValor_Dinheiro('Venda', 99)", "NULL"},
        // The debit card's instalments are not the credit card's; a card payment without items has none.
        {"Func_VendaParcelas_CartaoCredito('Venda', 50)", "3"},
        {"Func_VendaParcelas_CartaoCredito('Venda', 51)", "NULL"},
        {"Func_VendaParcelas_CartaoCredito('ALP', 70)", "4"},
        {"Func_VendaParcelas_CartaoCredito('ALP', 71)", "NULL"},
        {"Func_QtdItensPorTipo('ALP', 70)", "3"},
        {"Func_QtdItensPorTipo('Venda', 50)", "2"},
        {"Func_QtdItensPorTipo('Venda', 51)", "0"},
        {"Func_QtdItensPorTipo('Outro', 50)", "0"},
        {"Func_LinhaDescricao('L1')", "CENTRO X RODOVIÁRIA"},
        {"Func_LinhaDescricao('L9')", "NULL"},
        {"Func_SeccionamentoNome('0003')", "RODOVIÁRIA"},
        {"Func_SeccionamentoNome('9999')", "NULL"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Valor(QString::fromLatin1(c.sql)), QString::fromUtf8(c.esperado)) << c.sql;
    // Money comes back as a decimal of the sale's unit, never a double.
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT GROUP_CONCAT(DISTINCT DATA_TYPE) FROM information_schema.ROUTINES"
                                           " WHERE ROUTINE_NAME LIKE 'Func\\_VendaValor\\_%'"))
                  .toString(),
              QStringLiteral("decimal"));
}

TEST_F(RotinasDemonstrativo, SaleTotalCountsEveryTermLessDiscounts)
{
    const int a = Passagem("1", "100.00");
    const int b = Passagem("2", "50.00");
    // Only the first ticket gets a complement row; the second must still count in the total
    // without one.
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor)"
                        " VALUES (:A, 4.25, 0.75)"),
         {{"A", a}});
    // The discount finds its ticket by company, model, series and number, not by id: here number
    // 2, the second ticket.
    Exec(QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                        " ValorDesconto) VALUES (1, '00001', 'VOUCHER', '1', '2', 'Promoção', 10)"));
    Exec(QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (60, 'Venda', 1)"));
    Exec(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (60, :A), (60, :B)"),
         {{"A", a}, {"B", b}});
    // 100 + 4.25 + 0.75 + 1.50 and 50 + 1.50 - 10: the missing boarding fee counts as 0.
    EXPECT_EQ(Valor(QStringLiteral("Func_VendaValorTotalVoucher('Venda', 60)")), QStringLiteral("148.0000"));
    // A sale with no items totals zero rather than NULL, unlike the value of an unknown ticket
    // below.
    EXPECT_EQ(Valor(QStringLiteral("Func_VendaValorTotalVoucher('Venda', 61)")), QStringLiteral("0.0000"));
    // One ticket's value the same way; an unknown ticket has none.
    EXPECT_EQ(Valor(QStringLiteral("Func_PassagemValor(%1)").arg(a)), QStringLiteral("106.5000"));
    EXPECT_EQ(Valor(QStringLiteral("Func_PassagemValor(%1)").arg(b)), QStringLiteral("41.5000"));
    EXPECT_EQ(Valor(QStringLiteral("Func_PassagemValor(0)")), QStringLiteral("NULL"));
}

TEST_F(RotinasDemonstrativo, OriginalTicketWalksTheChainBackAndStopsOnALoop)
{
    const int p1 = Passagem("11", "10");
    const int p2 = Passagem("12", "10");
    const int p3 = Passagem("13", "10");
    const int q1 = Passagem("21", "10");
    const int q2 = Passagem("22", "10");
    const int q3 = Passagem("23", "10");
    Vinculo(p1, p2);
    // A different link type from the default 3, so the walk from p3 to p1 has to follow both.
    Vinculo(p2, p3, 10);
    // q1 -> q2 -> q3 -> q1: a loop in the links; each walk stops on the ticket before the one met twice.
    Vinculo(q1, q2);
    Vinculo(q2, q3);
    Vinculo(q3, q1);

    // From q3 the walk goes to q2, then q1, whose predecessor is q3 again, so it answers q1. A
    // ticket with no link back, such as p1, answers itself.
    const struct {
        int passagem;
        int esperado;
    } casos[] = {{p3, p1}, {p2, p1}, {p1, p1}, {q3, q1}, {q2, q3}, {q1, q2}};
    for (const auto& c : casos)
        EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT Func_PassagemOriginal(:P)"), {{"P", c.passagem}}).toInt(),
                  c.esperado)
            << c.passagem;
    // Checked apart from the table because toInt would turn a NULL into 0 and hide the difference.
    EXPECT_TRUE(KyScalar(C(), QStringLiteral("SELECT Func_PassagemOriginal(NULL)")).isNull());
}

} // namespace
