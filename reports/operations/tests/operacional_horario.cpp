// The per-schedule engine, the selection lists and the km statement on a small network written
// into its tables: lines 00100 and 00200 on one route (km 0, 40 and 100, operational km with a
// 10 km detour), schedules of both, trips of March 2025 in every situation, with drivers and an
// own and an outsourced coach.

#include "DemoKmHorario.h"
#include "DemoPorHorario.h"
#include "ListasSelecao.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <QStringList>

#include <gtest/gtest.h>

using kyforms::Erro;
using kyforms::UltimoId;

namespace {

SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

void Exec(const QString& sql, const SqlBinds& binds = {})
{
    KyExecSQL(C(), sql, binds);
}

TDateTime Dia(int d, int m = 3, int a = 2025)
{
    return TDateTime::fromDate(a, m, d);
}

class Operacional : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'ZZ VIACAO', 'VIACAO'),"
            " (2, 'Fisica', 'ZZ MOTORISTA A', 'MOT A'), (3, 'Fisica', 'ZZ MOTORISTA B', 'MOT B')",
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (1, '0001', 'ORIGEM', 'Agência'),"
            " (2, '0002', 'MEIO', 'Agência'), (3, '0003', 'DESTINO', 'Agência')",
            "INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'ZZ PODER')",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo,"
            " PoderConcedente_Id) VALUES (1, '00100', 1, 1, 3, 'Rodoviário', 1), (2, '00200', 1, 1, 3, 'Rodoviário', "
            "1),"
            " (3, '00300', 1, 3, 1, 'Fretamento', NULL)",
            "INSERT INTO Rota (Id, Descricao) VALUES (1, 'ZZ ROTA')",
            "INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES (1, 1, 1, 0),"
            " (2, 1, 2, 40), (3, 1, 3, 100)",
            "INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id) VALUES (1, 1, 1), (2, 2, 1)",
            "INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso, KmTotal,"
            " TempoPercurso) VALUES (1, 1, 'Ida', 0, 0, 0), (1, 2, 'Ida', 40, 45, 40), (1, 3, 'Ida', 100, 110, 100),"
            " (2, 1, 'Ida', 0, 0, 0), (2, 2, 'Ida', 40, 45, 40), (2, 3, 'Ida', 100, 110, 100)",
            "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida)"
            " VALUES (1, 'CV', 'CONVENCIONAL', 'CONV')",
            "INSERT INTO Veiculo (Id, Codigo, Placa, Pessoa_Id_Empresa, Terceirizado) VALUES (1, 1001, 'AAA-0001', 1, "
            "0),"
            " (2, 2001, 'BBB-0002', 1, 1)",
            "INSERT INTO GrupoVeiculo (Id, Descricao) VALUES (1, 'ZZ FROTA')",
            "INSERT INTO GrupoVeiculoItem (GrupoVeiculo_Id, Veiculo_Id) VALUES (1, 1)",
            "INSERT INTO GrupoLinha (Id, Descricao, Pessoa_Id) VALUES (1, 'ZZ GRUPO A', 1), (2, 'ZZ GRUPO B', 1)",
            "INSERT INTO GrupoLinhaItem (GrupoLinha_Id, Linha_Id) VALUES (1, 1), (2, 1), (2, 2)",
            // Two schedules of line 00100 at 08:00 Ida (one key), one at 10:00; one of 00200.
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado) VALUES"
            " (1, 1, 'Ida', '08:00', 1, 1), (2, 1, 'Ida', '08:00', 1, 1), (3, 1, 'Ida', '10:00', 1, 1),"
            " (4, 2, 'Ida', '09:00', 1, 1)",
        });
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // A confirmed trip of the schedule on that day of March 2025 with its three stops and the
    // situation given ("" none); its id.
    static int Viagem(int horario, int dia, const char* situacao = "", const char* tipo = "Normal")
    {
        Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                            " SELECT Id, :T, :D, HoraSaida, 1, 1 FROM Horario WHERE Id = :H"),
             {{"H", horario}, {"T", QString::fromLatin1(tipo)}, {"D", Dia(dia), ftDate}});
        const int v = UltimoId();
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES"
                            " (:V, 1, 0), (:V, 2, 40), (:V, 3, 100)"),
             {{"V", v}});
        if (*situacao)
            Exec(QStringLiteral(
                     "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:V, :S, CURRENT_DATE)"),
                 {{"V", v}, {"S", QString::fromUtf8(situacao)}});
        return v;
    }
    static int Item(int viagem, int complemento)
    {
        return KyScalar(C(),
                        QStringLiteral("SELECT Id FROM ViagemItem WHERE Viagem_Id = :V AND ComplementoRota_Id = :C"),
                        {{"V", viagem}, {"C", complemento}})
            .toInt();
    }

    TParametrosKmHorario Parametros(int tipo = 0) const
    {
        TParametrosKmHorario p;
        p.DataInicial = Dia(1);
        p.DataFinal = Dia(31);
        p.TipoRelatorio = tipo;
        return p;
    }

    // The schedule rows as "line|description|time|measures...".
    QStringList Linhas() const
    {
        QStringList r;
        for (horario.First(); !horario.Eof(); horario.Next()) {
            QStringList c;
            for (const char* f : {"Quebra", "Linha_Codigo", "Viagem_HoraSaida", "Horario_Id", "QtdViagem1", "Km1",
                                  "QtdViagem2", "Km2", "QtdViagemDIF", "KmDIF"})
                c << (QLatin1String(f) == QLatin1String("Viagem_HoraSaida") && !horario.FieldByName(f).IsNull()
                          ? horario.FieldByName(f).AsDateTime().toQTime().toString(QStringLiteral("hh:mm"))
                          : horario.FieldByName(f).AsString());
            if (horario.FieldByName("Quebra").AsInteger() > 0)
                c[1] = horario.FieldByName("Viagem_Descricao").AsString();
            r << c.join(u'|');
        }
        return r;
    }

    mutable TKyClientDataSet horario, viagem;
    TDemoPorHorario demo{horario, viagem};
};

TEST_F(Operacional, PeriodChecksAtTheirBoundaries)
{
    const TDateTime hoje = Dia(10, 6);
    struct Caso {
        TDateTime de, ate;
        bool anterior;
        TFalhaPeriodo falha;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {TDateTime(), Dia(1), true, TFalhaPeriodo::InicialVazia},
             {Dia(1), TDateTime(), true, TFalhaPeriodo::FinalVazia},
             {Dia(2), Dia(1), true, TFalhaPeriodo::Invalido},
             {Dia(30, 12, 2024), Dia(2, 1, 2025), true, TFalhaPeriodo::AnosDiferentes},
             {Dia(1, 1), Dia(31, 12), false, TFalhaPeriodo::Nenhuma},
             {Dia(1, 6), Dia(10, 6), true, TFalhaPeriodo::NaoAnteriorHoje},
             {Dia(1, 6), Dia(9, 6), true, TFalhaPeriodo::Nenhuma},
             {Dia(1, 6), Dia(30, 6), false, TFalhaPeriodo::Nenhuma},
             {Dia(9, 6), Dia(9, 6), true, TFalhaPeriodo::Nenhuma},
         })
        EXPECT_EQ(VerificarPeriodoSaida(c.de, c.ate, hoje, c.anterior), c.falha)
            << c.de.toQDate().toString().toStdString() << " " << c.ate.toQDate().toString().toStdString();
    // "Today" is the server's: SET TIMESTAMP moves it.
    Exec(QStringLiteral("SET TIMESTAMP = UNIX_TIMESTAMP('2025-03-20 10:00:00')"));
    EXPECT_EQ(DataServidor(C()), Dia(20));
    TParametrosKmHorario p = Parametros(1);
    p.DataInicial = Dia(20);
    p.DataFinal = Dia(31, 12);
    EXPECT_EQ(VerificarPeriodoKmHorario(p, DataServidor(C())), TFalhaPeriodo::Nenhuma) << "Previstas: future ok";
    for (int tipo : {0, 2}) {
        p.TipoRelatorio = tipo;
        EXPECT_EQ(VerificarPeriodoKmHorario(p, DataServidor(C())), TFalhaPeriodo::NaoAnteriorHoje) << tipo;
    }
    Exec(QStringLiteral("SET TIMESTAMP = DEFAULT"));
}

TEST_F(Operacional, ComparisonCountsPlannedRealisedAndDifference)
{
    // Schedules 1 and 2 share a key: two normal trips, one cancelled, one concluded; a blocked
    // trip counts in no type; schedule 3 one normal trip.
    Viagem(1, 3);
    Viagem(2, 4, "Normal");
    Viagem(1, 5, "Cancelada");
    Viagem(2, 6, "Concluída");
    Viagem(1, 7, "Bloqueada");
    Viagem(3, 3);
    PrepararKmHorario(demo);
    ProcessarKmHorario(demo, C(), Parametros(0));
    EXPECT_EQ(Linhas(), (QStringList{"0|00100|08:00|1|4|400|3|300|1|100", "0|00100|10:00|3|1|100|1|100|0|0",
                                     "1|Total da linha|||5|500|4|400|1|100"}))
        << "one line: no grand total";
    // The trip list follows the schedule row: four trips of the 08:00 key by date, none for a total.
    horario.First();
    EXPECT_EQ(viagem.RecordCount(), 4);
    EXPECT_EQ(viagem.FieldByName("Viagem_DataSaida").AsDateTime(), Dia(3));
    EXPECT_EQ(viagem.FieldByName("Viagem_DiaSaida").AsString(), QStringLiteral("SEG"));
    horario.Last();
    demo.FiltrarViagens();
    EXPECT_EQ(viagem.RecordCount(), 0);

    // "Realizadas" leaves the cancelled trip out in the query; "Previstas" keeps it.
    ProcessarKmHorario(demo, C(), Parametros(2));
    EXPECT_EQ(Linhas().first(), QStringLiteral("0|00100|08:00|1|3|300|0|0|0|0"));
    EXPECT_FALSE(horario.FieldByName("QtdViagem2").Visible());
    EXPECT_EQ(horario.FieldByName("QtdViagem1").DisplayLabel(), QStringLiteral("Viagens realizadas"));
    ProcessarKmHorario(demo, C(), Parametros(1));
    EXPECT_EQ(Linhas().first(), QStringLiteral("0|00100|08:00|1|4|400|0|0|0|0"));
    EXPECT_EQ(horario.FieldByName("Km1").DisplayLabel(), QStringLiteral("KMs previstas"));
}

TEST_F(Operacional, GrandTotalForSeveralLinesAndFilters)
{
    Viagem(1, 3);
    Viagem(4, 3, "", "Extra");
    Viagem(4, 4);
    PrepararKmHorario(demo);
    TParametrosKmHorario p = Parametros(1);
    p.Km_Tipo = 1;
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas(), (QStringList{"0|00100|08:00|1|1|110|0|0|0|0", "1|Total da linha|||1|110|0|0|0|0",
                                     "0|00200|09:00|4|2|220|0|0|0|0", "1|Total da linha|||2|220|0|0|0|0",
                                     "2|Total geral|||3|330|0|0|0|0"}))
        << "operational km carries the detour";
    // Filters as bound values: the line list, the trip kind, the line, the company.
    p.Linhas = {2};
    p.Extra = false;
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas(), (QStringList{"0|00200|09:00|4|1|110|0|0|0|0", "1|Total da linha|||1|110|0|0|0|0"}));
    p = Parametros(1);
    p.Linha_Codigo = QStringLiteral("00100");
    p.Empresa_Codigo = QStringLiteral("00001");
    p.PoderConcedente_Id = 1;
    p.Horario_Sentido = QStringLiteral("Ida");
    p.HoraSaida = TDateTime::fromTime(8, 0);
    p.Linha_Tipo = QStringLiteral("Rodoviário");
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas().size(), 2);
    // Hostile typed values find nothing and raise no SQL error.
    for (const char* hostil : {"0'1", "0\\", "%", "' OR 1=1 -- "}) {
        TParametrosKmHorario h = Parametros(1);
        h.Linha_Codigo = QString::fromLatin1(hostil);
        h.Empresa_Codigo = QString::fromLatin1(hostil);
        h.Linha_Tipo = QString::fromLatin1(hostil);
        EXPECT_EQ(Erro([&] { ProcessarKmHorario(demo, C(), h); }), QStringLiteral("Nenhum registro encontrado."))
            << hostil;
        EXPECT_TRUE(horario.IsEmpty());
        EXPECT_TRUE(viagem.IsEmpty());
    }
}

TEST_F(Operacional, DriverAndFleetKilometres)
{
    // Trip a: driver A from ORIGEM to MEIO (40 km), B from MEIO on (60, a cancelled stretch of A
    // beside it); own coach 1001 from ORIGEM, outsourced 2001 from MEIO. Trip b: no driver.
    const int a = Viagem(1, 3);
    const int b = Viagem(3, 3);
    Exec(QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista)"
                        " VALUES (:O1, :D1, 2), (:O2, :D2, 3), (:O2, :D2, 2)"),
         {{"O1", Item(a, 1)}, {"D1", Item(a, 2)}, {"O2", Item(a, 2)}, {"D2", Item(a, 3)}});
    Exec(QStringLiteral("INSERT INTO ViagemMotoristaCancel (ViagemMotorista_Id, DataCancel, HoraCancel)"
                        " SELECT MAX(Id), CURRENT_DATE, CURRENT_TIME FROM ViagemMotorista"));
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:I1, 1), (:I2, 2), (:I3, 1)"),
         {{"I1", Item(a, 1)}, {"I2", Item(a, 2)}, {"I3", Item(b, 1)}});
    PrepararKmHorario(demo);
    TParametrosKmHorario p = Parametros(1);
    p.Motorista_Id = 2;
    p.TipoFrota = 2; // not read while a driver is given
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas(), (QStringList{"0|00100|08:00|1|1|40|0|0|0|0", "1|Total da linha|||1|40|0|0|0|0"}))
        << "the trip the driver did not drive is left out";
    p.Motorista_Id = 0;
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas().first(), QStringLiteral("0|00100|08:00|1|1|60|0|0|0|0"));
    p.TipoFrota = 1;
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas(), (QStringList{"0|00100|08:00|1|1|40|0|0|0|0", "0|00100|10:00|3|1|100|0|0|0|0",
                                     "1|Total da linha|||2|140|0|0|0|0"}));
    // The vehicle list: one row per assignment of a listed coach.
    p.TipoFrota = 0;
    p.Veiculos = {1};
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas().last(), QStringLiteral("1|Total da linha|||2|200|0|0|0|0"));
    p.Motorista_Id = 3;
    p.Veiculos = {2};
    ProcessarKmHorario(demo, C(), p);
    EXPECT_EQ(Linhas().last(), QStringLiteral("1|Total da linha|||1|60|0|0|0|0"));
    p.Motorista_Id = 99;
    EXPECT_EQ(Erro([&] { ProcessarKmHorario(demo, C(), p); }), QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(Operacional, SelectionListsAddOnlyMissingRows)
{
    TKyClientDataSet linhas;
    PrepararListaLinhas(linhas);
    EXPECT_EQ(AdicionarLinhasGrupo(
                  linhas, C(),
                  {.Id = 1, .Descricao = "ZZ GRUPO A", .Empresa_Codigo = "00001", .Empresa_NomeUsual = "VIACAO"}),
              1);
    EXPECT_EQ(AdicionarLinhasGrupo(
                  linhas, C(),
                  {.Id = 1, .Descricao = "ZZ GRUPO A", .Empresa_Codigo = "00001", .Empresa_NomeUsual = "VIACAO"}),
              0);
    EXPECT_EQ(AdicionarLinhasGrupo(
                  linhas, C(),
                  {.Id = 2, .Descricao = "ZZ GRUPO B", .Empresa_Codigo = "00001", .Empresa_NomeUsual = "VIACAO"}),
              1)
        << "overlapping group: only the missing line";
    EXPECT_TRUE(AdicionarLinha(linhas, C(), 3));
    EXPECT_FALSE(AdicionarLinha(linhas, C(), 1)) << "a listed line is skipped, no key error";
    EXPECT_EQ(linhas.FieldByName("Codigo").AsString(), QStringLiteral("00100")) << "and made current";
    QStringList ordem;
    for (linhas.First(); !linhas.Eof(); linhas.Next())
        ordem << linhas.FieldByName("Codigo").AsString() + u'/' + linhas.FieldByName("Grupo_Descricao").AsString();
    EXPECT_EQ(ordem, (QStringList{"00300/", "00100/ZZ GRUPO A", "00200/ZZ GRUPO B"}));
    EXPECT_EQ(linhas.FieldByName("Descricao").AsString(), QStringLiteral("ORIGEM x DESTINO"));
    linhas.Last();
    linhas.Edit();
    EXPECT_EQ(IdsLista(linhas), (QList<int>{3, 1, 2}));

    TKyClientDataSet veiculos;
    PrepararListaVeiculos(veiculos);
    EXPECT_EQ(AdicionarVeiculosGrupo(veiculos, C(), 1, QStringLiteral("ZZ FROTA")), 1);
    EXPECT_EQ(AdicionarVeiculosGrupo(veiculos, C(), 1, QStringLiteral("ZZ FROTA")), 0);
    EXPECT_EQ(veiculos.FieldByName("Placa").AsString(), QStringLiteral("AAA-0001"));
    EXPECT_EQ(veiculos.FieldByName("Veiculo_EmpresaNomeUsual").AsString(), QStringLiteral("VIACAO"));
}

} // namespace
