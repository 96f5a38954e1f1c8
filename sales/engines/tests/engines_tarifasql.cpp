// The fare read inside a statement's SQL (Func_ConsTarifa, Func_ConsTarifaAdicional,
// Func_ConsTarifaSeguro) equals the fare engine's on the same journeys, to the cent, and a
// journey without a fare reads as NULL.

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

} // namespace
