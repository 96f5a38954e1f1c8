#include "engines_support.h"

#include "KyTarifaTS.h"

namespace {

TDateTime data(int a, int m, int d)
{
    return TDateTime::fromDate(a, m, d);
}

// Fares of line 00010 São Paulo - Curitiba (one for every vehicle type, a newer one for type 02)
// and of the state line 00020 for the stretch Curitiba - Ponta Grossa, which line 00010 lacks;
// add-ons of line 00010 for its whole stretch only.
class TarifaTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        exec({
            QStringLiteral(
                "INSERT INTO TarifaTrecho (Linha_Id, Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque, "
                "TipoVeiculo_Id,"
                " DataInicial, Tarifa, TarifaReferencial, Seguro, TaxaEmbarque, Pedagio, Adicional, DescontoRecurso,"
                " TipoRecurso, KmTotal, KmRecurso) VALUES"
                " (1, 1, 2, NULL, '2024-01-01', 100.00, 110.00, 2.50, 4.75, 3.10, 1.00, 0, NULL, 400, 0),"
                " (1, 1, 2, 2, '2024-03-01', 150.00, 160.00, 3.00, 4.75, 3.10, 0, 12.00, 'Leito', 400, 40),"
                " (1, 1, 2, NULL, '2024-06-01', 120.00, 130.00, 2.50, 4.75, 3.10, 1.00, 0, NULL, 400, 0),"
                " (2, 2, 4, NULL, '2024-01-01', 35.00, 36.00, 0.90, 2.00, 0, 0, 0, NULL, 110, 0)"),
            QStringLiteral(
                "INSERT INTO TipoAdicionalTarifa (Id, Descricao) VALUES (1, 'Travessia'), (2, 'Pedágio extra')"),
            QStringLiteral(
                "INSERT INTO TarifaAdicional (Linha_Id, Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque,"
                " TipoVeiculo_Id, TipoAdicionalTarifa_Id, DataInicial, Valor) VALUES"
                " (1, 1, 2, NULL, 2, '2024-01-01', 1.50), (1, 1, 2, NULL, 1, '2024-01-01', 6.00),"
                " (1, 1, 2, NULL, 1, '2024-05-01', 7.00)"),
        });
        t.setConnection(&dm.Connection);
    }

    void trecho(const char* linha, const char* origem, const char* destino)
    {
        t.setLinha(QString::fromLatin1(linha));
        t.setOrigem(QString::fromLatin1(origem));
        t.setDestino(QString::fromLatin1(destino));
        t.setEmbarque(QString::fromLatin1(origem));
        t.setDesembarque(QString::fromLatin1(destino));
    }

    TKyTarifaTS t;
};

TEST_F(TarifaTest, TheFareOfTheDateAndVehicleTypeWithItsPartsAndTheTollInTheAddOn)
{
    trecho("00010", "0001", "0002");
    t.setCategoria(QStringLiteral("01"));
    EXPECT_EQ(t.TipoVeiculo(), 1);
    t.setDataOperacao(data(2024, 5, 10));
    ASSERT_TRUE(t.Busca()) << t.MsgErro().toStdString();
    EXPECT_EQ(t.MsgErro(), QString());
    EXPECT_EQ(t.LinhaTarifa(), QStringLiteral("00010"));
    EXPECT_EQ(t.Tarifa(), reais("100.00"));
    EXPECT_EQ(t.TarifaCalc(), reais("100.00"));
    EXPECT_EQ(t.TarifaReferencial(), reais("110.00"));
    EXPECT_EQ(t.Seguro(), reais("2.50"));
    EXPECT_EQ(t.TaxaEmbarque(), reais("4.75"));
    EXPECT_EQ(t.Adicional(), reais("4.10")) << "add-on plus toll";
    EXPECT_EQ(t.KmTotal(), reais("400"));
    EXPECT_EQ(t.AdicionalLista().Count(), 0) << "not asked for";

    // A newer row applies from its date; a row of the vehicle type before the one for every type.
    t.setDataOperacao(data(2024, 6, 1));
    ASSERT_TRUE(t.Busca());
    EXPECT_EQ(t.Tarifa(), reais("120.00"));
    t.setTipoVeiculo(2);
    EXPECT_EQ(t.Categoria(), QStringLiteral("02"));
    ASSERT_TRUE(t.Busca());
    EXPECT_EQ(t.Tarifa(), reais("150.00"));
    EXPECT_EQ(t.DescontoRecurso(), reais("12.00"));
    EXPECT_EQ(t.RecursoTipo(), QStringLiteral("Leito"));
    EXPECT_EQ(t.KmRecurso(), reais("40"));
}

TEST_F(TarifaTest, AFareMissingOnTheLineIsLookedForOnAStateLineOnlyWhenAsked)
{
    trecho("00010", "0002", "0004");
    t.setCategoria(QStringLiteral("01"));
    t.setDataOperacao(data(2024, 5, 10));
    t.setBuscarAdicionalLista(true);
    ASSERT_TRUE(t.Busca()) << t.MsgErro().toStdString();
    EXPECT_EQ(t.LinhaTarifa(), QStringLiteral("00020"));
    EXPECT_EQ(t.Tarifa(), reais("35.00"));
    EXPECT_EQ(t.AdicionalLista().Count(), 0) << "neither line has add-ons for this stretch";

    t.setBuscarLinhaEstadual(false);
    EXPECT_FALSE(t.Busca());
    EXPECT_EQ(t.MsgErro(), QStringLiteral("Tarifa não cadastrada para o trecho 0002 x 0004 da linha 00010."));
    EXPECT_EQ(t.Tarifa(), Currency()) << "outputs cleared at the start";
    EXPECT_EQ(t.LinhaTarifa(), QString());
}

TEST_F(TarifaTest, AddOnsOfTheFaresLineElseOfTheRequestedLineForOriginAndDestination)
{
    // The add-ons of the stretch, the newest of each kind, in the kinds' order.
    t.setLinha(QStringLiteral("00010"));
    t.setOrigem(QStringLiteral("0001"));
    t.setDestino(QStringLiteral("0002"));
    t.setEmbarque(QStringLiteral("0001"));
    t.setDesembarque(QStringLiteral("0002"));
    t.setCategoria(QStringLiteral("01"));
    t.setDataOperacao(data(2024, 5, 10));
    t.setBuscarAdicionalLista(true);
    ASSERT_TRUE(t.Busca());
    ASSERT_EQ(t.AdicionalLista().Count(), 2);
    EXPECT_EQ(t.AdicionalLista().GetItem(0)->Id, 1);
    EXPECT_EQ(t.AdicionalLista().GetItem(0)->Descricao, QStringLiteral("Travessia"));
    EXPECT_EQ(t.AdicionalLista().GetItem(0)->Valor, reais("7.00"));
    EXPECT_EQ(t.AdicionalLista().GetItem(1)->Valor, reais("1.50"));

    // The fare of line 00020 for Curitiba - Ponta Grossa has no add-ons; the requested line's
    // add-ons for its origin and destination (São Paulo - Curitiba) are taken instead.
    t.setEmbarque(QStringLiteral("0002"));
    t.setDesembarque(QStringLiteral("0004"));
    ASSERT_TRUE(t.Busca()) << t.MsgErro().toStdString();
    EXPECT_EQ(t.LinhaTarifa(), QStringLiteral("00020"));
    EXPECT_EQ(t.AdicionalLista().Count(), 2);

    TKyTarifaTSAdicionalLista copia;
    copia.Assign(t.AdicionalLista());
    ASSERT_EQ(copia.Count(), 2);
    EXPECT_EQ(copia.GetItem(1)->Descricao, QStringLiteral("Pedágio extra"));
}

TEST_F(TarifaTest, CategoryAndVehicleTypeResolveEachOtherAndRefuseUnknownOnes)
{
    int comandos = 0;
    dm.Connection.OnTrace = [&](const QString&) { ++comandos; };
    t.setCategoria(QStringLiteral("02"));
    EXPECT_EQ(comandos, 1);
    t.setCategoria(QStringLiteral("02"));
    EXPECT_EQ(comandos, 1) << "the same category is not looked up again";
    t.setTipoVeiculo(2);
    EXPECT_EQ(comandos, 1);

    EXPECT_EQ(erroDe([&] { t.setCategoria(QStringLiteral("99")); }), QStringLiteral("Categoria não cadastrada: 99"));
    EXPECT_EQ(t.TipoVeiculo(), 2);
    EXPECT_EQ(t.Categoria(), QStringLiteral("02"));
    EXPECT_EQ(erroDe([&] { t.setTipoVeiculo(77); }), QStringLiteral("Tipo de veículo não cadastrado: 77"));
    EXPECT_EQ(t.Categoria(), QStringLiteral("02"));
    EXPECT_EQ(t.MsgErro(), QString()) << "the setters leave the look-up's message alone";
    dm.Connection.OnTrace = nullptr;
}

TEST_F(TarifaTest, ADatabaseErrorIsCaughtIntoTheMessage)
{
    trecho("00010", "0001", "0002");
    TKyZConnection fechada;
    t.setConnection(&fechada);
    EXPECT_EQ(t.Connection(), &fechada);
    EXPECT_FALSE(t.Busca());
    EXPECT_FALSE(t.MsgErro().isEmpty());
}

} // namespace
