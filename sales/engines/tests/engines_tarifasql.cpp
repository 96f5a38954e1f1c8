// The fare read inside a statement's SQL (Func_ConsTarifa, Func_ConsTarifaAdicional,
// Func_ConsTarifaSeguro) equals the fare engine's on the same journeys, to the cent, and a
// journey without a fare reads as NULL; the fare period of a line gives the date's fare.

#include "engines_support.h"

#include "KyQuery.h"
#include "KyTarifaTS.h"

namespace {

// Engine and SQL functions run over one connection and one set of fare tables, so a difference
// between them comes from the calculation and not from the data.
class TarifaSqlTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        exec(redeTarifas());
        // The engine must use dm.Connection: the tests read the Proc_ConsTarifa table on that
        // connection after a search.
        t.setConnection(&dm.Connection);
    }
    TKyTarifaTS t;
};

TEST_F(TarifaSqlTest, FunctionsReadTheEnginesFare)
{
    // A journey has two stretches: the one ticketed (origin and destination) and the one travelled
    // (boarding and alighting). They differ when the seat is sold through the line's resource.
    struct Caso {
        const char *linha, *origem, *destino, *embarque, *desembarque;
        int tipo;
        TDateTime dia;
    };
    // The names stand for the fare periods and not the months of the dates: 10 March lies in the
    // period that starts in January, 1 July in the one that starts in June.
    const TDateTime jan = TDateTime::fromDate(2024, 3, 10), jun = TDateTime::fromDate(2024, 7, 1);
    // Counts the journeys that got through the whole loop body, so the check after the loop fails
    // if a case is added or dropped without notice.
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
        // A fresh request for each case, so no field is carried over from the journey before.
        TConsultaTarifa p;
        p.Linha = QString::fromLatin1(c.linha);
        p.Origem = QString::fromLatin1(c.origem);
        p.Destino = QString::fromLatin1(c.destino);
        p.Embarque = QString::fromLatin1(c.embarque);
        p.Desembarque = QString::fromLatin1(c.desembarque);
        p.TipoVeiculo = c.tipo;
        p.DataOperacao = c.dia;
        // An assertion and not an expectation: fare, kilometres and fare line read from t below
        // belong to a successful search, and comparing them after a failed one would say nothing.
        ASSERT_TRUE(t.Busca(p)) << t.MsgErro().toStdString();
        // Taken from the procedure's row and not from t, because the engine's own add-on figure
        // has the toll in it while Func_ConsTarifaAdicional leaves the toll out. It is read
        // directly after Busca, while the row is this journey's.
        const Variant adicional =
            KyScalar(dm.Connection, QStringLiteral("SELECT Adicional FROM Proc_ConsTarifa WHERE Mensagem = 'OK'"));
        // The insurance is asked for with what the engine found: its total kilometres and the line
        // whose fare it used, which can be another than the line sold. That line's authority
        // decides the insurance table. Faixas counts the authority's bands, so the check below can
        // tell a missing table from a value. The date is bound as ftDate, so the functions get a
        // day without a time.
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
        // Goes with each failure, since six journeys run through the same expectations.
        const std::string nome = std::string(c.linha) + " " + c.origem + "-" + c.destino + " " + c.embarque + "-"
                                 + c.desembarque + " tipo " + std::to_string(c.tipo);
        // Both sides are Currency, so they must agree exactly, with no tolerance.
        EXPECT_EQ(q->FieldByName("Tarifa").AsCurrency(), t.Tarifa()) << nome;
        // The add-ons of the boarding-alighting journey, without the toll the engine folds in.
        if (std::string(c.origem) == c.embarque && std::string(c.destino) == c.desembarque) {
            // Five of the six journeys get here. The one ticketed 0001-0002 but travelled
            // 0001-0004 is left out: the function is given only the boarding and alighting
            // sections, so it would price a different stretch from the one ticketed.
            EXPECT_EQ(q->FieldByName("Adicional").AsCurrency(), Currency::fromDouble(adicional.toDouble())) << nome;
        }
        // An authority without bands makes the function return 0, as checked further down, so the
        // engine's insurance is compared only where bands exist.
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
    // The doubled quote is SQL's escape, so the code looked up is 0'9. A line code with a quote in
    // it has to pass through the function as plain data and simply match no line.
    EXPECT_TRUE(KyScalar(dm.Connection, QStringLiteral("SELECT Func_ConsTarifa('0''9', '0001', '0002', '0001', '0002',"
                                                       " 1, '2024-03-10', TRUE, TRUE, FALSE, FALSE, FALSE, FALSE)"))
                    .isNullOrUnassigned());
    // Unlike the fare, a missing add-on reads as 0 and not NULL, so a sum that includes it does
    // not turn into NULL.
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
    // Gives authority 2 a second validity in the middle of the range, with a coefficient to price
    // it. Its date becomes a period start for 00020, and also for 00010, whose fares can come from
    // either authority.
    exec({QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima)"
                         " VALUES (5, 2, '2024-09-01', 0)"),
          QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                         " PisoPoderConcedente_Id, Valor) VALUES (5, 3, 3, 0.25)")});
    // Six journeys are crossed with 46 dates, nine days apart, from 2023-12-20 to 2025-01-28. Each
    // date's fare is set against the fare on the first day of its period. A period includes its
    // start and excludes its end. The LEFT JOIN keeps dates that fall in no period, and <=> counts
    // two NULLs as equal, so a date without a fare agrees with a period without one. NOT binds
    // more loosely than <=>, so it negates the whole comparison.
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
    // Exactly 276 rows. If two periods of a line overlapped, the join would return a date twice
    // and the count would rise.
    EXPECT_EQ(q->FieldByName("Casos").AsInteger(), 6 * 46);
    // Two NULLs pass as equal, so more than 240 of the 276 rows must carry a fare; otherwise
    // finding no difference would prove little.
    EXPECT_GT(q->FieldByName("ComTarifa").AsInteger(), 6 * 40);
    // Six journeys with fixed prices could show six fares at most. A seventh proves that at least
    // one journey changes its fare within the range.
    EXPECT_GT(q->FieldByName("Tarifas").AsInteger(), 6);
    EXPECT_EQ(q->FieldByName("Diferentes").AsInteger(), 0);
    // The dash stands for 20 and 29 December 2023, which come before the first period; NULL sorts
    // first. The step of nine days lands exactly on 2025-01-01, so a period's first day is tested
    // too.
    EXPECT_EQ(q->FieldByName("Periodos").AsString(), QStringLiteral("- 2024-01-01 2024-06-01 2024-09-01 2025-01-01"));
    // Each period of line 00010 up to the next; 00020 (DER-PR only) from its own validities.
    EXPECT_EQ(KyScalar(dm.Connection,
                       QStringLiteral("SELECT GROUP_CONCAT(Linha_Codigo, ' ', Inicio, '-', IFNULL(Fim, '') ORDER BY"
                                      " Linha_Codigo, Inicio SEPARATOR ', ') FROM ViewTarifaPeriodo"))
                  .toString(),
              QStringLiteral("00010 2024-01-01-2024-06-01, 00010 2024-06-01-2024-09-01, 00010 2024-09-01-2025-01-01, "
                             "00010 2025-01-01-, 00020 2024-01-01-2024-09-01, 00020 2024-09-01-"));
}

// The sale reads a kept fare row with its kept fee and toll wherever one serves the journey. After
// each kind of change to what those rows are worked out from, every journey between the three
// sections of the lines' itineraries on either line, each vehicle type, on every date a validity, a fee or a toll
// starts (and the day before the first), gets from Proc_ConsTarifa the row the computation gives
// (Proc_ConsTarifaCalculada), message and every part; and the rows the triggers keep are those the full rework makes.
TEST_F(TarifaSqlTest, KeptFareRowsEqualTheComputedFareAfterEachChange)
{
    // Every journey's row both ways in TarifaComparada (dm.Connection's temporary table).
    const auto comparar = [this] {
        // The temporary table outlives the call, so it is created once and emptied on each run.
        // For each journey the first procedure's row is flattened to text, the result table is
        // emptied so that this row cannot be read again as the second one, and the computed row is
        // flattened the same way. CONCAT_WS leaves NULLs out, which is why a missing TipoRecurso
        // is written as a dash. The day before the first validity brings in journeys without a
        // fare, where the messages are what is compared.
        KyExecSQL(dm.Connection, QStringLiteral(R"(
            BEGIN NOT ATOMIC
                DECLARE vMantida, vCalculada TEXT;
                CREATE TEMPORARY TABLE IF NOT EXISTS TarifaComparada (Jornada TEXT, Mantida TEXT, Calculada TEXT);
                DELETE FROM TarifaComparada;
                FOR J IN (SELECT Linha.Codigo AS L, A.Codigo AS A, B.Codigo AS B, TipoVeiculo.Id AS T, Dia.D
                            FROM Linha
                            JOIN Seccionamento AS A ON A.Id IN (1, 2, 4)
                            JOIN Seccionamento AS B ON B.Id IN (1, 2, 4) AND B.Id <> A.Id
                            JOIN TipoVeiculo
                            JOIN (SELECT VigenciaTarifaData AS D FROM VigenciaTarifa
                                  UNION SELECT MIN(VigenciaTarifaData) - INTERVAL 1 DAY FROM VigenciaTarifa
                                  UNION SELECT VigenciaTarifa FROM TaxaEmbarque
                                  UNION SELECT DataVigencia FROM PracaPedagioItem) AS Dia
                           WHERE Linha.Id IN (1, 2)) DO
                    CALL Proc_ConsTarifa(J.L, J.A, J.B, J.A, J.B, J.T, J.D, 1, 0);
                    SELECT CONCAT_WS('|', Mensagem, Linha, TarifaCalc, Tarifa, TarifaReferencial, Seguro, TaxaEmbarque,
                                     Adicional, Pedagio, DescontoRecurso, KmTotal, KmRecurso, TarifaAntesDoRecurso,
                                     IFNULL(TipoRecurso, '-'))
                      INTO vMantida FROM Proc_ConsTarifa;
                    DELETE FROM Proc_ConsTarifa;
                    CALL Proc_ConsTarifaCalculada(J.L, J.A, J.B, J.A, J.B, J.T, J.D, 1, 0);
                    SELECT CONCAT_WS('|', Mensagem, Linha, TarifaCalc, Tarifa, TarifaReferencial, Seguro, TaxaEmbarque,
                                     Adicional, Pedagio, DescontoRecurso, KmTotal, KmRecurso, TarifaAntesDoRecurso,
                                     IFNULL(TipoRecurso, '-'))
                      INTO vCalculada FROM Proc_ConsTarifa;
                    INSERT INTO TarifaComparada VALUES (CONCAT_WS(' ', J.L, J.A, J.B, J.T, J.D), vMantida, vCalculada);
                END FOR;
            END)"));
        // Sums the comparison up in one line: two differences in 100 journeys, 80 of them priced,
        // read "2 de 100, 80 com tarifa: " followed by one differing journey with both rows. MIN
        // skips the NULLs of equal rows, and with no difference at all IFNULL drops the tail.
        // Callers test for the prefix "0 de ", which "10 de " does not match. With no journeys the
        // sums are NULL and the prefix is missing too, so an empty comparison fails.
        return KyScalar(dm.Connection, QStringLiteral(R"(
            SELECT CONCAT(SUM(NOT Mantida <=> Calculada), ' de ', COUNT(*), ', ', SUM(Calculada LIKE 'OK|%'),
                          ' com tarifa', IFNULL(CONCAT(': ', MIN(IF(Mantida <=> Calculada, NULL,
                                                                   CONCAT(Jornada, ' ', Mantida, ' x ', Calculada)))), ''))
              FROM TarifaComparada)"))
            .toString();
    };
    // The kept rows as text, and the same after the full rework.
    const auto mantidas = [this] {
        // One text for all four kept tables. The rows are put in key order so that the text
        // depends on their content and not on how they are stored, and NULLs that CONCAT_WS would
        // drop are written as a dash. The fare table is reduced to its MD5 to keep the text short;
        // a failure there shows that something differs but not which row.
        return KyScalar(dm.Connection, QStringLiteral(R"(
            SELECT CONCAT_WS(' / ',
                (SELECT MD5(GROUP_CONCAT(CONCAT_WS(',', ItinerarioLinha_Id, PrefixoLinha_Id, VigenciaTarifa_Id, Sentido,
                                                   TarifaCalculada, TarifaManual, Tarifa, TarifaReferencial, Km,
                                                   Adicional, SeguroAdicional, IFNULL(SeguroTabela, '-'))
                                         ORDER BY ItinerarioLinha_Id, PrefixoLinha_Id, VigenciaTarifa_Id, Sentido))
                   FROM TarifaItinerario),
                (SELECT GROUP_CONCAT(CONCAT_WS(',', ItinerarioLinha_Id, Sentido, Inicio, IFNULL(Fim, '-'), Valor)
                                     ORDER BY ItinerarioLinha_Id, Sentido, Inicio) FROM TaxaEmbarqueItinerario),
                (SELECT GROUP_CONCAT(CONCAT_WS(',', VigenciaTarifa_Id, PoderConcedente_Id, Inicio, IFNULL(Fim, '-'))
                                     ORDER BY VigenciaTarifa_Id) FROM VigenciaTarifaPeriodo),
                (SELECT GROUP_CONCAT(CONCAT_WS(',', Linha_Id, TipoVeiculo_Id, PrefixoLinha_Id)
                                     ORDER BY Linha_Id, TipoVeiculo_Id) FROM PrefixoLinhaTipoVeiculo))
            )"))
            .toString();
    };
    // Rebuilds the same four tables that mantidas reads, with NULL for every argument so that no
    // single line, itinerary or validity limits the work.
    const auto refeitas = [this] {
        exec({QStringLiteral("CALL Proc_AtualizarVigenciaTarifaPeriodo(NULL)"),
              QStringLiteral("CALL Proc_AtualizarPrefixoLinhaTipoVeiculo(NULL)"),
              QStringLiteral("CALL Proc_AtualizarTarifaItinerario(NULL, NULL, NULL, NULL)"),
              QStringLiteral("CALL Proc_AtualizarTaxaEmbarqueItinerario(NULL, NULL)")});
    };

    // The starting point: nothing has been reworked yet, so these are the rows as they were kept
    // while the fixture's data went in.
    const QString antes = comparar();
    EXPECT_TRUE(antes.startsWith(QStringLiteral("0 de "))) << antes.toStdString();
    // The kept row is what the sale reads: one changed behind the triggers shows, the rework mends it.
    exec({QStringLiteral("UPDATE TarifaItinerario SET Tarifa = Tarifa + 1 WHERE ItinerarioLinha_Id = 3")});
    // Shows that the comparison is able to fail. If the sale worked each fare out afresh, the
    // altered row would go unnoticed and every check below would pass without testing the kept
    // rows.
    EXPECT_FALSE(comparar().startsWith(QStringLiteral("0 de ")));
    // The extra 1.00 has to be gone before the list starts, or the first change would be blamed
    // for it.
    refeitas();
    EXPECT_TRUE(comparar().startsWith(QStringLiteral("0 de ")));

    // The name appears in the failure message and the statement is run as it stands.
    struct Mudanca {
        const char* nome;
        const char* sql;
    };
    // The changes build on one another and nothing is undone between them, so their order matters.
    // Validity 5 is added without coefficients, then gets those of validity 2 raised by a tenth,
    // as earlier entries left them, and only then changes its date. Validity 6 shares the date
    // 2024-06-01 with an existing one until it is deleted. The insurance band at 420 km meets the
    // 420 km an earlier entry gave itinerary 1. A new entry belongs after the rows it needs and
    // before those that delete them.
    for (const Mudanca& m : std::initializer_list<Mudanca>{
             {"the resource turned off", "UPDATE LinhaRecurso SET Ativo = 0"},
             {"a manual fare", "INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id,"
                               " ValorIda, ValorVolta, ValorIdaReferencial, ValorVoltaReferencial)"
                               " VALUES (2, 1, 2, 80, 75, 90, 85)"},
             {"a manual fare changed", "UPDATE TarifaManual SET ValorVolta = 66.66 WHERE ItinerarioLinha_Id = 2"},
             {"a manual fare moved", "UPDATE TarifaManual SET PrefixoLinha_Id = 2 WHERE ItinerarioLinha_Id = 2"},
             {"a manual fare deleted", "DELETE FROM TarifaManual WHERE ItinerarioLinha_Id = 1"},
             {"a coefficient changed", "UPDATE CoeficienteTarifario SET Valor = 0.3 WHERE VigenciaTarifa_Id = 1"
                                       " AND VeiculoPoderConcedente_Id = 1 AND PisoPoderConcedente_Id = 2"},
             {"a coefficient added", "INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                                     " PisoPoderConcedente_Id, Valor) VALUES (4, 1, 1, 0.2)"},
             {"a coefficient deleted", "DELETE FROM CoeficienteTarifario WHERE VigenciaTarifa_Id = 2"
                                       " AND VeiculoPoderConcedente_Id = 2 AND PisoPoderConcedente_Id = 2"},
             {"kilometres changed", "UPDATE KmPisoTrecho SET Km = 420 WHERE ItinerarioLinha_Id = 1"
                                    " AND PisoPoderConcedente_Id = 1"},
             {"kilometres added", "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km)"
                                  " VALUES (3, 1, 40)"},
             {"kilometres deleted", "DELETE FROM KmPisoTrecho WHERE ItinerarioLinha_Id = 2"
                                    " AND PisoPoderConcedente_Id = 2"},
             {"an add-on", "INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id,"
                           " Valor, Ida, Volta) VALUES (2, 2, 2, 4.4, 0, 1), (2, 2, 3, 1.25, 1, 1)"},
             {"an add-on changed", "UPDATE AdicionalTarifa SET Valor = 8, Volta = 1 WHERE VigenciaTarifa_Id = 1"
                                   " AND ItinerarioLinha_Id = 1 AND TipoAdicionalTarifa_Id = 1"},
             {"an add-on deleted", "DELETE FROM AdicionalTarifa WHERE TipoAdicionalTarifa_Id = 2"
                                   " AND ItinerarioLinha_Id = 1"},
             {"an add-on kind turned insurance", "UPDATE TipoAdicionalTarifa SET Seguro = 1 WHERE Id = 1"},
             {"an add-on kind deleted", "DELETE FROM TipoAdicionalTarifa WHERE Id = 3"},
             {"a second prefix of a vehicle type", "INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id,"
                                                   " Prefixo, Ativo) VALUES (4, 1, 2, '10-03', 1)"},
             {"a prefix turned inactive", "UPDATE PrefixoLinha SET Ativo = 0 WHERE Id = 2"},
             {"a prefix's vehicle type", "UPDATE PrefixoLinha SET VeiculoPoderConcedente_Id = 1 WHERE Id = 4"},
             {"an authority's vehicle type changed",
              "UPDATE VeiculoPoderConcedente SET TipoVeiculo_Id = 2 WHERE Id = 1"},
             {"a prefix deleted", "DELETE FROM PrefixoLinha WHERE Id = 1"},
             {"a validity added",
              "INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima)"
              " VALUES (5, 1, '2024-09-01', 0)"},
             {"its coefficients",
              "INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
              " PisoPoderConcedente_Id, Valor) SELECT 5, VeiculoPoderConcedente_Id,"
              " PisoPoderConcedente_Id, Valor * 1.1 FROM CoeficienteTarifario WHERE VigenciaTarifa_Id = 2"},
             {"a second validity on one date", "INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData,"
                                               " TarifaMinima) VALUES (6, 1, '2024-06-01', 10)"},
             {"a validity's date moved", "UPDATE VigenciaTarifa SET VigenciaTarifaData = '2024-10-01' WHERE Id = 5"},
             {"a least fare changed", "UPDATE VigenciaTarifa SET TarifaMinima = 120 WHERE Id = 1"},
             {"a validity deleted", "DELETE FROM VigenciaTarifa WHERE Id = 6"},
             {"the authority's ICMS on", "UPDATE PoderConcedente SET IncideICMS = 1"},
             {"the authority's rounding", "UPDATE PoderConcedente SET Arredonda = 1 WHERE Id = 1"},
             {"an insurance band added", "INSERT INTO SeguroPoderConcedente (PoderConcedente_Id, Km, Valor)"
                                         " VALUES (1, 420, 2.9), (2, 200, 1.7)"},
             {"an insurance band changed", "UPDATE SeguroPoderConcedente SET Valor = 3.1 WHERE Km = 420"},
             {"an insurance band deleted", "DELETE FROM SeguroPoderConcedente WHERE Km = 350"},
             {"a line's ICMS state", "UPDATE Linha SET UF_Id_ICMS = 1 WHERE Id = 2"},
             {"a state's ICMS", "UPDATE UF SET ICMSSaida = 17 WHERE Id = 2"},
             {"a locality's state", "UPDATE Localidade SET UF_Id = 1 WHERE Id = 2"},
             {"a section's locality", "UPDATE Seccionamento SET Localidade_Id = 1 WHERE Id = 4"},
             {"a line's authority", "UPDATE Linha SET PoderConcedente_Id = 1 WHERE Id = 2"},
             {"a boarding fee added", "INSERT INTO TaxaEmbarque (Seccionamento_Id, Km, Valor, VigenciaTarifa)"
                                      " VALUES (4, 500, 2.2, '2024-03-01'), (2, 50, 0, '2024-07-01')"},
             {"a boarding fee changed", "UPDATE TaxaEmbarque SET Valor = 6.1, Km = 300 WHERE Seccionamento_Id = 1"
                                        " AND Valor = 5.5"},
             {"a boarding fee moved", "UPDATE TaxaEmbarque SET Seccionamento_Id = 4 WHERE Valor = 7"},
             {"a boarding fee deleted", "DELETE FROM TaxaEmbarque WHERE Seccionamento_Id = 2 AND Valor = 3"},
             {"a toll value", "INSERT INTO PracaPedagioItem (PracaPedagio_Id, ValorIda, ValorVolta, DataVigencia)"
                              " VALUES (2, 3.3, 3.1, '2024-08-01')"},
             {"an itinerary added", "INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id,"
                                    " SeccionamentoFinal_Id, Position) VALUES (4, 1, 4, 2, 3)"},
             {"its kilometres", "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km)"
                                " VALUES (4, 1, 100), (4, 2, 10)"},
             {"an itinerary's sections", "UPDATE ItinerarioLinha SET SeccionamentoInicial_Id = 2,"
                                         " SeccionamentoFinal_Id = 4 WHERE Id = 4"},
             {"an itinerary's kilometres deleted", "DELETE FROM KmPisoTrecho WHERE ItinerarioLinha_Id = 4"},
             {"an itinerary deleted", "DELETE FROM ItinerarioLinha WHERE Id = 4"},
         }) {
        // One statement per step, so a difference found next is due to this change on top of the
        // earlier ones.
        exec({QString::fromUtf8(m.sql)});
        const QString r = comparar();
        // Equal rows are not enough: if no journey had a fare any more, both sides would agree on
        // the error message alone. The comma and space in the search text keep ", 10 com tarifa"
        // from being taken for zero. As an expectation it lets the remaining changes run after a
        // failure.
        EXPECT_TRUE(r.startsWith(QStringLiteral("0 de ")) && !r.contains(QStringLiteral(", 0 com tarifa")))
            << m.nome << ": " << r.toStdString();
    }
    // The text has to be taken before the rework overwrites the tables. This last check also
    // covers kept rows that no compared journey reads, such as those of a superseded prefix.
    const QString kept = mantidas();
    refeitas();
    EXPECT_EQ(mantidas(), kept);
}

} // namespace
