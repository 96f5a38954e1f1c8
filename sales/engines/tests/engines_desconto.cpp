/*
 * Looks for the discounts that apply to one sale: effective rules, limit rules and discounts
 * authorised beforehand for a printed ticket. The caller fills a TKyDescontoBusca with the sale
 * and the kinds wanted in Tipos; Buscar() returns whether anything was found and leaves the
 * results in Efetivo(), Limite() and Autorizado(). An authorised discount that contradicts the
 * sale is an error, not a false return. One object can be searched again after a change, so
 * results of an earlier search must not linger.
 */
#include "engines_support.h"
#include "KyTestDescontos.h"

#include "KyDescontoTS.h"

namespace {

// Discount rules: an effective 10 % for line 00010 only, a limit 5 % everywhere, a stronger
// effective rule for combined sales only, an effective rule giving a fixed fare on line 00020,
// and a pending one that never applies. A printed ticket (company 00001, model BPR, series 1,
// number 123) with discounts authorised beforehand.
class DescontoTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        exec({
            QStringLiteral("INSERT INTO Desconto (Id, Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, "
                           "MsgPassagem, VendaCasada,"
                           " ValorTarifa) VALUES"
                           " (1, 'PROMO LINHA', 10, 'Efetivo', 1, 'Líquida', 'PROMO 10', 0, 0),"
                           " (2, 'LIMITE GERAL', 5, 'Limite', 1, 'Cheia', 'LIMITE 5', 0, 0),"
                           " (3, 'CASADA', 50, 'Efetivo', 1, 'Cheia', 'CASADA', 1, 0),"
                           " (4, 'TARIFA FIXA', 0, 'Efetivo', 1, 'Cheia', 'FIXA', 0, 29.90),"
                           " (5, 'PENDENTE', 80, 'Efetivo', 0, 'Cheia', 'PENDENTE', 0, 0)"),
            QStringLiteral(
                "INSERT INTO DescontoLinha (Desconto_Id, Linha_Id, Tipo) VALUES (1, 1, 'Regra'), (3, 1, 'Regra'),"
                " (4, 2, 'Regra'), (2, 2, 'Exceção')"),
            QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'BPR')"),
            QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, '1')"),
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa) VALUES (1, 'P1', "
                           "'Bilhete', 'Impresso', 10)"),
            QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, "
                           "NumeroInicial, NumeroFinal, Tipo, SubTipo)"
                           " VALUES (1, 1, 1, 1, 1000, 'Passagem', 'Normal')"),
            QStringLiteral("INSERT INTO ProdutoIndividual (Id, Produto_Id, Numero) VALUES (1, 1, 123), (2, 1, 124)"),
            QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (1, 1, 'Ida', '08:30:00')"),
            QStringLiteral(
                "INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida) VALUES (1, 1, '2024-05-20', NULL)"),
        });
        KyFrequenciaVendaDescontos();
        b.Connection = &dm.Connection;
        b.DataVenda = TDateTime::fromDate(2024, 5, 10);
        b.Linha_Codigo = QStringLiteral("00010");
        b.Origem_Codigo = b.Embarque_Codigo = QStringLiteral("0001");
        b.Destino_Codigo = b.Desembarque_Codigo = QStringLiteral("0002");
        b.Agencia_Codigo = QStringLiteral("0002");
        b.Tarifa = reais("100.00");
    }

    TKyDescontoBusca b;
};

TEST_F(DescontoTest, EachKindAskedForGetsItsRule)
{
    int comandos = 0;
    // Counts the SQL commands sent: with no kind asked for, the search has to return without
    // touching the database.
    dm.Connection.OnTrace = [&](const QString&) { ++comandos; };
    EXPECT_FALSE(b.Buscar()) << "no kind asked for";
    EXPECT_EQ(comandos, 0);
    // The callback refers to the local counter, so it is removed once the count is checked.
    dm.Connection.OnTrace = nullptr;

    b.Tipos = {dtEfetivo, dtLimite};
    ASSERT_TRUE(b.Buscar());
    EXPECT_EQ(b.Efetivo().Id, 1) << "the combined-sale rule and the pending one do not count";
    EXPECT_EQ(b.Efetivo().Descricao, QStringLiteral("PROMO LINHA"));
    EXPECT_EQ(b.Efetivo().Percentagem, reais("10"));
    EXPECT_EQ(b.Efetivo().TipoTarifa, QStringLiteral("Líquida"));
    EXPECT_EQ(b.Efetivo().MsgPassagem, QStringLiteral("PROMO 10"));
    // 100.00 less 10 % is 90.00; ValorCheio keeps the amount before the discount.
    EXPECT_EQ(b.Efetivo().ValorLiquido, reais("90.00"));
    EXPECT_EQ(b.Efetivo().ValorCheio, reais("100.00"));
    EXPECT_EQ(b.Limite().Id, 2);
    EXPECT_EQ(b.Limite().Percentagem, reais("5"));

    // Only the limit kind: the effective rule stays cleared.
    b.Tipos = {dtLimite};
    ASSERT_TRUE(b.Buscar());
    EXPECT_EQ(b.Efetivo().Id, 0);
    // A cleared result is not blank: its fare kind goes back to Cheia, here from the Líquida of
    // the search before.
    EXPECT_EQ(b.Efetivo().TipoTarifa, QStringLiteral("Cheia"));
    EXPECT_EQ(b.Limite().Id, 2);

    // A rule for combined sales answers for a single sale as no rule.
    exec({QStringLiteral("UPDATE Desconto SET Confirmado = 0 WHERE Id = 1")});
    b.Tipos = {dtEfetivo};
    EXPECT_FALSE(b.Buscar());
    EXPECT_EQ(b.Efetivo().Id, 0);
    EXPECT_EQ(b.Efetivo().Percentagem, Currency());
}

TEST_F(DescontoTest, AFixedFareWithoutPercentageCountsAndAnExceptedLineHasNoLimit)
{
    b.Tipos = {dtEfetivo, dtLimite};
    b.Linha_Codigo = QStringLiteral("00020");
    // One kind found is enough for true. The caller has to look at each result, where an Id of 0
    // means no rule, to learn which kind is missing.
    ASSERT_TRUE(b.Buscar());
    EXPECT_EQ(b.Efetivo().Id, 4);
    // Zero percent is no sign of a missing rule: what this one grants is the fixed fare of 29.90.
    EXPECT_EQ(b.Efetivo().Percentagem, Currency());
    EXPECT_EQ(b.Efetivo().ValorTarifa, reais("29.90"));
    EXPECT_EQ(b.Limite().Id, 0) << "line 00020 is an exception of the limit rule";

    b.Tipos = {dtLimite};
    EXPECT_FALSE(b.Buscar());
}

TEST_F(DescontoTest, AnAuthorisedDiscountIsCheckedAgainstTheSaleBeforeItCounts)
{
    b.Tipos = {dtAutorizado};
    b.Bilhete().Empresa = QStringLiteral("00001");
    // Padded with leading blanks, while the tables hold BPR and 1, so the match has to allow for
    // them.
    b.Bilhete().Modelo = QStringLiteral("  BPR");
    b.Bilhete().Serie = QStringLiteral("    1");
    b.Bilhete().Numero = 123;
    EXPECT_FALSE(b.Buscar()) << "none authorised";

    // Authorised for agency 0002 and the stretch 0001-0002, no trip: 12.345 gives 12.35.
    exec({QStringLiteral(
        "INSERT INTO DescontoAutorizado (Id, ProdutoIndividual_Id, Seccionamento_Id_Solicitante, "
        "Seccionamento_Id_Origem,"
        " Seccionamento_Id_Destino, Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque, Confirmado,"
        " ValorDescontoAutorizado) VALUES (1, 1, 2, 1, 2, 1, 2, 1, 12.345)")});
    // With no trip on the authorisation the departure date is not compared, so a date months away
    // from the trip's is accepted.
    b.DataSaida = TDateTime::fromDate(2024, 1, 1);
    ASSERT_TRUE(b.Buscar());
    EXPECT_EQ(b.Autorizado(), reais("12.35"));

    // One variation of a valid sale: sql alters the stored authorisation, venda the sale, and
    // either may be empty. An empty mensagem means that the sale is accepted.
    struct Caso {
        const char* sql;
        std::function<void(TKyDescontoBusca&)> venda;
        const char* mensagem;
    };
    // The mismatch messages give the authorised value, not the one in the sale. The trip cases
    // also show an order: with a wrong line and no date set the line is reported, and the time
    // comes up only once the date is right.
    const Caso casos[] = {
        {"UPDATE DescontoAutorizado SET Confirmado = 0", {}, "O desconto autorizado não foi confirmado."},
        {"", [](TKyDescontoBusca& x) { x.Agencia_Codigo = QStringLiteral("0001"); },
         "Passagem com desconto autorizado para a agência 0002."},
        {"", [](TKyDescontoBusca& x) { x.Origem_Codigo = QStringLiteral("0004"); },
         "Passagem com desconto autorizado para origem em 0001."},
        {"", [](TKyDescontoBusca& x) { x.Destino_Codigo = QStringLiteral("0004"); },
         "Passagem com desconto autorizado para destino em 0002."},
        {"", [](TKyDescontoBusca& x) { x.Embarque_Codigo = QStringLiteral("0004"); },
         "Passagem com desconto autorizado para embarque em 0001."},
        {"", [](TKyDescontoBusca& x) { x.Desembarque_Codigo = QStringLiteral("0004"); },
         "Passagem com desconto autorizado para desembarque em 0002."},
        // With a trip: its line, date and time count too (the trip's time from its schedule).
        {"UPDATE DescontoAutorizado SET Viagem_Id = 1",
         {},
         "Passagem com desconto autorizado para saída em 20/05/2024."},
        {"UPDATE DescontoAutorizado SET Viagem_Id = 1",
         [](TKyDescontoBusca& x) { x.DataSaida = TDateTime::fromDate(2024, 5, 20); },
         "Passagem com desconto autorizado para saída às 08:30."},
        {"UPDATE DescontoAutorizado SET Viagem_Id = 1",
         [](TKyDescontoBusca& x) { x.Linha_Codigo = QStringLiteral("00020"); },
         "Passagem com desconto autorizado para a linha 00010."},
        {"UPDATE DescontoAutorizado SET Viagem_Id = 1",
         [](TKyDescontoBusca& x) {
             x.DataSaida = TDateTime::fromDate(2024, 5, 20);
             x.HoraSaida = TDateTime::fromTime(8, 30);
         },
         ""},
    };
    for (const Caso& c : casos) {
        // Undoes the previous case, so that each one starts confirmed and without a trip.
        exec({QStringLiteral("UPDATE DescontoAutorizado SET Confirmado = 1, Viagem_Id = NULL")});
        if (*c.sql)
            exec({QString::fromLatin1(c.sql)});
        // A new object for each case, since venda changes it and the shared b must stay as it is.
        TKyDescontoBusca x;
        x.Connection = &dm.Connection;
        x.Tipos = {dtAutorizado};
        x.Bilhete() = b.Bilhete();
        x.Linha_Codigo = b.Linha_Codigo;
        x.Origem_Codigo = x.Embarque_Codigo = QStringLiteral("0001");
        x.Destino_Codigo = x.Desembarque_Codigo = QStringLiteral("0002");
        x.Agencia_Codigo = QStringLiteral("0002");
        if (c.venda)
            c.venda(x);
        EXPECT_EQ(erroDe([&] { x.Buscar(); }), QString::fromUtf8(c.mensagem)) << c.sql;
    }

    // A cancelled authorisation does not count.
    exec({QStringLiteral("UPDATE DescontoAutorizado SET DataCancelamento = '2024-05-01'")});
    // Agency 0001 would raise the agency error if the authorisation were still considered. A plain
    // false shows that it is left out before the sale is compared.
    b.Agencia_Codigo = QStringLiteral("0001");
    EXPECT_FALSE(b.Buscar());
}

} // namespace
