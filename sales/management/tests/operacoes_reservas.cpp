// The booked reservations on fixture departures: the open reservations counted per departure
// against the seats of its trip (a cancelled one left out, a departure without a trip at 0 seats),
// an authority's lines together in one row per departure, the parameter check, the rows handed to
// layout 172, and the spreadsheet read back.

#include "DataModule.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFileSizeLimit.h"
#include "KyTestUtil.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyPlanilhaTeste.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "RelReservaMarcada.h"
#include "uAbridores.h"
#include "uOperacoesPassagens.h"
#include "uRSImprimirZeos.h"
#include "uRelReservaMarcada.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace operacoesReservas {
namespace {

using kyforms::Erro;

// Fixture dates, searched periods and typed dates share November 2026, so a day number is enough:
// Dia(5) is the date of the one trip inserted in SetUp. The INSERT texts spell out the same month,
// and both must change together or the periods miss the rows.
TDateTime Dia(int d)
{
    return TDateTime::fromQDate(QDate(2026, 11, d));
}

// Lines 00100 (CURITIBA x JOINVILLE) and 00200 (CURITIBA x PONTA GROSSA) of authority 5; the
// 07:00 schedule of 00100 on a 44-seat map, with its trip on the 5th.
class Reservas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegistrarOperacoesPassagens(); }
    // The data module is released once after the last test, while the forms go after each one,
    // since the tests keep using the module through DmDeTeste().
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    // GoogleTest runs this even when an ASSERT ended the test early, so a screen left open by a
    // failed test is still released before the next one.
    void TearDown() override { kyforms::LiberarForms(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // One row per seat of map 1. These 44 rows are what comes back as the seat count in
        // "2/42/44".
        QStringList assentos;
        for (int i = 1; i <= 44; ++i)
            assentos << QStringLiteral("(1, %1)").arg(i);
        KyTestDb::instance().exec({
            QStringLiteral(
                "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (1, 'Juridica', 'ZZ', 'ZZ', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (1, '0001', 'CURITIBA'),"
                           " (2, '0002', 'JOINVILLE'), (3, '0003', 'PONTA GROSSA')"),
            QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (5, 'ANTT')"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                           " PoderConcedente_Id) VALUES (1, '00100', 1, 1, 2, 5), (2, '00200', 1, 1, 3, 5)"),
            QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ 44')"),
            QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) VALUES ") + assentos.join(u','),
            QStringLiteral("INSERT INTO Horario (Id, Linha_Id, HoraSaida, Sentido, VizoPoltrona_Id) VALUES"
                           " (1, 1, '07:00', 'Ida', 1)"),
            QStringLiteral(
                "INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida) VALUES (1, 1, '2026-11-05', '07:00')"),
        });
        // The fields are the last two digits of the ticket number, the line code, the situation
        // ("N" open, "C" cancelled), the day of November and the departure time.
        struct R {
            const char *b, *linha, *sit;
            int dia;
            const char* hora;
        };
        // 01 and 02 are open on one departure and 03 is the cancelled one beside them. 04 leaves
        // at the same time on the other line, 05 has no trip, and 06 on the 12th falls outside the
        // period of Periodo(). The chained arg calls fill the lowest markers left, so their order
        // must follow %1 to %5.
        for (const R& r :
             {R{"01", "00100", "N", 5, "07:00"}, R{"02", "00100", "N", 5, "07:00"}, R{"03", "00100", "C", 5, "07:00"},
              R{"04", "00200", "N", 5, "07:00"}, R{"05", "00100", "N", 6, "09:00"}, R{"06", "00100", "N", 12, "07:00"}})
            KyTestDb::instance().exec(
                {QStringLiteral(
                     "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodEmb, Desemb, Saida, "
                     "HorInic,"
                     " TipoBilh, SitBilh) VALUES ('00001', '   RESERVA', '99999', '00000000%1', '%2', '0001', '0002',"
                     " '2026-11-%3', '%4', '04', '%5')")
                     .arg(QLatin1String(r.b), QLatin1String(r.linha))
                     .arg(r.dia, 2, 10, QLatin1Char('0'))
                     .arg(QLatin1String(r.hora), QLatin1String(r.sit))});
    }
    // The period alone is not a valid request: VerificaParametros refuses it until a test adds a
    // line or an authority. Days 1 to 10 leave out reservation 06.
    static TParametrosReservaMarcada Periodo()
    {
        TParametrosReservaMarcada p;
        p.DataViagemInicial = Dia(1);
        p.DataViagemFinal = Dia(10);
        return p;
    }
    // Turns each row into "day time line itinerary reserved/free/seats" and joins the rows with
    // "|", so one comparison checks values, row order and row count. It moves the dataset's cursor
    // and leaves it at the end.
    static QString Linhas(TKyClientDataSet& l)
    {
        QStringList r;
        for (l.First(); !l.Eof(); l.Next())
            r << QStringLiteral("%1 %2 %3 %4 %5/%6/%7")
                     .arg(l.FieldByName("Data_Viagem").AsDateTime().toQDateTime().toString(QStringLiteral("dd")),
                          FormatDateTime(QStringLiteral("hh:nn"), l.FieldByName("Hora_Saida").AsDateTime()),
                          l.FieldByName("Codigo").AsString(), l.FieldByName("Itinerario").AsString(),
                          l.FieldByName("Reservadas").AsString(), l.FieldByName("Livre").AsString(),
                          l.FieldByName("Poltronas").AsString());
        return r.join(u'|');
    }
};

TEST_F(Reservas, ContagemPorPartida)
{
    // The same dataset serves each search of this test, which also shows that a search replaces
    // the former rows instead of adding to them.
    TKyClientDataSet l;
    TParametrosReservaMarcada p = Periodo();
    // The period is complete here, but neither a line nor an authority is given.
    EXPECT_EQ(Erro([&] { VerificaParametros(p); }), QStringLiteral("Parâmetros insuficientes para esta operação."));
    p.Linha_Codigo = QStringLiteral("00100");
    // Now the line is there and the final date is empty, which gets the same refusal: one end of
    // the period is not enough.
    p.DataViagemFinal = TDateTime();
    EXPECT_EQ(Erro([&] { VerificaParametros(p); }), QStringLiteral("Parâmetros insuficientes para esta operação."));
    p.DataViagemFinal = Dia(10);
    // Called outside Erro on purpose: a refusal here would escape as an exception and fail the
    // test.
    VerificaParametros(p);
    BuscarDados(kyforms::DmDeTeste().Connection, p, l);
    // On the 5th two open reservations leave 44 - 2 = 42 seats. On the 6th there is no trip, so
    // the seats are 0 and the free count is 0 - 1 = -1; it is not raised to zero.
    EXPECT_EQ(Linhas(l),
              QStringLiteral("05 07:00 00100 CURITIBA X JOINVILLE 2/42/44|06 09:00 00100 CURITIBA X JOINVILLE "
                             "1/-1/0"));
    // The time narrows the two rows to the 09:00 departure of the 6th.
    p.Horario = TDateTime::fromTime(9, 0);
    BuscarDados(kyforms::DmDeTeste().Connection, p, l);
    EXPECT_EQ(l.RecordCount(), 1);
    // The authority's two lines in one row per departure, shown by one of them.
    p = Periodo();
    p.PoderConcedente_Id = 5;
    BuscarDados(kyforms::DmDeTeste().Connection, p, l);
    EXPECT_EQ(Linhas(l),
              QStringLiteral("05 07:00 00100 CURITIBA X JOINVILLE 3/41/44|06 09:00 00100 CURITIBA X JOINVILLE "
                             "1/-1/0"));
    // No fixture reservation lies between the 20th and the 25th. An empty search raises a message
    // rather than returning an empty dataset.
    p.DataViagemInicial = Dia(20);
    p.DataViagemFinal = Dia(25);
    EXPECT_EQ(Erro([&] { BuscarDados(kyforms::DmDeTeste().Connection, p, l); }),
              QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(Reservas, PlanilhaLidaDeVolta)
{
    TKyClientDataSet l;
    TParametrosReservaMarcada p = Periodo();
    p.Linha_Codigo = QStringLiteral("00100");
    // The description is used for the title in A2 as given, with a small "x"; the itinerary in
    // column D comes from the search and has a capital one.
    p.Linha_Descricao = QStringLiteral("CURITIBA x JOINVILLE");
    BuscarDados(kyforms::DmDeTeste().Connection, p, l);
    QTemporaryDir pasta;
    const QString arquivo = ArquivoReservaMarcada(pasta.path());
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("/Relatório reservas marcadas.xls")));
    ExportarParaExcel(l, p, arquivo);
    const QString f = QStringLiteral("Arial 10");
    // Each entry gives the cell, its kind, the value, the number format and the font. Dates and
    // times are written as text, while the three counts are numbers with format "0", so the -1 of
    // the departure without a trip stays a number.
    EXPECT_EQ(LerPlanilha(arquivo), (QStringList{"A1 text RELATÓRIO RESERVAS MARCADAS|General|Arial 12",
                                                 "A2 text Linha: 00100 - CURITIBA x JOINVILLE|General|" + f,
                                                 "A3 text Período|General|" + f,
                                                 "B3 text Horário|General|" + f,
                                                 "C3 text Linha|General|" + f,
                                                 "D3 text Itinerário|General|" + f,
                                                 "E3 text Reservas|General|" + f,
                                                 "F3 text Livres|General|" + f,
                                                 "G3 text Poltronas|General|" + f,
                                                 "A4 text 05/11/2026|General|" + f,
                                                 "B4 text 07:00|General|" + f,
                                                 "C4 text 00100|General|" + f,
                                                 "D4 text CURITIBA X JOINVILLE|General|" + f,
                                                 "E4 number 2|0|" + f,
                                                 "F4 number 42|0|" + f,
                                                 "G4 number 44|0|" + f,
                                                 "A5 text 06/11/2026|General|" + f,
                                                 "B5 text 09:00|General|" + f,
                                                 "C5 text 00100|General|" + f,
                                                 "D5 text CURITIBA X JOINVILLE|General|" + f,
                                                 "E5 number 1|0|" + f,
                                                 "F5 number -1|0|" + f,
                                                 "G5 number 0|0|" + f,
                                                 "setup A4 landscape True"}));
    // Both line and authority: no second title line.
    p.PoderConcedente_Id = 5;
    // Writes over the workbook just read, with the same rows; only the parameters differ.
    ExportarParaExcel(l, p, arquivo);
    EXPECT_FALSE(LerPlanilha(arquivo).join(u'\n').contains(QStringLiteral("A2 ")));
    // Hidden files are listed too, so a temporary file left beside the workbook would fail the
    // comparison.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Relatório reservas marcadas.xls")});
    // On a disk that takes only part of it: refused with the cause, the former workbook whole.
    KyExpectRefusedOnAFullDisk(pasta.path(), [&] { return errorOf([&] { ExportarParaExcel(l, p, arquivo); }); });
}

// The screen by its name: the result page, and "Imprimir" handing the rows to layout 172.
TEST_F(Reservas, TelaEImpressao)
{
    // The stored query gives a single row. The two rows counted at the end can therefore only come
    // from the dataset the screen hands over.
    KyTestDb::instance().exec({QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte,"
                                              " QteColunas, TotalLinhas, `SQL`, Bloqueio) VALUES (172,"
                                              " 'Reservas marcadas', '', 6, 1, 1, 80, 66, 'SELECT 1 AS Nada', 0)")});
    Abridor(QStringLiteral("ExibirRelReservaMarcada"))();
    auto* f = FindForm<TFRelReservaMarcada>();
    ASSERT_NE(f, nullptr);
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    f->edtDataViagemInicial->setAsDate(Dia(1));
    f->edtDataViagemFinal->setAsDate(Dia(10));
    // Leaving the parameters page runs the check and the search. ASSERT is used because the print
    // step below needs the result page.
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagResult);
    EXPECT_EQ(f->cdsConsulta->RecordCount(), 2);
    // Start values that no good run produces: 0 stays if the print window never opens, and -1 also
    // stands for a window without a dataset.
    int numero = 0, linhas = -1;
    // The handler is set before the click because a modal window blocks the code that opened it.
    // Any other dialog is closed with done(-1), so an unexpected message ends in a failed check
    // instead of a test that hangs.
    whenModal([&](QWidget* w) {
        auto* janela = qobject_cast<TFRSImprimirZeos*>(w);
        if (!janela) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(-1);
            return;
        }
        // The values are copied while the window is open, before the cancel button is clicked.
        numero = janela->Layout().Numero;
        linhas = janela->DataSet() ? janela->DataSet()->RecordCount() : -1;
        janela->btnCancelar->click();
    });
    // The outcome of Erro is dropped, so an exception raised here does not decide the test; the
    // two captured numbers do.
    Erro([&] { f->btnImprimirClick(); });
    kyforms::Processar();
    EXPECT_EQ(numero, 172);
    EXPECT_EQ(linhas, 2);
}

} // namespace
} // namespace operacoesReservas
