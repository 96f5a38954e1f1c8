// The fare reports' logic over the sale fixture's fares (line 00010 with its resource, manual fare
// and add-ons): the named parameters of the five stored reports, the synthetic and analytic list
// priced through the engines, and the computed fare table by direction.

#include "RelatoriosTarifa.h"
#include "KyTestDescontos.h"

#include "KyDBClient.h"
#include "Params.h"
#include "engines_support.h"

#include <initializer_list>

namespace {

TDateTime dia(int a, int m, int d)
{
    return TDateTime::fromDate(a, m, d);
}

// The fields of the current row joined by "|": money in its canonical text, "-" for an empty one.
QString campos(DataSet& ds, std::initializer_list<const char*> nomes)
{
    QStringList r;
    for (const char* n : nomes) {
        const Field& f = ds.FieldByName(n);
        r << (f.IsNull() ? QStringLiteral("-") : f.DataType() == ftCurrency ? f.AsCurrency().toString() : f.AsString());
    }
    return r.join(QLatin1Char('|'));
}

// Every row of the dataset, through campos.
QStringList linhas(DataSet& ds, std::initializer_list<const char*> nomes)
{
    QStringList r;
    for (ds.First(); !ds.Eof(); ds.Next())
        r << campos(ds, nomes);
    return r;
}

TEST(RelTarifa, OsParametrosDeCadaRelatorio)
{
    struct Caso {
        TTipoRelTarifa tipo;
        int relatorio;
        TFiltroRelTarifa filtro;
        const char* parametros;
    };
    const auto filtro = [](bool ida, const char* origem, const char* destino, std::optional<int> tipo, const char* pct,
                           int contrato) {
        TFiltroRelTarifa f;
        f.Ida = ida;
        f.Linha_Codigo = QStringLiteral("00010");
        f.DataVigencia = dia(2024, 6, 1);
        f.SeccOrigem_Codigo = QString::fromLatin1(origem);
        f.SeccDestino_Codigo = QString::fromLatin1(destino);
        f.TipoVeiculo_Id = tipo;
        f.Percentual = reais(pct);
        f.Contrato_Id = contrato;
        return f;
    };
    const Caso casos[] = {
        {rtTarifa, 66, filtro(true, "", "", std::nullopt, "0", 0), "Ida=1|Linha_Codigo=00010|DataVigencia=2024-06-01"},
        {rtTarifaAgencia, 65, filtro(false, "0001", "0002", 2, "0", 0),
         "Ida=0|Linha_Codigo=00010|DataVigencia=2024-06-01|SeccOrigem_Codigo=0001|SeccDestino_Codigo=0002|TipoVeiculo_"
         "Id=2"},
        {rtTarifaTurismo, 62, filtro(true, "", "0004", std::nullopt, "0", 7),
         "Contrato_id=7|Ida=1|Linha_Codigo=00010|DataVigencia=2024-06-01|SeccDestino_Codigo=0004"},
        {rtTarifaManualResumo, 79, filtro(true, "", "", 1, "0", 0),
         "Ida=1|Linha_Codigo=00010|DataVigencia=2024-06-01|TipoVeiculo_Id=1"},
        {rtTarifaManualResumo, 79, filtro(true, "", "", std::nullopt, "12.5", 0),
         "Ida=1|Linha_Codigo=00010|DataVigencia=2024-06-01|Percentual=12.5"},
        // Neither the percentage nor the contract belong to the other reports.
        {rtTarifaManualCompleto, 67, filtro(true, "", "", std::nullopt, "12.5", 7),
         "Ida=1|Linha_Codigo=00010|DataVigencia=2024-06-01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.relatorio);
        EXPECT_EQ(DefRelTarifa(c.tipo).Relatorio, c.relatorio);
        Params p;
        p.Add(QStringLiteral("Antigo")).setAsInteger(1);
        ParametrosRelTarifa(c.tipo, c.filtro, p);
        QStringList dados;
        for (int i = 0; i < p.Count(); ++i) {
            const Variant& v = p[i].Value();
            dados << p[i].Name() + QLatin1Char('=')
                         + (p[i].DataType() == ftCurrency ? v.toCurrency().toString() : v.toString());
        }
        EXPECT_EQ(dados.join(QLatin1Char('|')), QString::fromLatin1(c.parametros));
        EXPECT_EQ(p.FindParam("Ida")->DataType(), ftInteger);
    }
}

// The sale fixture with its fares, and no discount rules nor sale-by-travel-date rules.
class CargaTarifaTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        exec(redeTarifas());
        PrepararCdsTarifa(cds);
        p.Linha_Codigo = QStringLiteral("00010");
        p.TipoVeiculo_Id = 1;
        p.DataVenda = dia(2024, 3, 1);
    }

    void regra(const char* tipoTarifa, const char* percentual)
    {
        exec({QStringLiteral("INSERT INTO Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa)"
                             " VALUES ('PROMO', %1, 'Efetivo', 1, '%2')")
                  .arg(QString::fromLatin1(percentual), QString::fromUtf8(tipoTarifa))});
        KyFrequenciaVendaDescontos();
    }

    QStringList carregar()
    {
        cds.EmptyDataSet();
        CarregarTarifas(dm, p, cds);
        return linhas(cds, {"Origem_Descricao", "Destino_Descricao", "KmTotal", "Tarifa", "TaxaEmbarque", "Seguro",
                            "Adicional", "SubTotal", "DescontoRecurso", "DescontoEfetivo", "Total", "Percentual",
                            "Diferenca"});
    }

    TKyClientDataSet cds;
    TParamRelTarifa p;
};

// The resource sells Tietê - Ponta Grossa as Tietê - Curitiba: that row comes first (Ponta Grossa
// is nearer), priced as the longer journey less the resource's discount.
TEST_F(CargaTarifaTest, CadaItinerarioComAsPartesDaTarifa)
{
    EXPECT_EQ(
        carregar(),
        (QStringList{"0001 Rodoviária Tietê|0002 Rodoviária Curitiba 0004|300|45|5|2.5|7.5|60|12.5|0|47.5|5.5556|2.5",
                     "0001 Rodoviária Tietê|0002 Rodoviária Curitiba|400|45|7|3.2|19.9|75.1|0|0|75.1|66.8889|30.1"}));
    cds.First();
    EXPECT_EQ(campos(cds, {"Linha_Descricao", "Empresa_Descricao", "TipoVeiculo_Descricao", "Prefixo", "Embarque_Nome",
                           "Sentido", "DataVenda"}),
              QStringLiteral("00010 - Rodoviária Tietê x Rod|00001 - Viação Teste Ltda.|Convencional|10-01|"
                             "0001 Rodoviária Tietê|IDA|01/03/2024"))
        << "texts cut to their fields";

    p.TaxaEmbarque = false;
    EXPECT_EQ(
        carregar().value(1),
        QStringLiteral("0001 Rodoviária Tietê|0002 Rodoviária Curitiba|400|45|0|3.2|19.9|68.1|0|0|68.1|51.3333|23.1"));

    // Backwards: from Curitiba, whose stop comes first that way; the line named that way too.
    p.Sentido = QStringLiteral("Volta");
    p.TaxaEmbarque = true;
    const QStringList volta = carregar();
    ASSERT_EQ(volta.size(), 2);
    EXPECT_TRUE(volta[0].startsWith(QStringLiteral("0002 Rodoviária Curitiba|0001 Rodoviária Tietê|400|45|3|")))
        << volta[0].toStdString();
    EXPECT_TRUE(volta[1].startsWith(QStringLiteral("0002 Rodoviária Curitiba 0004|0001 Rodoviária Tietê|300|45|")))
        << volta[1].toStdString();
    EXPECT_EQ(campos(cds, {"Linha_Descricao", "Sentido"}), QStringLiteral("00010 - Rodoviária Curitiba x |VOLTA"));
}

TEST_F(CargaTarifaTest, ODescontoEfetivoEATarifaZero)
{
    // Over the fare less the resource's discount: 10 % of 32.50 and of 45.00.
    regra("Cheia", "10");
    EXPECT_EQ(
        carregar(),
        (QStringList{
            "0001 Rodoviária Tietê|0002 Rodoviária Curitiba 0004|300|45|5|2.5|7.5|60|12.5|3.25|44.25|-1.6667|-0.75",
            "0001 Rodoviária Tietê|0002 Rodoviária Curitiba|400|45|7|3.2|19.9|75.1|0|4.5|70.6|56.8889|25.6"}));
    // A net rule takes the discount into the fare; all of it leaves a fare of 0 without percentage.
    exec({QStringLiteral("UPDATE Desconto SET TipoTarifa = 'Líquida', Percentagem = 100")});
    EXPECT_EQ(
        carregar(),
        (QStringList{"0001 Rodoviária Tietê|0002 Rodoviária Curitiba 0004|300|12.5|5|2.5|7.5|27.5|12.5|0|15|20|2.5",
                     "0001 Rodoviária Tietê|0002 Rodoviária Curitiba|400|0|7|3.2|19.9|30.1|0|0|30.1|-|30.1"}));
}

TEST_F(CargaTarifaTest, ADataDaViagemSoComARegraDaVendaPorDataDeViagem)
{
    p.DataViagem = dia(2024, 7, 1);
    EXPECT_EQ(carregar().value(1).section(QLatin1Char('|'), 3, 4), QStringLiteral("45|7")) << "the sale date's fares";
    exec({QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, DataFinal) VALUES (900, '2024-06-15', '2024-07-31')"),
          QStringLiteral("INSERT INTO RegrasPorData (Id, Tipo, TipoBloqueio) VALUES (900, 2, 3)"),
          QStringLiteral("INSERT INTO RegrasPorDataVigencia (RegrasPorData_Id, Vigencia_Id) VALUES (900, 900)")});
    EXPECT_EQ(carregar().value(1).section(QLatin1Char('|'), 3, 4), QStringLiteral("50|7.7"))
        << "the newer validity with its minimum fare and fee";
    EXPECT_EQ(campos(cds, {"DataVenda"}), QStringLiteral("01/03/2024"));
    p.DataViagem = TDateTime();
    EXPECT_EQ(carregar().value(1).section(QLatin1Char('|'), 3, 4), QStringLiteral("45|7")) << "no travel date";
    p.DataViagem = dia(2024, 8, 1);
    EXPECT_EQ(carregar().value(1).section(QLatin1Char('|'), 3, 4), QStringLiteral("45|7")) << "outside the rule";
}

TEST_F(CargaTarifaTest, UmaTarifaRecusadaParaACargaComOsCodigosEMantemAsLinhasAnteriores)
{
    // Without the resource Ponta Grossa has its own fare; Curitiba then has no kilometres.
    exec({QStringLiteral("UPDATE LinhaRecurso SET Ativo = 0"),
          QStringLiteral("UPDATE KmPisoTrecho SET Km = 0 WHERE ItinerarioLinha_Id = 1")});
    EXPECT_EQ(erroDe([&] { CarregarTarifas(dm, p, cds); }),
              QStringLiteral("Tarifa não cadastrada para o trecho 0001 x 0002 da linha 00010.\n\n"
                             "Origem x destino: 0001 x 0002\nEmbarque x desembarque: 0001 x 0002"));
    EXPECT_EQ(linhas(cds, {"Origem_Descricao", "Destino_Descricao", "Tarifa"}),
              QStringList{"0001 Rodoviária Tietê|0004 Ponta Grossa|32.5"});
    // A cancel between two rows stops the load the same way.
    exec({QStringLiteral("UPDATE KmPisoTrecho SET Km = 100 WHERE ItinerarioLinha_Id = 1")});
    cds.EmptyDataSet();
    int passos = 0;
    EXPECT_EQ(erroDe([&] {
                  CarregarTarifas(dm, p, cds, [&] {
                      if (++passos == 2)
                          throw EAbort();
                  });
              }),
              QStringLiteral("<abort>"));
    EXPECT_EQ(cds.RecordCount(), 1);
}

// The computed table on the same fixture.
class TabelaTarifaTest : public CargaTarifaTest {
protected:
    void SetUp() override
    {
        CargaTarifaTest::SetUp();
        PrepararCdsResultado(cdsTabela);
        t.Linha_Codigo = QStringLiteral("00010");
        t.DataOperacao = dia(2024, 3, 1);
        t.TipoVeiculo_Id = 1;
    }

    QStringList tabela(std::initializer_list<const char*> nomes)
    {
        cdsTabela.EmptyDataSet();
        CarregarTabelaTarifa(dm, t, cdsTabela);
        return linhas(cdsTabela, nomes);
    }

    TKyClientDataSet cdsTabela;
    TParamTabelaTarifa t;
};

TEST_F(TabelaTarifaTest, ComparativoAgrupadoPelaOrigem)
{
    EXPECT_EQ(tabela({"Quebra", "Descricao", "TarifaCalc_Ida", "TarifaLiquida_Ida", "DifPercentual_Ida", "Tarifa_Ida",
                      "TarifaCalc_Volta"}),
              (QStringList{"1|0001 - Rodoviária Tietê|-|-|-|-|-",
                           "0|     0002 - Rodoviária Curitiba 0004|45|32.5|-27.7778|-|-",
                           "0|     0002 - Rodoviária Curitiba|45|45|0|-|-"}));
    cdsTabela.Last();
    EXPECT_EQ(
        campos(cdsTabela, {"DataOperacao", "Sentido", "TipoVeiculo_Descricao", "Prefixo", "KmTotal", "Linha_Codigo",
                           "Origem_Codigo", "Destino_Codigo", "Embarque_Codigo", "Desembarque_Codigo", "CategoriaZVD"}),
        QStringLiteral("01/03/2024|Ida|Convencional|10-01|400|00010|0001|0002|0001|0002|01"));

    // Only the rows whose fare origin and destination are their own; a filter nothing matches.
    t.ItinerarioRecurso = false;
    EXPECT_EQ(tabela({"Quebra", "Descricao"}),
              (QStringList{"1|0001 - Rodoviária Tietê", "0|     0002 - Rodoviária Curitiba"}));
    t.Origem_Codigo = QStringLiteral("0002");
    EXPECT_EQ(tabela({"Descricao"}), QStringList());
}

TEST_F(TabelaTarifaTest, AgenciaComARegraCheiaELiquida)
{
    t.Tipo = tcAgencia;
    regra("Cheia", "10");
    const std::initializer_list<const char*> agencia = {
        "Tarifa_Ida",          "TaxaEmbarque_Ida",    "Seguro_Ida", "Adicional_Ida", "SubTotal_Ida",
        "DescontoRecurso_Ida", "DescontoEfetivo_Ida", "Total_Ida",  "TarifaCalc_Ida"};
    EXPECT_EQ(tabela(agencia), (QStringList{"-|-|-|-|-|-|-|-|-", "45|5|2.5|7.5|60|12.5|3.25|44.25|-",
                                            "45|7|3.2|19.9|75.1|0|4.5|70.6|-"}));
    // Net: the fare less the discount, nothing in "Efetivo", the subtotal kept.
    exec({QStringLiteral("UPDATE Desconto SET TipoTarifa = 'LÍQUIDA'")});
    EXPECT_EQ(tabela(agencia), (QStringList{"-|-|-|-|-|-|-|-|-", "41.75|5|2.5|7.5|60|12.5|0|47.5|-",
                                            "40.5|7|3.2|19.9|75.1|0|0|75.1|-"}));
    t.Tipo = tcAmbos;
    EXPECT_EQ(tabela({"TarifaCalc_Ida", "TarifaLiquida_Ida", "Tarifa_Ida"}).value(2), QStringLiteral("45|40.5|40.5"));
}

// Both ways: the outbound journey in the _Ida columns and the same itinerary reversed, with the
// return's fee and add-ons, in the _Volta ones.
TEST_F(TabelaTarifaTest, AmbosOsSentidos)
{
    t.Tipo = tcAmbos;
    t.Sentido = stAmbos;
    // Back from Ponta Grossa, which has no boarding fee, the resource still sells the journey to
    // Curitiba: the return fare less the return of Ponta Grossa - Tietê (32.50).
    EXPECT_EQ(tabela({"Sentido", "Tarifa_Ida", "TaxaEmbarque_Ida", "TarifaCalc_Volta", "Tarifa_Volta",
                      "TaxaEmbarque_Volta", "DescontoRecurso_Volta"}),
              (QStringList{"-|-|-|-|-|-|-", "Ida|45|5|45|45|0|12.5", "Ida|45|7|45|45|3|0"}));
    EXPECT_EQ(campos(cdsTabela, {"Seguro_Volta", "Adicional_Volta", "SubTotal_Volta", "Total_Volta"}),
              QStringLiteral("3.2|12.9|64.1|64.1"))
        << "the return's insurance, add-on and toll";
    // "Volta" alone orients each itinerary backwards into the _Ida columns.
    t.Sentido = stVolta;
    EXPECT_EQ(
        tabela({"Quebra", "Descricao", "Sentido", "Tarifa_Ida", "TaxaEmbarque_Ida", "Tarifa_Volta"}),
        (QStringList{"1|0002 - Rodoviária Curitiba|-|-|-|-", "0|     0001 - Rodoviária Tietê|Volta|45|3|-",
                     "1|0002 - Rodoviária Curitiba 0004|-|-|-|-", "0|     0001 - Rodoviária Tietê|Volta|45|0|-"}));
}

TEST_F(TabelaTarifaTest, SemTarifaCalculadaADiferencaFicaVaziaESemTarifaOSentidoFicaVazio)
{
    exec({QStringLiteral("UPDATE CoeficienteTarifario SET Valor = 0 WHERE VeiculoPoderConcedente_Id = 2")});
    t.TipoVeiculo_Id = 2;
    t.Tipo = tcAmbos;
    EXPECT_EQ(tabela({"Quebra", "Destino_Descricao", "TarifaCalc_Ida", "TarifaLiquida_Ida", "DifPercentual_Ida",
                      "Tarifa_Ida", "Total_Ida"}),
              (QStringList{"1|-|-|-|-|-|-", "0|0002 - Rodoviária Curitiba 000|0|57.05|-|57.05|72.05",
                           "0|0002 - Rodoviária Curitiba|0|57.05|-|57.05|87.15"}))
        << "the resource prices its journey from the manual fare too (the destination cut to its 30 characters)";
    exec({QStringLiteral("DELETE FROM TarifaManual")});
    EXPECT_EQ(tabela({"Quebra", "Descricao", "TarifaCalc_Ida", "Tarifa_Ida"}),
              (QStringList{"1|0001 - Rodoviária Tietê|-|-", "0|     0002 - Rodoviária Curitiba 0004|-|-",
                           "0|     0002 - Rodoviária Curitiba|-|-"}))
        << "no fare: the row stays, its figures empty";
}

} // namespace
