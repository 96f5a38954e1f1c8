// The punctuality statement: the planned times at each stop of a trip crossing midnight into a
// locality an hour behind, the stop and running times against the recorded ones in their signed
// texts, the last stop as its own next checkpoint, the passengers from the tickets of each stretch
// or typed for an intermediate trip, the filters, and the 5-day question on both sides of its edge.

#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "Pontualidade.h"

#include <gtest/gtest.h>

namespace pontualidade {
namespace {

SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

class Pontualidade : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'SC', 'SANTA CATARINA', 1), (2, 'MT', 'MATO GROSSO', "
            "1)",
            "INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'JOINVILLE', 1, 0), (2, 'CUIABA', 2, "
            "-60)",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (1, '0001', 'A', 'Agência', 1),"
            " (2, '0002', 'B', 'Agência', 1), (3, '0003', 'C', 'Agência', 2)",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'VIACAO A LTDA', 'VIA A'),"
            " (2, 'Juridica', 'VIACAO B LTDA', 'VIA B'), (5, 'Fisica', 'JOAO AGENTE', 'JOAO')",
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001'), (2, '00002')",
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (5, 'F5')",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo)"
            " VALUES (1, '00100', 1, 1, 3, 'Rodoviário')",
            "INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (11, 1), (12, 2), (13, 3)",
            "INSERT INTO ItinerarioLinhaRota (Id, Linha_Id) VALUES (1, 1)",
            "INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso) VALUES"
            " (1, 11, 'Ida', 0), (1, 12, 'Ida', 80), (1, 13, 'Ida', 200)",
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Seccionamento_Id_Referencia) VALUES (1, 1, 'Ida',"
            " '23:00', 1)",
            "INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida) VALUES (1, 1, '2025-03-10', '23:00')",
            "INSERT INTO ViagemItem (Id, Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada) VALUES"
            " (101, 1, 11, 0, 0), (102, 1, 12, 90, 15), (103, 1, 13, 200, 0)",
            // Left at 23:05; at B from 00:40 to 00:50 of the next day; at C (an hour behind) at 02:10.
            "INSERT INTO CarroTransito (ViagemItem_Id, Pessoa_Id_Agente, DataChegada, HoraChegada, DataSaida, "
            "HoraSaida,"
            " PassChegada, PassEmbarque, PassSaida) VALUES (101, 5, NULL, NULL, '2025-03-10', '23:05', 9, 9, 9),"
            " (102, 5, '2025-03-11', '00:40', '2025-03-11', '00:50', 7, 3, 6),"
            " (103, 5, '2025-03-11', '02:10', NULL, NULL, 0, 0, 0)",
        });
        // A to C, A to B, B to C.
        for (const auto& [emb, des, poltrona] :
             {std::tuple{"0001", "0003", 1}, {"0001", "0002", 2}, {"0002", "0003", 3}})
            KyExecSQL(C(), QStringLiteral(R"(INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, Sentido,
                CodEmb, Desemb, Saida, HorInic, Viagem, HorPart, Poltrona, TipoBilh, SitBilh)
                VALUES ('00001', 'BPE', '1', LPAD(:P, 10, '0'), '00100', '1', :E, :D, '2025-03-10', '23:00',
                        '2025-03-10', '23:00', :P, '01', 'N'))"),
                      {{"P", poltrona}, {"E", QString::fromLatin1(emb)}, {"D", QString::fromLatin1(des)}});
    }
    static TParametrosPontualidade Marco()
    {
        return {.DataInicial = TDateTime::fromDate(2025, 3, 10), .DataFinal = TDateTime::fromDate(2025, 3, 10)};
    }
    static QString Linha(TKyClientDataSet& d)
    {
        QStringList c;
        for (const char* f :
             {"Seccionamento", "PrevDataHoraChegada", "PrevDataHoraSaida", "DataHoraChegada", "DataHoraSaida",
              "DataInSecc", "DistanciaKm", "Tempo_Parada_Prev", "Tempo_Parada_Real", "Tempo_Percurso_Prev",
              "Tempo_Percurso_Real", "Tempo_Parada_diferenca", "Tempo_Percurso_Diferenca", "QtdPassChegada",
              "QtdPassDesembarque", "QtdPassEmbarque", "QtdPassSaida"})
            c << d.FieldByName(QLatin1String(f)).DisplayText();
        return c.join(u'|');
    }
};

TEST(PontualidadeTextos, DurationsAndTheLongPeriod)
{
    struct Caso {
        int Minutos;
        const char* Texto;
    };
    for (const Caso& c : {Caso{-65, "-01:05"}, Caso{30, " 00:30"}, Caso{0, " 00:00"}, Caso{-5, "-00:05"},
                          Caso{125, " 02:05"}, Caso{-600, "-10:00"}})
        EXPECT_EQ(TextoDuracaoPontualidade(c.Minutos), QLatin1String(c.Texto)) << c.Minutos;
    const QDate d(2025, 2, 26);
    EXPECT_FALSE(PeriodoLongoPontualidade(d, d.addDays(5)));
    EXPECT_TRUE(PeriodoLongoPontualidade(d, d.addDays(6)));
    // Calendar days, across the month's end and in reverse order.
    EXPECT_TRUE(PeriodoLongoPontualidade(d.addDays(6), d));
    EXPECT_FALSE(PeriodoLongoPontualidade(d.addDays(5), d));
}

TEST_F(Pontualidade, PlannedAndRecordedTimesAcrossMidnightAndATimeZone)
{
    TKyClientDataSet d;
    CarregarPontualidade(d, C(), Marco());
    ASSERT_EQ(d.RecordCount(), 3);
    d.First();
    EXPECT_EQ(Linha(d),
              QStringLiteral("0001 - A|23:00|23:00||23:05|10/03/2025|80,00| 00:00|| 01:30| 01:35|| 00:05|0|0|2|2"));
    d.Next();
    // After midnight: the next day's stop; 10 minutes stopped against 15 planned.
    EXPECT_EQ(
        Linha(d),
        QStringLiteral(
            "0002 - B|00:30|00:45|00:40|00:50|11/03/2025|120,00| 00:15| 00:10| 00:35| 01:20|-00:05| 00:45|2|1|1|2"));
    d.Next();
    // An hour behind: planned 02:20 of the standard clock is 01:20 there; the last stop is its own
    // next checkpoint.
    EXPECT_EQ(Linha(d),
              QStringLiteral("0003 - C|01:20|01:20|02:10||11/03/2025|0,00| 00:00|| 00:00| 00:00|| 00:00|2|2|0|0"));
    EXPECT_EQ(d.FieldByName("Agente").AsString(), QStringLiteral("F5 - JOAO"));
    EXPECT_EQ(d.FieldByName("Empresa_Codigo").AsString(), QStringLiteral("00001"));
}

TEST_F(Pontualidade, AnIntermediateTripTakesTheTypedPassengersAndTheFiltersApply)
{
    KyTestDb::instance().exec({QStringLiteral("UPDATE Viagem SET Intermediaria = 1 WHERE Id = 1")});
    TKyClientDataSet d;
    CarregarPontualidade(d, C(), Marco());
    d.First();
    d.Next();
    EXPECT_EQ(d.FieldByName("QtdPassChegada").AsInteger(), 7);
    EXPECT_EQ(d.FieldByName("QtdPassEmbarque").AsInteger(), 3);
    EXPECT_EQ(d.FieldByName("QtdPassSaida").AsInteger(), 6);
    EXPECT_EQ(d.FieldByName("QtdPassDesembarque").AsInteger(), 4);

    struct Caso {
        TParametrosPontualidade P;
        int Linhas;
    };
    TParametrosPontualidade p = Marco();
    std::vector<Caso> casos;
    p.Linha_Codigo = QStringLiteral("00100");
    casos.push_back({p, 3});
    p.Linha_Codigo = QStringLiteral("00200");
    casos.push_back({p, 0});
    p = Marco();
    p.Empresas = {QStringLiteral("00002")};
    casos.push_back({p, 0});
    p.Empresas << QStringLiteral("00001");
    casos.push_back({p, 3});
    // The typed company wins over the list.
    p.Empresa_Codigo = QStringLiteral("00002");
    casos.push_back({p, 0});
    p = Marco();
    p.DataInicial = TDateTime::fromDate(2025, 3, 11);
    casos.push_back({p, 0});
    for (const Caso& c : casos) {
        CarregarPontualidade(d, C(), c.P);
        EXPECT_EQ(d.RecordCount(), c.Linhas) << c.P.Linha_Codigo.toStdString() << c.P.Empresas.join(u',').toStdString();
    }
}

} // namespace
} // namespace pontualidade
