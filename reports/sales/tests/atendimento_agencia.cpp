// The agency service per hour statement: two trips through three agencies (one arriving at 23:30,
// one stop past the period's end), a cancelled trip left out, the tickets sold per hour, the
// passengers boarding and alighting per stop, the staff lines, each row's own total; the agency
// filters, a reversed period, and the form's pages.

#include "DataModule.h"
#include "DemoAgenciaPorHorario.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGridComandos.h"
#include "KyJvWizard.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "uAbridores.h"
#include "uDemoAgenciaPorHorario.h"
#include "uPaginaAgencias.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace atendimento {
namespace {

// Fetched at each call rather than kept, because the data module that owns the connection is
// released at the end of the suite.
SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

// The day shared by the trips and the parameters; it has to agree with the 2025-03-10 written out
// in the SQL.
const TDateTime Dia = TDateTime::fromDate(2025, 3, 10);

// The data module lasts for the whole suite, while the database is reset before each test and the
// forms are released after it, so the same fixed ids can be inserted every time.
class AgenciaPorHorario : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // One line through three agencies, with trips on 10 March at 08:10, 22:00 and a cancelled
        // 12:00. With stops at 0, 90 and 200 minutes the first is at A 08:10, B 09:40 and C 11:30,
        // the second at 22:00, 23:30 and 01:20 on the 11th.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'SC', 'SANTA CATARINA', 1)",
            "INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'JOINVILLE', 1, 0)",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (1, '0001', 'A', 'Agência', 1),"
            " (2, '0002', 'B', 'Agência', 1), (3, '0003', 'C', 'Agência', 1)",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'VIACAO A LTDA', 'VIA A')",
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo)"
            " VALUES (1, '00100', 1, 1, 3, 'Rodoviário')",
            "INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (11, 1), (12, 2), (13, 3)",
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Seccionamento_Id_Referencia) VALUES"
            " (1, 1, 'Ida', '08:10', 1), (2, 1, 'Ida', '22:00', 1), (3, 1, 'Ida', '12:00', 1)",
            "INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida) VALUES (1, 1, '2025-03-10', '08:10'),"
            " (2, 2, '2025-03-10', '22:00'), (3, 3, '2025-03-10', '12:00')",
            // A at the departure, B 90 minutes on, C 200 (past midnight for the 22:00 trip).
            "INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (1, 11, 0), (1, 12, 90),"
            " (1, 13, 200), (2, 11, 0), (2, 12, 90), (2, 13, 200), (3, 11, 0), (3, 12, 90), (3, 13, 200)",
            "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (3, 'Cancelada', '2025-03-01')",
        });
        // The 08:10 trip's tickets: A to C, A to B, B to C; a type and a situation not counted.
        struct Bilhete {
            const char *Emb, *Des, *Tipo, *Sit;
        };
        // Serves as seat and as ticket number; padded to ten digits it keeps the five tickets
        // apart.
        int poltrona = 0;
        // Three of the five count: A boards 2 and B boards 1, B alights 1 and C alights 2. These
        // rows name no selling agency, so they stay out of the sales measure.
        for (const Bilhete& b : {Bilhete{"0001", "0003", "01", "N"}, Bilhete{"0001", "0002", "01", "N"},
                                 Bilhete{"0002", "0003", "01", "N"}, Bilhete{"0001", "0003", "04", "N"},
                                 Bilhete{"0001", "0003", "01", "C"}})
            KyExecSQL(C(), QStringLiteral(R"(INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, Sentido,
                CodEmb, Desemb, Saida, HorInic, Viagem, HorPart, Poltrona, TipoBilh, SitBilh)
                VALUES ('00001', 'BPE', '1', LPAD(:P, 10, '0'), '00100', '1', :E, :D, '2025-03-10', '08:10',
                        '2025-03-10', '08:10', :P, :T, :S))"),
                      {{"P", ++poltrona},
                       {"E", QString::fromLatin1(b.Emb)},
                       {"D", QString::fromLatin1(b.Des)},
                       {"T", QString::fromLatin1(b.Tipo)},
                       {"S", QString::fromLatin1(b.Sit)}});
        // Sold at A: two at ten, one at two, a cancelled one (every situation counts), one the day after.
        for (const auto& [hora, sit, venda] : {std::tuple{"10:15", "N", "2025-03-10"},
                                               {"10:45", "C", "2025-03-10"},
                                               {"14:00", "N", "2025-03-10"},
                                               {"09:00", "N", "2025-03-11"}})
            KyExecSQL(
                C(), QStringLiteral(R"(INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, Venda,
                Hora, TipoBilh, SitBilh) VALUES ('00001', 'BPE', '2', LPAD(:H, 10, '0'), '0001', :V, :H, '01', :S))"),
                {{"H", QString::fromLatin1(hora)}, {"S", QString::fromLatin1(sit)}, {"V", QString::fromLatin1(venda)}});
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // "agency|description|hour=count ...|total", the empty hours left out.
    static QStringList Linhas(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList horas;
            // A null hour has nothing to report and is dropped; a 0 is kept, as in 22=0 for the
            // trip that runs without passengers. The field names run from hora_0 to hora_23,
            // without padding.
            for (int h = 0; h < 24; ++h)
                if (const Field& f = d.FieldByName(QStringLiteral("hora_%1").arg(h)); !f.IsNull())
                    horas << QStringLiteral("%1=%2").arg(h).arg(f.AsInteger());
            r << QStringList{d.FieldByName("Agencia").AsString(), d.FieldByName("Descricao").AsString(),
                             horas.join(u' '), d.FieldByName("Total").AsString()}
                     .join(u'|');
        }
        return r;
    }
};

TEST_F(AgenciaPorHorario, FourMeasuresPerAgencyAndHour)
{
    TKyClientDataSet d;
    // Both ends of the period count, so equal dates cover one day. Sales at A: 10:15 and the
    // cancelled 10:45 make 10=2, 14:00 makes 14=1, and the sale of 11 March falls outside.
    // Boardings and alightings have an entry at each hour a trip calls, so the passengerless 22:00
    // trip gives zeros at A and B, and C keeps a boardings row with total 0. The cancelled trip
    // would have shown at hours 12, 13 and 15.
    CarregarAgenciaPorHorario(d, C(), {.DataInicial = Dia, .DataFinal = Dia});
    EXPECT_EQ(Linhas(d), (QStringList{
                             "0001 - A|Quadro atual (pessoa / hora)||",
                             "0001 - A|Quadro sugerido (pessoa / hora)||",
                             "0002 - B|Quadro atual (pessoa / hora)||",
                             "0002 - B|Quadro sugerido (pessoa / hora)||",
                             "0003 - C|Quadro atual (pessoa / hora)||",
                             "0003 - C|Quadro sugerido (pessoa / hora)||",
                             // The 22:00 trip reaches C the next day, outside the period.
                             "0001 - A|Média de horários atendidos/hora|8=1 22=1|2",
                             "0002 - B|Média de horários atendidos/hora|9=1 23=1|2",
                             "0003 - C|Média de horários atendidos/hora|11=1|1",
                             // B and C sell nothing: no row.
                             "0001 - A|Média de vendas de bilhetes/hora|10=2 14=1|3",
                             "0001 - A|Média de embarques/hora|8=2 22=0|2",
                             "0002 - B|Média de embarques/hora|9=1 23=0|1",
                             "0003 - C|Média de embarques/hora|11=0|0",
                             "0001 - A|Média de desembarques/hora|8=0 22=0|0",
                             "0002 - B|Média de desembarques/hora|9=1 23=0|1",
                             "0003 - C|Média de desembarques/hora|11=2|2",
                         }));
    // The field name has the bare hour, the label pads it to two digits.
    EXPECT_EQ(d.FieldByName("hora_7").DisplayLabel(), QStringLiteral("07:00 hora"));
    EXPECT_EQ(d.FieldByName("hora_23").DisplayLabel(), QStringLiteral("23:00 hora"));
    EXPECT_EQ(d.FieldByName("hora_7").DisplayWidth(), 8);
}

// A trip whose schedule is timed at its second stop, reaching an agency of a locality two hours
// behind with daylight saving in force, and passing an agency where its only stop is inactive:
// each arrival is the trip's local arrival routine's.
TEST_F(AgenciaPorHorario, TheArrivalsFollowTheTripClock)
{
    // Daylight saving is tied to locality 2 alone, so A, B and C keep their clock. At D, 04:15
    // plus 200 minutes is 07:35, less 120 for the zone and plus 60 for daylight saving: 06:35.
    // Route point 15 is C's, and its stop is the inactive one.
    KyTestDb::instance().exec(QStringList{
        "INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (2, 'OESTE', 1, -120)",
        "INSERT INTO HorarioVerao (Id, Descricao, DataInicial, HoraInicial, DataFinal, HoraFinal, DiferencaFuso)"
        " VALUES (1, 'VERAO', '2025-03-01', '00:00', '2025-03-31', '23:59', 60)",
        "INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id) VALUES (1, 2)",
        "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (4, '0004', 'D', 'Agência', 2)",
        "INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (14, 4), (15, 3)",
        "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Seccionamento_Id_Referencia) VALUES"
        " (4, 1, 'Ida', '06:00', 2)",
        "INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida) VALUES (4, 4, '2025-03-10', '06:00')",
        // Leaves B at 06:00 after 15 minutes there: at A 04:15, at B 05:45, at D 07:35 standard.
        "INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada, Ativa) VALUES"
        " (4, 11, 0, 0, 1), (4, 12, 90, 15, 1), (4, 15, 150, 0, 0), (4, 14, 200, 0, 1)",
    });
    // Asks the routine itself for trip 4 at D and at C, which fixes the expected clock apart from
    // the statement. The null for C is why that agency gains no hour below.
    const auto routine = KyOpenQuery(C(), QStringLiteral("SELECT qbx.Func_ViagemChegadaLocal(4, 4) AS D,"
                                                         " qbx.Func_ViagemChegadaLocal(4, 3) AS C"));
    EXPECT_EQ(routine->FieldByName("D").AsDateTime().toQDateTime().toString("hh:mm"), QStringLiteral("06:35"));
    EXPECT_TRUE(routine->FieldByName("C").IsNull());
    TKyClientDataSet d;
    CarregarAgenciaPorHorario(d, C(), {.DataInicial = Dia, .DataFinal = Dia});
    // Only the rows of served trips are compared. Against the first test A gains hour 4, B gains 5
    // and D appears with 6, while C still has just the 08:10 trip's 11. B counts at 5, its arrival
    // at 05:45, not at 6 when the trip leaves.
    QStringList horarios;
    for (const QString& l : Linhas(d))
        if (l.contains(QStringLiteral("horários atendidos")))
            horarios << l;
    EXPECT_EQ(horarios, (QStringList{"0001 - A|Média de horários atendidos/hora|4=1 8=1 22=1|3",
                                     "0002 - B|Média de horários atendidos/hora|5=1 9=1 23=1|3",
                                     "0003 - C|Média de horários atendidos/hora|11=1|1",
                                     "0004 - D|Média de horários atendidos/hora|6=1|1"}));
}

TEST_F(AgenciaPorHorario, TheAgencyFiltersAndAReversedPeriod)
{
    struct Caso {
        TParametrosAgenciaPorHorario P;
        int Linhas;
    };
    // An agency has two staff rows and three measures that come from trips, 5 in all; A also has
    // sales, so 6. The list of A and C thus gives 6 + 5 = 11. A reversed period gives nothing, not
    // even the staff rows.
    for (const Caso& c : {
             // B: its staff lines and three measures; the code wins over the list.
             Caso{{.Agencia_Codigo = "0002", .Agencias = {1}, .DataInicial = Dia, .DataFinal = Dia}, 5},
             Caso{{.Agencias = {1, 3}, .DataInicial = Dia, .DataFinal = Dia}, 11},
             Caso{{.Agencia_Codigo = "0001", .DataInicial = Dia, .DataFinal = Dia}, 6},
             Caso{{.DataInicial = Dia, .DataFinal = Dia.addDays(-1)}, 0},
         }) {
        TKyClientDataSet d;
        CarregarAgenciaPorHorario(d, C(), c.P);
        // The code and the list's size are printed on failure to tell which case it was.
        EXPECT_EQ(d.RecordCount(), c.Linhas) << c.P.Agencia_Codigo.toStdString() << c.P.Agencias.size();
    }
}

TEST_F(AgenciaPorHorario, TheFormLoadsGroupsAndExports)
{
    RegistrarDemoAgenciaPorHorario();
    Abridor(QStringLiteral("ExibirDemoAgenciaPorHorario"))();
    TFormDemoAgenciaPorHorario* f = ExibirDemoAgenciaPorHorario();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de média de atendimento por agência"));
    // The form proposes today and the 30 days after it; the test data is of March 2025, so both
    // dates are replaced before advancing.
    EXPECT_EQ(f->edtDataInicial->AsDate(), TDateTime::today());
    EXPECT_EQ(f->edtDataFinal->AsDate(), TDateTime::today().addDays(30));
    f->edtDataInicial->setAsDate(Dia);
    f->edtDataFinal->setAsDate(Dia);
    // The bare 1 is taken as agency 0001: after the page is left the name A has been found, and
    // the result holds A's 6 rows.
    f->edtAgencia_Codigo->setText(QStringLiteral("1"));
    ASSERT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->edtAgencia_Nome->Text(), QStringLiteral("A"));
    EXPECT_EQ(f->Assistente->activePage(), f->pagSeccionamentos);
    // The first advance stops at the agencies page; this second one reaches the result. Erro gives
    // nullopt when nothing was thrown.
    ASSERT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagResultado);
    EXPECT_EQ(f->cds->RecordCount(), 6);
    // The agency grid stays enabled even with a code typed on the first page.
    EXPECT_TRUE(f->Agencias->grdAgenciaEmitente->isEnabled());
    EXPECT_EQ(f->Grupos->Grupos().Niveis(), QStringList{QStringLiteral("Agencia")});
    EXPECT_EQ(f->Assistente->button(TKyJvWizardButtonKind::Start)->text(), QStringLiteral("Exportar"));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("agencias.txt"));
    // ExportTo takes the path directly. The text is read back as UTF-8 because the words looked
    // for have accents, and agency A has sales, so that row must be in the file.
    ASSERT_TRUE(f->popDados->ExportTo(arquivo));
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(lido.readAll()).contains(QStringLiteral("Média de vendas de bilhetes/hora")));
}

} // namespace
} // namespace atendimento
