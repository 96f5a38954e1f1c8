// The fare read inside a statement's SQL (Func_ConsTarifa, Func_ConsTarifaAdicional,
// Func_ConsTarifaSeguro) equals the fare engine's on the same journeys, to the cent, and a
// journey without a fare reads as NULL; the fare period of a line gives the date's fare.

#include "engines_support.h"

#include "KyQuery.h"
#include "KyTarifaTS.h"

namespace {

class TarifaSqlTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        exec(redeTarifas());
        t.setConnection(&dm.Connection);
    }
    TKyTarifaTS t;
};

TEST_F(TarifaSqlTest, FunctionsReadTheEnginesFare)
{
    struct Caso {
        const char *linha, *origem, *destino, *embarque, *desembarque;
        int tipo;
        TDateTime dia;
    };
    const TDateTime jan = TDateTime::fromDate(2024, 3, 10), jun = TDateTime::fromDate(2024, 7, 1);
    int comparados = 0;
    for (const Caso& c : std::initializer_list<Caso>{
             {"00010", "0001", "0002", "0001", "0002", 1, jan},
             {"00010", "0001", "0002", "0001", "0002", 2, jan},
             {"00010", "0002", "0001", "0002", "0001", 1, jun},
             {"00010", "0001", "0004", "0001", "0004", 1, jun},
             // Sold through the line's resource, and on the state line.
             {"00010", "0001", "0002", "0001", "0004", 1, jan},
             {"00010", "0002", "0004", "0002", "0004", 1, jan},
         }) {
        TConsultaTarifa p;
        p.Linha = QString::fromLatin1(c.linha);
        p.Origem = QString::fromLatin1(c.origem);
        p.Destino = QString::fromLatin1(c.destino);
        p.Embarque = QString::fromLatin1(c.embarque);
        p.Desembarque = QString::fromLatin1(c.desembarque);
        p.TipoVeiculo = c.tipo;
        p.DataOperacao = c.dia;
        ASSERT_TRUE(t.Busca(p)) << t.MsgErro().toStdString();
        const Variant adicional =
            KyScalar(dm.Connection, QStringLiteral("SELECT Adicional FROM Proc_ConsTarifa WHERE Mensagem = 'OK'"));
        auto q = KyOpenQuery(dm.Connection, QStringLiteral(R"(
            SELECT Func_ConsTarifa(:L, :O, :D, :E, :De, :T, :Dia, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE) AS Tarifa,
                   Func_ConsTarifaAdicional(:L, :E, :De, :T, :Dia) AS Adicional,
                   Func_ConsTarifaSeguro(Linha.PoderConcedente_Id, :Km) AS Seguro,
                   IFNULL((SELECT COUNT(*) FROM SeguroPoderConcedente
                            WHERE PoderConcedente_Id = Linha.PoderConcedente_Id), 0) AS Faixas
              FROM Linha WHERE Linha.Codigo = :LinhaTarifa)"),
                             {{"L", p.Linha},
                              {"O", p.Origem},
                              {"D", p.Destino},
                              {"E", p.Embarque},
                              {"De", p.Desembarque},
                              {"T", c.tipo},
                              {"Dia", c.dia, ftDate},
                              {"Km", t.KmTotal().toDouble()},
                              {"LinhaTarifa", t.LinhaTarifa()}});
        const std::string nome = std::string(c.linha) + " " + c.origem + "-" + c.destino + " " + c.embarque + "-"
                                 + c.desembarque + " tipo " + std::to_string(c.tipo);
        EXPECT_EQ(q->FieldByName("Tarifa").AsCurrency(), t.Tarifa()) << nome;
        // The add-ons of the boarding-alighting journey, without the toll the engine folds in.
        if (std::string(c.origem) == c.embarque && std::string(c.destino) == c.desembarque) {
            EXPECT_EQ(q->FieldByName("Adicional").AsCurrency(), Currency::fromDouble(adicional.toDouble())) << nome;
        }
        if (q->FieldByName("Faixas").AsInteger() > 0) {
            EXPECT_EQ(q->FieldByName("Seguro").AsCurrency(), t.Seguro()) << nome;
        }
        ++comparados;
    }
    EXPECT_EQ(comparados, 6);

    // No fare for the stretch or no line: NULL fare, no add-on; no insurance table: 0.
    EXPECT_TRUE(KyScalar(dm.Connection, QStringLiteral("SELECT Func_ConsTarifa('00010', '0004', '0009', '0004', '0009',"
                                                       " 1, '2024-03-10', TRUE, TRUE, FALSE, FALSE, FALSE, FALSE)"))
                    .isNullOrUnassigned());
    EXPECT_TRUE(KyScalar(dm.Connection, QStringLiteral("SELECT Func_ConsTarifa('0''9', '0001', '0002', '0001', '0002',"
                                                       " 1, '2024-03-10', TRUE, TRUE, FALSE, FALSE, FALSE, FALSE)"))
                    .isNullOrUnassigned());
    EXPECT_EQ(KyScalar(dm.Connection,
                       QStringLiteral("SELECT Func_ConsTarifaAdicional('0''9', '0001', '0002', 1, '2024-03-10')"))
                  .toDouble(),
              0.0);
    EXPECT_EQ(KyScalar(dm.Connection, QStringLiteral("SELECT Func_ConsTarifaSeguro(2, 100)")).toDouble(), 0.0);
    // The discount percentage of no applicable rule is 0.
    EXPECT_EQ(KyScalar(dm.Connection,
                       QStringLiteral("SELECT Func_ConsDesconto('Efetivo', CURRENT_DATE, NULL, '00010', '2024-03-10',"
                                      " '08:00', 'Ida', '0001', '0002', '0001', '0002', 1)"))
                  .toDouble(),
              0.0);
}

// The fare of every date equals the fare on the first day of its fare period, across validities of
// the line's and of its state line's authority and a toll and a boarding fee changing in between;
// the periods start at the validities of either authority.
TEST_F(TarifaSqlTest, FarePeriodGivesEachDatesFare)
{
    exec({QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima)"
                         " VALUES (5, 2, '2024-09-01', 0)"),
          QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                         " PisoPoderConcedente_Id, Valor) VALUES (5, 3, 3, 0.25)")});
    auto q = KyOpenQuery(dm.Connection, QStringLiteral(R"(
        SELECT COUNT(*) AS Casos, SUM(Tarifa IS NOT NULL) AS ComTarifa,
               SUM(NOT Tarifa <=> Func_ConsTarifa(Linha, Origem, Destino, Origem, Destino, Tipo, Periodo,
                                                   TRUE, TRUE, FALSE, FALSE, FALSE, FALSE)) AS Diferentes,
               COUNT(DISTINCT Tarifa) AS Tarifas,
               GROUP_CONCAT(DISTINCT IFNULL(Periodo, '-') ORDER BY Periodo SEPARATOR ' ') AS Periodos
          FROM (SELECT Casos.*, Datas.Dia, Periodo.Inicio AS Periodo,
                       Func_ConsTarifa(Casos.Linha, Casos.Origem, Casos.Destino, Casos.Origem, Casos.Destino,
                                       Casos.Tipo, Datas.Dia, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE) AS Tarifa
                  FROM (SELECT '00010' AS Linha, '0001' AS Origem, '0002' AS Destino, 1 AS Tipo
                        UNION ALL SELECT '00010', '0001', '0002', 2 UNION ALL SELECT '00010', '0002', '0001', 1
                        UNION ALL SELECT '00010', '0001', '0004', 1 UNION ALL SELECT '00010', '0002', '0004', 1
                        UNION ALL SELECT '00020', '0002', '0004', 1) AS Casos
                  CROSS JOIN (SELECT DATE_ADD('2023-12-20', INTERVAL seq * 9 DAY) AS Dia FROM seq_0_to_45)
                             AS Datas
                  LEFT JOIN ViewTarifaPeriodo AS Periodo ON Periodo.Linha_Codigo = Casos.Linha
                       AND Periodo.Inicio <= Datas.Dia AND (Periodo.Fim IS NULL OR Datas.Dia < Periodo.Fim))
               AS Datados)"));
    EXPECT_EQ(q->FieldByName("Casos").AsInteger(), 6 * 46);
    EXPECT_GT(q->FieldByName("ComTarifa").AsInteger(), 6 * 40);
    EXPECT_GT(q->FieldByName("Tarifas").AsInteger(), 6);
    EXPECT_EQ(q->FieldByName("Diferentes").AsInteger(), 0);
    EXPECT_EQ(q->FieldByName("Periodos").AsString(), QStringLiteral("- 2024-01-01 2024-06-01 2024-09-01 2025-01-01"));
    // Each period of line 00010 up to the next; 00020 (DER-PR only) from its own validities.
    EXPECT_EQ(KyScalar(dm.Connection,
                       QStringLiteral("SELECT GROUP_CONCAT(Linha_Codigo, ' ', Inicio, '-', IFNULL(Fim, '') ORDER BY"
                                      " Linha_Codigo, Inicio SEPARATOR ', ') FROM ViewTarifaPeriodo"))
                  .toString(),
              QStringLiteral("00010 2024-01-01-2024-06-01, 00010 2024-06-01-2024-09-01, 00010 2024-09-01-2025-01-01, "
                             "00010 2025-01-01-, 00020 2024-01-01-2024-09-01, 00020 2024-09-01-"));
}

} // namespace
