// The regulator statistics report: a line of an authority with an outbound trip from A (to C and
// to B) and a return trip from C (to A and to B); the analytic layout with the return stretch C to
// A beside its outbound one and C to B, without one, in a row of its own; the synthetic layout per
// prefix; a category without prefix left out; the form's checks and the spreadsheet read back.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyExtCtrls.h"
#include "KyFileSizeLimit.h"
#include "KyTestUtil.h"
#include "KyFormTest.h"
#include "KyJvWizard.h"
#include "KyPlanilhaTeste.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KyZQuery.h"
#include "PoderConcedente.h"
#include "uAbridores.h"
#include "uRelPoderConcedente.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace poder {
namespace {

// Read from the test data module at each call, because each of the two suites below releases that
// module when it ends.
SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

// The single day of the whole scenario. The trips and tickets of SetUp write the same date as
// text, so a change here must be made there too.
const TDateTime Dia = TDateTime::fromDate(2025, 3, 10);

class PoderConcedente : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    // Builds one line, 00100 from A to C through B, with a trip each way on one day, and then its
    // seven tickets. The expected figures of the tests below are all worked out from these rows.
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // The floor of A to C is 100 km of asphalt and 20 of the second kind; that of A to B is 40
        // of asphalt. The route measures 100 km each way, with B at 40 going out and at 60 coming
        // back. The seat map has two rows, numbered 1 and 42, and the reports must show 42 seats,
        // so the rows themselves are not what is counted.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (1, '0001', 'A', 'Agência'),"
            " (2, '0002', 'B', 'Agência'), (3, '0003', 'C', 'Agência')",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'VIACAO A LTDA', 'VIA A')",
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')",
            "INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'ANTT')",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo,"
            " PoderConcedente_Id) VALUES (1, '00100', 1, 1, 3, 'Rodoviário', 1)",
            "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES (1, '01', 'CONVENCIONAL')",
            "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (1, 1, 1)",
            "INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT) VALUES"
            " (1, 1, 'P-100', '12-0100-00')",
            "INSERT INTO TipoPiso (Id, Descricao) VALUES (1, 'Asfalto'), (2, 'Implantado')",
            "INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES (1, 1, 1), (2, 1, 2)",
            "INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)"
            " VALUES (1, 1, 1, 3, 1), (2, 1, 1, 2, 2)",
            "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES (1, 1, 100), (1, 2, 20),"
            " (2, 1, 40)",
            "INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (11, 1), (12, 2), (13, 3)",
            "INSERT INTO ItinerarioLinhaRota (Id, Linha_Id) VALUES (1, 1)",
            "INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso) VALUES"
            " (1, 11, 'Ida', 0), (1, 12, 'Ida', 40), (1, 13, 'Ida', 100), (1, 13, 'Volta', 0), (1, 12, 'Volta', 60),"
            " (1, 11, 'Volta', 100)",
            "INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) VALUES (1, 1), (1, 42)",
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (1, 1, 'Ida', '08:00'),"
            " (2, 1, 'Volta', '18:00')",
            "INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id) VALUES"
            " (1, 1, '2025-03-10', '08:00', 1, 1), (2, 2, '2025-03-10', '18:00', 1, 1)",
            "INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (1, 11, 0), (1, 12, 60),"
            " (1, 13, 120), (2, 13, 0), (2, 12, 60), (2, 11, 120)",
        });
        // Categ defaults to "01", the category of the only vehicle type and so the only one with a
        // prefix; a ticket names another just to be left out.
        struct Bilhete {
            const char *Sentido, *Hora, *Orig, *Des, *Tipo;
            double Tarifa;
            const char* Categ = "01";
        };
        // Numbers the tickets, padded to ten digits to keep each one distinct. Ticket 1 alone also
        // carries a fee of 10, which makes its revenue 100 + 10 = 110.
        int n = 0;
        // Outbound, A to C has a paid ticket and one of type 06, expected under QtdDeficiente. A
        // to B has two of type 11, told apart by fare: 0 counts as QtdIdosoGratuito and 25 as
        // QtdIdosoParcial. The 999 of category 99 is large enough to show at once in any sum it
        // entered. The return has 90 for C to A and 50 for C to B. Boarding and leaving points
        // repeat origin and destination.
        for (const Bilhete& b : {Bilhete{"1", "08:00", "0001", "0003", "01", 100},
                                 {"1", "08:00", "0001", "0003", "06", 0},
                                 {"1", "08:00", "0001", "0002", "11", 0},
                                 {"1", "08:00", "0001", "0002", "11", 25},
                                 {"1", "08:00", "0001", "0003", "01", 999, "99"},
                                 {"2", "18:00", "0003", "0001", "01", 90},
                                 {"2", "18:00", "0003", "0002", "01", 50}})
            KyExecSQL(C(), QStringLiteral(R"(INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodLin,
                Linha, CodOrig, CodDes, CodEmb, Desemb, Sentido, Saida, HorInic, TipLin, TipoBilh, Categ, Tarifa, TaxaEmb,
                SitBilh) VALUES ('00001', '00001', 'BPE', '1', LPAD(:N, 10, '0'), '00100', '00100', :O, :D, :O, :D, :S,
                '2025-03-10', :H, '3', :T, :C, :Tarifa, :Taxa, 'N'))"),
                      {{"N", ++n},
                       {"O", QString::fromLatin1(b.Orig)},
                       {"D", QString::fromLatin1(b.Des)},
                       {"S", QString::fromLatin1(b.Sentido)},
                       {"H", QString::fromLatin1(b.Hora)},
                       {"T", QString::fromLatin1(b.Tipo)},
                       {"C", QString::fromLatin1(b.Categ)},
                       {"Tarifa", b.Tarifa},
                       {"Taxa", n == 1 ? 10 : 0}});
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // One day, one authority and one line; the company code and the boarding option keep their
    // defaults. Tests copy it and change one thing at a time where they can.
    static TParametrosPoderConcedente Marco()
    {
        return {.DataInicial = Dia, .DataFinal = Dia, .PoderConcedente_Id = QStringLiteral("1"), .Linha_Id = 1};
    }
    // Serves both layouts, which is why the name of the first column is a parameter: "Linha" in
    // the analytic one, "Linha_Prefixo" in the synthetic one.
    static QStringList Linhas(DataSet& d, const char* linha)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c{d.FieldByName(linha).AsString(), d.FieldByName("Trecho").AsString()};
            // DisplayText is read instead of the value, so the expected texts also fix the format:
            // a decimal comma, one decimal for kilometres and two for money.
            for (const char* f :
                 {"QtdViagem_Ida", "QtdViagem_Volta", "QtdLugar_Ida", "QtdLugar_Volta", "QtdPassageiro_Ida",
                  "QtdPassageiro_Volta", "QtdDeficiente_Ida", "QtdIdosoGratuito_Ida", "QtdIdosoParcial_Ida",
                  "KmTotal_Asfalto", "KmTotal_Implantado", "ReceitaFaturamento_Ida", "ReceitaFaturamento_Volta",
                  "ReceitaKmMedia_Ida", "ReceitaKmMedia_Volta"})
                c << d.FieldByName(f).DisplayText();
            r << c.join(u'|');
        }
        return r;
    }
};

TEST_F(PoderConcedente, TheAnalyticLayoutPairsEachReturnStretch)
{
    TKyClientDataSet d;
    // A X C adds the floor of both ways, 100 + 100 = 200,0 and 20 + 20 = 40,0. The average revenue
    // divides by 100 km in each row, even in A X B, whose own stretch is 40: 25,00 / 100 = 0,25.
    // The return C to B is shown under the outbound name B X C, with its 50,00 on the return side
    // only.
    GerarPoderConcedenteAnalitico(d, C(), Marco());
    // C to B has no outbound row: its own, first by its empty position; C to A beside A to C, its
    // kilometres added.
    EXPECT_EQ(Linhas(d, "Linha"), (QStringList{"00100|B X C|1|1|42|42|0|1|0|0|0|0,0|0,0|0,00|50,00|0,00|0,50",
                                               "00100|A X C|1|1|42|42|2|1|1|0|0|200,0|40,0|110,00|90,00|1,10|0,90",
                                               "00100|A X B|1|1|42|42|2|0|0|1|1|40,0|0,0|25,00|0,00|0,25|0,00"}));
    EXPECT_EQ(d.FieldByName("Trecho").DisplayLabel(), QStringLiteral("Origem x Destino"));
    // The position stays in the dataset for the order of the rows but must not appear as a column.
    EXPECT_FALSE(d.FieldByName("Posicao_Ida").Visible());

    // No authority, no line, or a company not the tickets': nothing.
    TParametrosPoderConcedente semPoder = Marco(), semLinha = Marco(), outraEmpresa = Marco();
    // Each of the three copies spoils one parameter only, so that a refusal can be put down to it.
    semPoder.PoderConcedente_Id.clear();
    // The analytic layout refuses a search without a line, whereas the synthetic one takes 0 as no
    // filter by line.
    semLinha.Linha_Id = 0;
    outraEmpresa.Empresa_Codigo = QStringLiteral("00002");
    for (const TParametrosPoderConcedente& p : {semPoder, semLinha, outraEmpresa})
        EXPECT_EQ(kyforms::Erro([&] { GerarPoderConcedenteAnalitico(d, C(), p); }),
                  QStringLiteral("Nenhum registro encontrado."));
    // The same statements again on the same connection.
    GerarPoderConcedenteAnalitico(d, C(), Marco());
    // Three rows again and not six: a new run replaces the contents of the dataset, even after the
    // refused runs in between.
    EXPECT_EQ(d.RecordCount(), 3);
}

TEST_F(PoderConcedente, TheSyntheticLayoutPerPrefix)
{
    // All stretches fall into one row under the prefix. Outbound passengers are 2 + 2 = 4 and
    // revenue 110 + 25 = 135,00; the return has 1 + 1 = 2 and 90 + 50 = 140,00. The kilometres are
    // those of A to C for two trips: 2 x 100 and 2 x 20. The text shown is PrefixoANTT, not
    // Prefixo.
    auto q = AbrirPoderConcedenteSintetico(C(), Marco());
    // One trip group each way; the floor kilometres of one group times both trips.
    EXPECT_EQ(Linhas(*q, "Linha_Prefixo"),
              QStringList{QStringLiteral("12-0100-00|A x C|1|1|42|42|4|2|1|1|1|200,0|40,0|135,00|140,00|1,35|1,40")});
    EXPECT_EQ(q->FieldByName("Trecho").DisplayLabel(), QStringLiteral("Origem X Destino"));
    TParametrosPoderConcedente p = Marco();
    // The option changes the heading of the stretch. The number of rows stays 1, because each
    // ticket boards at its origin and leaves at its destination.
    p.EmbarqueDesembarque = true;
    // Without a line the report takes those of the authority, and here there is just the one.
    p.Linha_Id = 0;
    q = AbrirPoderConcedenteSintetico(C(), p);
    EXPECT_EQ(q->FieldByName("Trecho").DisplayLabel(), QStringLiteral("Embarque X Desembarque"));
    EXPECT_EQ(q->RecordCount(), 1);
}

// A ticket keeps the kind of its stretch, not its authority's id: the federal authority counts
// the tickets between states or countries, a state's (here of id 12) those within one state.
TEST_F(PoderConcedente, TicketsCountByTheKindOfStretchTheirAuthorityGrants)
{
    // UF_Id is SQL text placed unquoted in the statement, which is how "NULL" gets in as a real
    // null beside an Id such as "2".
    struct Caso {
        const char* nome;
        int Poder_Id;
        const char* UF_Id;
        const char* TipLin;
        int Passageiros; // outbound, -1: none
    };
    // An authority without a state counts kinds 3 and 4, and one with a state counts kind 2. The
    // expected 4 are the same outbound passengers as in the synthetic layout above, all or none of
    // them, as every ticket gets the same kind.
    for (const Caso& c : {Caso{"federal, between states", 1, "NULL", "3", 4},
                          {"federal, between countries", 1, "NULL", "4", 4},
                          {"federal, within a state", 1, "NULL", "2", -1},
                          {"a state's of id 12, within the state", 12, "2", "2", 4},
                          {"a state's of id 12, between states", 12, "2", "3", -1}}) {
        // Adds the name of the case to each failure inside this round of the loop.
        SCOPED_TRACE(c.nome);
        // The changes of one case stay in the database for the next, so each round writes again
        // everything it depends on. Line, vehicle and floor move together to the case's authority;
        // leaving one behind would empty the result for a reason other than the kind of stretch.
        KyTestDb::instance().exec(
            QStringList{QStringLiteral("DELETE FROM PoderConcedente WHERE Id = 12"),
                        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (12, 'DER', 2)"),
                        QStringLiteral("UPDATE PoderConcedente SET UF_Id = %1 WHERE Id = %2")
                            .arg(QLatin1String(c.UF_Id))
                            .arg(c.Poder_Id),
                        QStringLiteral("UPDATE Linha SET PoderConcedente_Id = %1").arg(c.Poder_Id),
                        QStringLiteral("UPDATE VeiculoPoderConcedente SET PoderConcedente_Id = %1").arg(c.Poder_Id),
                        QStringLiteral("UPDATE PisoPoderConcedente SET PoderConcedente_Id = %1").arg(c.Poder_Id),
                        QStringLiteral("UPDATE RoDaz.MVDQA50 SET TipLin = '%1'").arg(QLatin1String(c.TipLin))});
        TParametrosPoderConcedente p = Marco();
        p.PoderConcedente_Id = QString::number(c.Poder_Id);
        // When no ticket counts, the report raises its message instead of returning an empty
        // query, so there is no row to check and the loop goes on.
        if (c.Passageiros < 0) {
            EXPECT_EQ(kyforms::Erro([&] { AbrirPoderConcedenteSintetico(C(), p); }),
                      QStringLiteral("Nenhum registro encontrado."));
            continue;
        }
        auto q = AbrirPoderConcedenteSintetico(C(), p);
        // The field below is read from the current row, so a single row has to be there first.
        ASSERT_EQ(q->RecordCount(), 1);
        EXPECT_EQ(q->FieldByName("QtdPassageiro_Ida").AsInteger(), c.Passageiros);
        TKyClientDataSet d;
        GerarPoderConcedenteAnalitico(d, C(), p);
        // The analytic layout must accept the same tickets: its three stretches all appear again.
        EXPECT_EQ(d.RecordCount(), 3);
    }
}

TEST_F(PoderConcedente, TheFormChecksAndExportsTheSpreadsheet)
{
    // Registering comes first, since the next line finds the opener by its name and calls it.
    RegistrarRelPoderConcedente();
    Abridor(QStringLiteral("ExibirRelPoderConcedente"))();
    TFRelPoderConcedente* f = ExibirRelPoderConcedente();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório poder concedente"));
    f->edtDataIni->setAsDate(Dia);
    f->edtDataFim->setAsDate(Dia);
    // The authority is there but the line is missing, and with the analytic layout chosen that is
    // too little to go on.
    f->edtPoder_Id->setText(QStringLiteral("1"));
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Parâmetros insuficientes para esta operação."));
    // The line is still empty, yet the message is now about the authority: an unknown authority is
    // reported ahead of a missing line.
    f->edtPoder_Id->setText(QStringLiteral("7"));
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Poder concedente não cadastrado ou indisponível: 7"));
    f->edtPoder_Id->setText(QStringLiteral("1"));
    // A code that no line has. The authority is valid again, so the check reaches the line.
    f->edtLinha_Codigo->setText(QStringLiteral("00999"));
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Seccionamento não disponível na linha: 00999"));
    f->edtLinha_Codigo->setText(QStringLiteral("00100"));
    ASSERT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    // The description is filled in from the line's own ends, sections A and C, without the test
    // writing it.
    EXPECT_EQ(f->edtLinha_Descricao->Text(), QStringLiteral("A X C"));
    ASSERT_EQ(f->Assistente->activePage(), f->pagRelatorio);
    // The layout has not been touched yet, so the form starts with the analytic one and its three
    // stretches.
    EXPECT_EQ(f->cdsMestre->RecordCount(), 3);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Relatório poder concedente.xls"));
    f->ExportarParaExcel(arquivo);
    const QStringList celulas = LerPlanilha(arquivo);
    // Finds a cell in the lines read back, such as "G5 number 2". The space after the name keeps
    // A1 from matching A10, and what follows the first '|' is cut off. A missing cell gives an
    // empty text, which fails the comparison.
    const auto celula = [&](const QString& c) {
        for (const QString& l : celulas)
            if (l.startsWith(c + u' '))
                return l.section(u'|', 0, 0);
        return QString();
    };
    EXPECT_EQ(celula(QStringLiteral("A1")), QStringLiteral("A1 text RELATÓRIO PODER CONCEDENTE"));
    EXPECT_EQ(celula(QStringLiteral("C3")), QStringLiteral("C3 text Viagens ida"));
    EXPECT_EQ(celula(QStringLiteral("U3")), QStringLiteral("U3 text Receita média volta"));
    // Headings stand in row 3 and data starts in row 4, in the order of the dataset: B X C in 4
    // and A X C in 5. So G5 is the 2 outbound passengers of A X C and R5 its revenue of 110.
    EXPECT_EQ(celula(QStringLiteral("B5")), QStringLiteral("B5 text A X C"));
    EXPECT_EQ(celula(QStringLiteral("G5")), QStringLiteral("G5 number 2"));
    EXPECT_EQ(celula(QStringLiteral("R5")), QStringLiteral("R5 number 110"));
    // An empty revenue per kilometre is 0.
    EXPECT_EQ(celula(QStringLiteral("T4")), QStringLiteral("T4 number 0"));
    // This entry describes the page setup and not a cell, so it is looked for whole.
    EXPECT_TRUE(celulas.contains(QStringLiteral("setup A4 landscape True")));

    // The synthetic layout from the parameters page again.
    f->Assistente->selectPriorPage();
    // Index 1 is the synthetic layout. Going back to the parameters first makes the next step run
    // the report again with it.
    f->rdgRelatorio->setItemIndex(1);
    ASSERT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    // This layout fills QMestre, which the export then reads, so the pointer is checked before
    // going on.
    ASSERT_TRUE(f->QMestre);
    // Written over the analytic workbook under the same name, so the prefix found in A4 proves
    // that the contents were replaced.
    f->ExportarParaExcel(arquivo);
    EXPECT_EQ(LerPlanilha(arquivo).filter(QStringLiteral("A4 text")).value(0).section(u'|', 0, 0),
              QStringLiteral("A4 text 12-0100-00"));
    // On a disk that takes only part of it: refused with the cause, the former workbook whole.
    KyExpectRefusedOnAFullDisk(pasta.path(), [&] { return errorOf([&] { f->ExportarParaExcel(arquivo); }); });
}

// The demo's regulator of Santa Catarina with its two coastal lines, 55 days ago.
class PoderConcedenteDemo : public ::testing::Test {
protected:
    // Loaded once for the suite and not before each test, which holds as long as the tests here
    // only read. A test that writes would need its own reset.
    static void SetUpTestSuite()
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().loadDemo();
    }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
};

TEST_F(PoderConcedenteDemo, TwoLinesOfTheStateRegulator)
{
    // Counted back from today, as the demo data is, so no fixed date can be used here.
    const TDateTime dia = TDateTime::today().addDays(-55);
    // The Id is looked up by description instead of being written here, and kept as text because
    // the parameter takes text.
    const QString poder =
        KyScalar(C(), QStringLiteral("SELECT Id FROM PoderConcedente WHERE Descricao LIKE 'AGÊNCIA DE REGULAÇÃO%'"))
            .toString();
    // Linha_Id is left at its default, so both lines of the authority come in.
    TParametrosPoderConcedente p{.DataInicial = dia, .DataFinal = dia, .PoderConcedente_Id = poder};
    auto q = AbrirPoderConcedenteSintetico(C(), p);
    QStringList prefixos;
    for (q->First(); !q->Eof(); q->Next())
        prefixos << q->FieldByName("Linha_Prefixo").AsString() + u'|' + q->FieldByName("QtdPassageiro_Ida").AsString()
                        + u'|' + q->FieldByName("QtdPassageiro_Volta").AsString();
    // Prefix, outbound and return passengers of each row. The second line has nobody on the
    // return, which must show as 0 and not as an empty text.
    EXPECT_EQ(prefixos, (QStringList{"SC-00700|4|2", "SC-00710|1|0"}));

    // The analytic layout needs a line, so the first of the two is set on the same parameters.
    p.Linha_Id = KyScalar(C(), QStringLiteral("SELECT Id FROM Linha WHERE Codigo = '00700'")).toInt();
    TKyClientDataSet d;
    GerarPoderConcedenteAnalitico(d, C(), p);
    // Itajaí to Florianópolis with its return beside it, Itajaí to Balneário Camboriú, and the
    // return from Florianópolis to Balneário Camboriú on its own.
    EXPECT_EQ(d.RecordCount(), 3);
}

} // namespace
} // namespace poder
