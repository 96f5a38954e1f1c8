// The punctuality statement: the planned times at each stop of a trip crossing midnight into a
// locality an hour behind, the stop and running times against the recorded ones in their signed
// texts, the last stop as its own next checkpoint, the passengers from the tickets of each stretch
// or typed for an intermediate trip, the filters, and the 5-day question on both sides of its edge;
// its form with the company list; the print of the records registered in at most 31 days, in the
// standard clock, through its template.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGridComandos.h"
#include "KyJvWizard.h"
#include "KyQuery.h"
#include "KyReportFit.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KywwDBDateTimePicker.h"
#include "Pontualidade.h"
#include "ReportTemplate.h"
#include "uDemoPontualidade.h"
#include "uPaginaEmpresas.h"
#include "uRelDemoPontualidade.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace pontualidade {
namespace {

// Hands back the connection of the shared test data module on every call instead of keeping a
// copy, because the suites release that module when they end and the demo test releases it as
// well.
SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

class Pontualidade : public ::testing::Test {
protected:
    // Runs once after the last test of a suite. RelPontualidade inherits it, so its suite releases
    // the module too, and this is why SetUp asks for the module again instead of counting on an
    // earlier test.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        // Called only for its effect: the module has to be there before the database is reset and
        // filled, since the tickets below go in through its connection.
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // TempoTotal counts minutes from the trip's departure and TempoParada the minutes of the
        // stop. B is therefore due at 23:00 + 90 = 00:30 and leaves at 00:45, and C is due at
        // 23:00 + 200 = 02:20 before its -60 of FusoHorario. KmPercurso accumulates from the
        // origin, so the stretches are 80 and 200 - 80 = 120. Changing any of these numbers
        // changes the expected texts of nearly all the tests.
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
    // The period is the single day the trip departs. The stops at B and C fall on the 11th and
    // still come in the result, because this statement picks the trip by its departure day and not
    // each stop by its own. The fields left unset filter nothing.
    static TParametrosPontualidade Marco()
    {
        return {.DataInicial = TDateTime::fromDate(2025, 3, 10), .DataFinal = TDateTime::fromDate(2025, 3, 10)};
    }
    // Joins the display texts of one record so that a whole row is compared at once. A null field
    // leaves an empty slot between two bars, which tells an unrecorded time apart from a zero
    // duration, shown as " 00:00".
    static QString Linha(TKyClientDataSet& d)
    {
        QStringList c;
        // The order here is the order of the slots in the expected strings; a field added or moved
        // means editing each of them.
        for (const char* f :
             {"Seccionamento", "PrevDataHoraChegada", "PrevDataHoraSaida", "DataHoraChegada", "DataHoraSaida",
              "DataInSecc", "DistanciaKm", "Tempo_Parada_Prev", "Tempo_Parada_Real", "Tempo_Percurso_Prev",
              "Tempo_Percurso_Real", "Tempo_Parada_diferenca", "Tempo_Percurso_Diferenca", "QtdPassChegada",
              "QtdPassDesembarque", "QtdPassEmbarque", "QtdPassSaida"})
            c << d.FieldByName(QLatin1String(f)).DisplayText();
        return c.join(u'|');
    }
};

// The text keeps its first position for the sign, a space when the value is zero or positive, so
// all the samples are six characters wide. The sign must not be taken from the hours alone: -5
// minutes has zero hours and still gives "-00:05".
TEST(PontualidadeTextos, DurationsAndTheLongPeriod)
{
    struct Caso {
        int Minutos;
        const char* Texto;
    };
    for (const Caso& c : {Caso{-65, "-01:05"}, Caso{30, " 00:30"}, Caso{0, " 00:00"}, Caso{-5, "-00:05"},
                          Caso{125, " 02:05"}, Caso{-600, "-10:00"}})
        EXPECT_EQ(TextoDuracaoPontualidade(c.Minutos), QLatin1String(c.Texto)) << c.Minutos;
    // Five days on from 26 February 2025 is 3 March and six is 4 March. The limit is on the
    // difference between the dates, so a period covering six calendar days, both ends included, is
    // still not long.
    const QDate d(2025, 2, 26);
    EXPECT_FALSE(PeriodoLongoPontualidade(d, d.addDays(5)));
    EXPECT_TRUE(PeriodoLongoPontualidade(d, d.addDays(6)));
    // Calendar days, across the month's end and in reverse order.
    EXPECT_TRUE(PeriodoLongoPontualidade(d.addDays(6), d));
    // The reversed pair goes through the same limit: it is the distance that counts, not its sign.
    EXPECT_FALSE(PeriodoLongoPontualidade(d.addDays(5), d));
}

TEST_F(Pontualidade, PlannedAndRecordedTimesAcrossMidnightAndATimeZone)
{
    TKyClientDataSet d;
    CarregarPontualidade(d, C(), Marco());
    ASSERT_EQ(d.RecordCount(), 3);
    // At the origin there is no arrival, so the real stop and its difference stay empty instead of
    // becoming zero. Running times belong to the stretch that starts at the record: planned 23:00
    // to 00:30 is 90 minutes, recorded 23:05 to 00:40 is 95, and the difference is 5. Two of the
    // three tickets board here, those for B and for C.
    d.First();
    EXPECT_EQ(Linha(d),
              QStringLiteral("0001 - A|23:00|23:00||23:05|10/03/2025|80,00| 00:00|| 01:30| 01:35|| 00:05|0|0|2|2"));
    d.Next();
    // After midnight: the next day's stop; 10 minutes stopped against 15 planned.
    EXPECT_EQ(
        Linha(d),
        QStringLiteral(
            "0002 - B|00:30|00:45|00:40|00:50|11/03/2025|120,00| 00:15| 00:10| 00:35| 01:20|-00:05| 00:45|2|1|1|2"));
    // With no stretch ahead, the distance and the running times are zero, not empty, while the
    // missing departure leaves the real stop empty. Both passengers still aboard get off, so none
    // leaves.
    d.Next();
    // An hour behind: planned 02:20 of the standard clock is 01:20 there; the last stop is its own
    // next checkpoint.
    EXPECT_EQ(Linha(d),
              QStringLiteral("0003 - C|01:20|01:20|02:10||11/03/2025|0,00| 00:00|| 00:00| 00:00|| 00:00|2|2|0|0"));
    // The cursor is still on the last record. The agent's text joins the employee code with the
    // usual name.
    EXPECT_EQ(d.FieldByName("Agente").AsString(), QStringLiteral("F5 - JOAO"));
    EXPECT_EQ(d.FieldByName("Empresa_Codigo").AsString(), QStringLiteral("00001"));
}

TEST_F(Pontualidade, AnIntermediateTripTakesTheTypedPassengersAndTheFiltersApply)
{
    // The flag alone switches the source of the passenger counts: the tickets stay in place, and B
    // goes from their 2 arriving to the 7 typed in CarroTransito.
    KyTestDb::instance().exec({QStringLiteral("UPDATE Viagem SET Intermediaria = 1 WHERE Id = 1")});
    TKyClientDataSet d;
    CarregarPontualidade(d, C(), Marco());
    d.First();
    d.Next();
    EXPECT_EQ(d.FieldByName("QtdPassChegada").AsInteger(), 7);
    EXPECT_EQ(d.FieldByName("QtdPassEmbarque").AsInteger(), 3);
    EXPECT_EQ(d.FieldByName("QtdPassSaida").AsInteger(), 6);
    // The number getting off is not typed; it follows from the other three: 7 arriving + 3
    // boarding - 6 leaving = 4.
    EXPECT_EQ(d.FieldByName("QtdPassDesembarque").AsInteger(), 4);

    struct Caso {
        TParametrosPontualidade P;
        int Linhas;
    };
    // Each push_back stores a copy of p, so later changes to p do not reach the cases already
    // listed. Going back to Marco() drops the filters of the previous group.
    TParametrosPontualidade p = Marco();
    std::vector<Caso> casos;
    p.Linha_Codigo = QStringLiteral("00100");
    casos.push_back({p, 3});
    p.Linha_Codigo = QStringLiteral("00200");
    casos.push_back({p, 0});
    p = Marco();
    p.Empresas = {QStringLiteral("00002")};
    casos.push_back({p, 0});
    // The list now holds both companies, so the line's own one brings the three records back: the
    // list works as a union, not as successive restrictions.
    p.Empresas << QStringLiteral("00001");
    casos.push_back({p, 3});
    // The typed company wins over the list.
    p.Empresa_Codigo = QStringLiteral("00002");
    casos.push_back({p, 0});
    p = Marco();
    // Only the start moves, so it passes the end, which stays on the 10th. The inverted period
    // gives an empty result and no error.
    p.DataInicial = TDateTime::fromDate(2025, 3, 11);
    casos.push_back({p, 0});
    for (const Caso& c : casos) {
        // The same dataset is loaded again for each case. A load has to replace the former rows,
        // otherwise the cases expecting 0 after one of 3 would fail.
        CarregarPontualidade(d, C(), c.P);
        EXPECT_EQ(d.RecordCount(), c.Linhas) << c.P.Linha_Codigo.toStdString() << c.P.Empresas.join(u',').toStdString();
    }
}

using kyforms::Erro;
using kyforms::Mensagens;

TDateTime Dia(int A, int M, int D)
{
    return TDateTime::fromDate(A, M, D);
}

TEST_F(Pontualidade, TheFormAsksBeyondFiveDaysAndFiltersByItsCompanyList)
{
    // Declared before the first window is shown, so the forms are released even when an ASSERT
    // leaves the test halfway.
    auto sair = qScopeGuard([] { kyforms::LiberarForms(); });
    TFDemoPontualidade* f = ExibirDemoPontualidade();
    // A new window on every call, both dated today.
    EXPECT_NE(ExibirDemoPontualidade(), f);
    EXPECT_EQ(f->edtDataInicial->Date(), TDateTime::today());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de pontualidade"));

    f->edtLinha_Codigo->setText(QStringLiteral("00900"));
    // Validate is what looks the code up; setText alone fills nothing. An unknown code raises the
    // message, and a valid one fills the description beside it.
    EXPECT_EQ(Erro([&] { f->edtLinha_Codigo->Validate(); }),
              QStringLiteral("Seccionamento não disponível na linha: 00900"));
    f->edtLinha_Codigo->setText(QStringLiteral("00100"));
    f->edtLinha_Codigo->Validate();
    EXPECT_EQ(f->edtLinha_Descricao->Text(), QStringLiteral("A X C"));
    // A code typed without its zeros is found as well: "2" reaches the company 00002.
    f->edtEmpresa_Codigo->setText(QStringLiteral("2"));
    f->edtEmpresa_Codigo->Validate();
    EXPECT_EQ(f->edtEmpresa_Nome->Text(), QStringLiteral("VIA B"));
    // The typed company has to be cleared here, because it would win over the list and the loads
    // below would no longer test the list.
    f->edtEmpresa_Codigo->setText(QString());

    // The company list: a typed code zero-filled, an unknown one refused with the row kept.
    TKyClientDataSet& l = *f->Empresas->cdsEmpresa;
    // The lookup happens while the field is being set, before Post. The refusal therefore leaves
    // the row in edit mode, and the next code can be typed into the same row.
    l.Append();
    EXPECT_EQ(Erro([&] { l.FieldByName("Codigo").setText(QStringLiteral("9")); }),
              QStringLiteral("Empresa não cadastrada ou inválida 00009"));
    EXPECT_TRUE(l.IsEditing());
    l.FieldByName("Codigo").setText(QStringLiteral("2"));
    l.Post();
    EXPECT_EQ(l.FieldByName("Nome").AsString(), QStringLiteral("VIA B"));
    EXPECT_EQ(f->Empresas->Codigos(), QStringList{QStringLiteral("00002")});

    // From the 4th to the 10th is six days, the first distance that makes the form ask.
    f->edtDataInicial->setDate(Dia(2025, 3, 4));
    f->edtDataFinal->setDate(Dia(2025, 3, 10));
    f->Assistente->setActivePage(f->Empresas->pagEmpresas);
    {
        // Six days apart: No keeps the list's page and loads nothing.
        Mensagens m(mrNo);
        // The refusal ends in a silent abort rather than in an error with a text. That abort is
        // what stops the wizard from turning the page.
        EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("(abort)"));
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Atenção: Período maior que 5 dias, o relatório poderá "
                                                       "demorar devido a quantidade de dias.\r\nDeseja continuar?")});
        EXPECT_EQ(f->Assistente->activePage(), f->Empresas->pagEmpresas);
    }
    {
        // Yes loads: only the listed company, which runs no line here.
        Mensagens m(mrYes);
        // The line typed above, 00100, is still in its field and belongs to company 00001, while
        // the list holds only 00002. The two filters together match nothing, and an empty result
        // still opens the data page.
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
        EXPECT_EQ(f->Assistente->activePage(), f->pagDados);
        ASSERT_TRUE(f->cdsDados);
        EXPECT_EQ(f->cdsDados->RecordCount(), 0);
    }
    // Back, the line's company in the list and five days: no question, the three records.
    f->Assistente->setActivePage(f->Empresas->pagEmpresas);
    l.Append();
    l.FieldByName("Codigo").setText(QStringLiteral("00001"));
    l.Post();
    // The 5th to the 10th is exactly five days, the last distance accepted without a question. The
    // trip departs on the 10th, so it stays inside the period.
    f->edtDataInicial->setDate(Dia(2025, 3, 5));
    {
        Mensagens m;
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
        EXPECT_TRUE(m.textos.isEmpty());
    }
    // An ASSERT, because the copy below depends on these rows being loaded.
    ASSERT_EQ(f->cdsDados->RecordCount(), 3);
    EXPECT_EQ(f->grdDados->DataSource()->DataSet(), f->cdsDados.get());
    EXPECT_EQ(f->Assistente->button(TKyJvWizardButtonKind::Start)->text(), QStringLiteral("Exportar"));

    Mensagens m;
    f->CopiarDados1Click();
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Dados copiados com sucesso!")});
    // The first line has the headings and the records follow in order, tab between columns, so
    // index 2 is the second record, the stop at B. The size is checked first to keep the indexing
    // in range.
    const QStringList linhas = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_GE(linhas.size(), 4);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("ID Viagem\tEmpresa\tLinha\tDescrição\t")));
    EXPECT_TRUE(linhas[2].contains(QStringLiteral("\t0002 - B\t")));
}

// The print reads the records by their registration day, in the standard clock.
class RelPontualidade : public Pontualidade {
protected:
    void SetUp() override
    {
        // The base has to run first: it resets the database, which would wipe these rows, and the
        // updates below change the records it creates.
        Pontualidade::SetUp();
        // The registration moment is copied from the departure, or from the arrival where there is
        // no departure: the 10th at 23:05 for A, the 11th at 00:50 for B and at 02:10 for C. C
        // also receives one arriving passenger, since the base leaves its counts at zero and
        // records without passengers, like the one at D, are not listed.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (6, 'Fisica', 'MARIA AGENTE', 'MARIA')",
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (6, 'F6', 'Z6')",
            "UPDATE PessoaFuncionario SET CodigoZVD = 'Z5' WHERE Pessoa_Id = 5",
            "UPDATE CarroTransito SET DataRegistro = IFNULL(DataSaida, DataChegada),"
            " HoraRegistro = IFNULL(HoraSaida, HoraChegada), MotivoAtraso = IF(ViagemItem_Id = 102, 'CHUVA', NULL)",
            "UPDATE CarroTransito SET Pessoa_Id_Agente2 = 6 WHERE ViagemItem_Id = 101",
            "UPDATE CarroTransito SET PassChegada = 1 WHERE ViagemItem_Id = 103",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (4, '0004', 'D', 'Agência', 1)",
            "INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (14, 4)",
            // A record at D with no passenger typed is not listed.
            "INSERT INTO ViagemItem (Id, Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada) VALUES"
            " (104, 1, 14, 220, 0)",
            "INSERT INTO CarroTransito (ViagemItem_Id, Pessoa_Id_Agente, DataChegada, HoraChegada, PassChegada,"
            " PassEmbarque, PassSaida, DataRegistro) VALUES (104, 5, '2025-03-11', '02:30', 0, 0, 0, '2025-03-11')",
            "UPDATE Seccionamento SET DigitacaoCarroRequerida = IF(Id = 4, 0, 1)",
        });
    }
    // Hides the base's function of the same name inside this fixture, because the print has other
    // fields. Here too the list gives the order of the expected slots.
    static QString Linha(TKyClientDataSet& d)
    {
        QStringList c;
        for (const char* f :
             {"LocalOcorrencia", "dataHoraOcorrencia", "ProxParada_Nome", "Linha", "ChegadaPadrao", "ChegadaRealizada",
              "SaidaPadrao", "SaidaRealizada", "PassChegada", "Agente1_Nome", "Agente2_Nome", "MotivoAtraso"})
            c << d.FieldByName(QLatin1String(f)).DisplayText();
        return c.join(u'|');
    }
};

TEST_F(RelPontualidade, RecordsOfTheRegistrationDaysInTheStandardClock)
{
    TKyClientDataSet d;
    // The loader returns the number of records, so the count can be checked straight from the
    // call. The fourth record, at D, is within the days and still does not count.
    ASSERT_EQ(CarregarRelPontualidade(d, C(), {.DataInicial = Dia(2025, 3, 10), .DataFinal = Dia(2025, 3, 11)}), 3);
    d.First();
    EXPECT_EQ(Linha(d), QStringLiteral("0001 - A|10/03/2025  23:05:00|B|00100 - A x C|10/03/2025  23:00:00||"
                                       "10/03/2025  23:00:00|10/03/2025  23:05:00|9|Z5 - JOAO|Z6 - MARIA|"));
    d.Next();
    // Planned departure is 00:30 + 15 minutes = 00:45. The agent appears with CodigoZVD, "Z5",
    // where the other statement shows the employee code "F5".
    EXPECT_EQ(Linha(d), QStringLiteral("0002 - B|11/03/2025  00:50:00|C|00100 - A x C|11/03/2025  00:30:00|"
                                       "11/03/2025  00:40:00|11/03/2025  00:45:00|11/03/2025  00:50:00|7|Z5 - JOAO||"
                                       "CHUVA"));
    d.Next();
    // An hour behind, yet the standard clock's 02:20; the last checkpoint has no next one.
    EXPECT_EQ(Linha(d), QStringLiteral("0003 - C|11/03/2025  02:10:00||00100 - A x C|11/03/2025  02:20:00|"
                                       "11/03/2025  02:10:00|11/03/2025  02:20:00||1|Z5 - JOAO||"));

    struct Caso {
        TParametrosRelPontualidade P;
        int Linhas;
    };
    // The 11th alone gives 2 records although the trip departed on the 10th, and the 10th alone
    // gives 1: each record is chosen by its own registration day, unlike in CarregarPontualidade.
    for (const Caso& c :
         {Caso{{.DataInicial = Dia(2025, 3, 11), .DataFinal = Dia(2025, 3, 11)}, 2},
          Caso{{.Linha_Codigo = "00100", .DataInicial = Dia(2025, 3, 10), .DataFinal = Dia(2025, 3, 10)}, 1},
          Caso{{.Linha_Codigo = "00200", .DataInicial = Dia(2025, 3, 10), .DataFinal = Dia(2025, 3, 11)}, 0}})
        EXPECT_EQ(CarregarRelPontualidade(d, C(), c.P), c.Linhas) << c.P.Linha_Codigo.toStdString();
    // From 31 January to 3 March 2025 is 28 + 3 = 31 days, still accepted; one day more is 32 and
    // too long.
    EXPECT_FALSE(IntervaloLongoRelPontualidade(QDate(2025, 1, 31), QDate(2025, 3, 3)));
    EXPECT_TRUE(IntervaloLongoRelPontualidade(QDate(2025, 1, 31), QDate(2025, 3, 4)));
}

TEST_F(RelPontualidade, TheFormChecksThePeriodAndPrintsThroughItsTemplate)
{
    auto sair = qScopeGuard([] { kyforms::LiberarForms(); });
    // The reference day is passed in, so the suggested period can be checked against fixed dates
    // whatever the day of the run.
    auto* f = new TFRelDemoPontualidade(nullptr, Dia(2025, 3, 31));
    EXPECT_EQ(f->edtData_Inicial->Date(), Dia(2025, 3, 1));
    EXPECT_EQ(f->edtData_Final->Date(), Dia(2025, 3, 31));
    // Two calls return the same window here, whereas ExibirDemoPontualidade opens a new one each
    // time.
    EXPECT_EQ(ExibirRelDemoPontualidade(), ExibirRelDemoPontualidade());
    EXPECT_EQ(f->popDados->ExportAction()->objectName(), QStringLiteral("mniExportarTXT"));
    EXPECT_EQ(f->popDados->ExportAction()->text(), QStringLiteral("Exportar TXT"));

    // An empty optional means that the page must turn without any error; otherwise it holds the
    // exact message expected.
    struct Caso {
        TDateTime De, Ate;
        std::optional<QString> Erro;
    };
    // The cases follow the checks: empty date, inverted period, 7 February to 11 March (32 days),
    // and a valid period with no records. The accepted one, 8 February to 11 March, is exactly 31
    // days and must stay last, because the print below uses the records it loads.
    for (const Caso& c :
         {Caso{{}, Dia(2025, 3, 11), QStringLiteral("O campo 'Data inicial' não pode ficar em branco.")},
          Caso{Dia(2025, 3, 11), Dia(2025, 3, 10), QStringLiteral("Período inválido.")},
          Caso{Dia(2025, 2, 7), Dia(2025, 3, 11), QStringLiteral("O intervalo não pode ser maior que 31 dias!")},
          Caso{Dia(2025, 3, 1), Dia(2025, 3, 9), QStringLiteral("A consulta não retornou dados.")},
          Caso{Dia(2025, 2, 8), Dia(2025, 3, 11), std::nullopt}}) {
        // Each case starts again from the first page, since the wizard would otherwise stay where
        // the previous one left it.
        f->Assistente->setActivePage(f->pagMestre);
        f->edtData_Inicial->setDate(c.De);
        f->edtData_Final->setDate(c.Ate);
        EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), c.Erro);
        EXPECT_EQ(f->Assistente->activePage(), c.Erro ? f->pagMestre : f->pagResultado);
    }
    EXPECT_EQ(f->cdsDados->RecordCount(), 3);

    // An empty folder makes the template impossible to find: PrepararModelo then returns false
    // after a single message and raises nothing. The guard is declared after the folder, so the
    // setting is undone before the folder is deleted.
    QTemporaryDir vazia;
    ReportSetTemplateFolder(vazia.path());
    auto restaurar = qScopeGuard([] { ReportSetTemplateFolder(QString()); });
    {
        Mensagens m;
        ReportTemplate modelo;
        EXPECT_FALSE(f->PrepararModelo(modelo));
        ASSERT_EQ(m.textos.size(), 1);
        EXPECT_TRUE(
            m.textos[0].startsWith(QStringLiteral("Arquivo: DEMONSTRATIVO_PONTUALIDADEB2E.json não encontrado!\r\r")));
    }
    ReportSetTemplateFolder(KyTestDb::sourceDir() + QStringLiteral("/reports/management/modelos"));
    // Prepares a new template on each call, so the second call sees the parameter inserted in
    // between. The render moment is fixed to keep the texts independent of the clock.
    const auto textos = [&] {
        ReportTemplate modelo;
        EXPECT_TRUE(f->PrepararModelo(modelo));
        QStringList r;
        for (const ReportPage& p : modelo.render(TDateTime::fromDateTime(2025, 4, 1, 8, 0)).pages)
            for (const ReportItem& i : p.items)
                r << i.text;
        return r;
    };
    // Without the parameter the company's memo keeps the template's empty text.
    QStringList t = textos();
    EXPECT_TRUE(t.contains(QStringLiteral("Demonstrativo de pontualidade B2E")));
    EXPECT_TRUE(t.contains(QStringLiteral("Tramela ZoriDiruvi")));
    EXPECT_TRUE(t.contains(QStringLiteral("Complemento Motivo do Atraso: CHUVA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Linha: 00100 - A x C")));
    EXPECT_TRUE(t.contains(QStringLiteral("11/03/25 00:30")));
    EXPECT_TRUE(t.contains(QStringLiteral("Agente 2: Z6 - MARIA")));
    // Only the first record has a second agent. On the others the whole text must vanish, label
    // included.
    EXPECT_FALSE(t.contains(QStringLiteral("Agente 2: ")));
    EXPECT_FALSE(t.contains(QStringLiteral("VIACAO DEMO")));
    // The minutes late at arrival (none recorded at the first stop, ten early at the last) and
    // the even records shaded.
    {
        ReportTemplate modelo;
        ASSERT_TRUE(f->PrepararModelo(modelo));
        const ReportRendering r = modelo.render(TDateTime::fromDateTime(2025, 4, 1, 8, 0));
        ASSERT_EQ(r.pages.size(), 1u);
        QStringList minutos;
        std::vector<double> sombreadas;
        // Items are found by their place on the page, left edge at 206 mm and 16 mm wide, so
        // moving that column in the template requires changing this test. The values are recorded
        // minus planned arrival: 00:40 - 00:30 = 10 at B and 02:10 - 02:20 = -10 at C.
        for (const ReportItem& i : r.pages[0].items) {
            // The column's heading and its texts of the records.
            if (i.kind == ReportObject::Kind::Text && std::abs(i.mm.left() - 206) < 1e-6 && i.mm.width() == 16)
                minutos << i.text;
            if (i.kind == ReportObject::Kind::Box && i.fill.isValid())
                sombreadas.push_back(i.mm.top());
        }
        EXPECT_EQ(minutos, (QStringList{QStringLiteral("Minutos em atraso"), QString(), QStringLiteral("10"),
                                        QStringLiteral("-10")}));
        ASSERT_EQ(sombreadas.size(), 1u);
        EXPECT_NEAR(sombreadas[0], 10 + 16 + 8 + 25, 1e-6) << "the second record, under the first";
    }
    KyTestDb::instance().exec(
        {QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('NomeEmpresaSistema', 'VIACAO DEMO')")});
    t = textos();
    EXPECT_TRUE(t.contains(QStringLiteral("VIACAO DEMO")));
}

// The demo's two trips of 50 days back: three checkpoints each, the extra trip reaching Joinville
// after midnight, the tickets counted at each stop; the print lists the same six records.
TEST(PontualidadeDemo, TheDemoTripsShowInBothStatements)
{
    // This test has no fixture, so it creates the module, loads its data and releases the module
    // by itself.
    kyforms::DmDeTeste();
    KyTestDb::instance().loadDemo();
    auto liberar = qScopeGuard([] { kyforms::LiberarDmDeTeste(); });
    // The demo's dates move with the current day, so the expected dates are computed from it
    // rather than written out.
    const TDateTime dia = TDateTime::fromQDate(QDate::currentDate().addDays(-50));
    TKyClientDataSet d;
    CarregarPontualidade(d, C(), {.Linha_Codigo = QStringLiteral("00100"), .DataInicial = dia, .DataFinal = dia});
    QStringList linhas;
    for (d.First(); !d.Eof(); d.Next())
        linhas << QStringList{d.FieldByName("HoraSaida").DisplayText(),
                              d.FieldByName("Seccionamento").AsString().left(4),
                              d.FieldByName("DataInSecc").DisplayText(),
                              d.FieldByName("Tempo_Parada_diferenca").AsString()}
                      .join(u'|');
    const QString hoje = dia.toQDate().toString(QStringLiteral("dd/MM/yyyy")),
                  amanha = dia.toQDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(
        linhas,
        (QStringList{QStringLiteral("07:00|0010|%1| 00:10").arg(hoje), QStringLiteral("07:00|0011|%1|-00:05").arg(hoje),
                     QStringLiteral("07:00|0014|%1|").arg(hoje), QStringLiteral("22:00|0010|%1| 00:15").arg(hoje),
                     QStringLiteral("22:00|0011|%1|-00:02").arg(hoje), QStringLiteral("22:00|0014|%1|").arg(amanha)}));
    // On the 07:00 trip one boards at Curitiba and two of its tickets end at Joinville.
    std::vector<int> saindo;
    // Differences between neighbouring stops are compared on the 07:00 trip, so the test does not
    // depend on how many passengers the demo puts aboard at the origin.
    for (d.First(); !d.Eof(); d.Next())
        saindo.push_back(d.FieldByName("QtdPassSaida").AsInteger());
    ASSERT_EQ(saindo.size(), 6u);
    EXPECT_EQ(saindo[1] - saindo[0], 1);
    EXPECT_EQ(saindo[2] - saindo[1], -2);
    EXPECT_EQ(saindo[5], 0);
    // The period needs the following day too: the 22:00 trip reaches its last stop after midnight,
    // and this loader goes by the registration day. It also refills d, which the template below
    // reads.
    EXPECT_EQ(CarregarRelPontualidade(d, C(),
                                      {.Linha_Codigo = QStringLiteral("00100"),
                                       .DataInicial = dia,
                                       .DataFinal = TDateTime::fromQDate(dia.toQDate().addDays(1))}),
              6);

    // The print of those records: every text whole in its box, and the labels of the record's
    // second line followed by the demo's values.
    ReportTemplate modelo;
    QString erro;
    ASSERT_TRUE(modelo.load(KyTestDb::sourceDir()
                                + QStringLiteral("/reports/management/modelos/"
                                                 "DEMONSTRATIVO_PONTUALIDADEB2E.json"),
                            erro))
        << erro.toStdString();
    // The template receives the address of d, so d must stay alive and loaded until the render is
    // done. The memos are set by hand here because no form prepares this template.
    modelo.setDataSet(QStringLiteral("consulta"), &d);
    modelo.setMemoText(QStringLiteral("mmEmpresa"), QStringLiteral("VIACAO DEMO"));
    modelo.setMemoText(QStringLiteral("mmSistema"), QStringLiteral("Tramela ZoriDiruvi"));
    const ReportRendering r = modelo.render(TDateTime::fromDateTime(2026, 4, 1, 8, 0));
    EXPECT_EQ(ReportClippedTexts(r), QStringList());
    QStringList textos;
    for (const ReportPage& p : r.pages)
        for (const ReportItem& i : p.items) {
            // Catches a label printed alone, which is what a null field or a wrong field name
            // would leave behind.
            EXPECT_FALSE(i.text.trimmed().endsWith(QLatin1Char(':')))
                << "a label without its value: " << i.text.toStdString();
            textos << i.text;
        }
    // Each text must match a whole item, label and value together; a text cut or split in two
    // would not be found. The 18 asked for below is 6 records times 3 date-times, and the pattern
    // is anchored at both ends so that a cell with anything else in it does not count.
    for (const QString& t :
         {QStringLiteral("Linha: 00100 - RODOVIÁRIA DE PONTA GROSSA x RODOVIÁRIA DE FLORIANÓPOLIS"),
          QStringLiteral("0010 - RODOVIÁRIA DE PONTA GROSSA"), QStringLiteral("Veículo chegada: 1001 - RDZ-1A01"),
          QStringLiteral("Veículo saída: 1001 - RDZ-1A01"), QStringLiteral("Motorista chegada: 0001 - JOÃO CARLOS"),
          QStringLiteral("Agente 1: 000002 - MARIA"),
          QStringLiteral("Complemento Motivo do Atraso: FILA NO PEDÁGIO DE SÃO JOSÉ DOS PINHAIS"),
          QStringLiteral("Observação: OBRAS NA BR-277")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    // The date-time cells of the six records, each on one line of its cell: at least the
    // occurrence and the planned arrival and departure of every record.
    EXPECT_GE(textos.filter(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$"))).size(), 18);
}

} // namespace
} // namespace pontualidade
