// Monitriip: the trips sent, one row per category of the seat map (the trip's own or the
// schedule's), an extra trip's type and time, a cancelled trip's situation, only the schedules
// marked and confirmed, and the schedules file's list; the tickets sold for those trips, each
// session reading only its own search, and the window's two tabs with their spreadsheets.

#include "baldeacao_apoio.h"

#include "Monitriip.h"

namespace baldeacao {
namespace {

// Fixture for the trip and sales searches and for the windows over them. Its rows set what must be
// listed beside near misses: schedule 1 is marked and confirmed, schedule 3 is marked but
// unconfirmed, and trip 14 leaves in April, outside the March searches.
class Monitriip : public Baldeacoes {
protected:
    // The base rows must exist first: the UPDATE below changes a schedule 1 that is not inserted
    // here, and without that row it would touch nothing.
    void SetUp() override
    {
        Baldeacoes::SetUp();
        // Seat map 1 joins vehicle types 3 and 5, of categories 03 and 05, so a trip that uses it
        // must come out as two rows. None of these trips has a map of its own: those of schedule 1
        // fall back on the schedule's, while trip 13 hangs on schedule 2, which is not marked
        // here.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')",
            "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
            " (3, '03', 'LEITO', 'LEITO'), (5, '05', 'EXECUTIVO', 'EXEC')",
            "INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'MISTO')",
            "INSERT INTO VizoPoltronaTipoVeiculo (VizoPoltrona_Id, TipoVeiculo_Id, PoltronaInicial) VALUES"
            " (1, 3, 1), (1, 5, 13)",
            "UPDATE Horario SET EnviarMonitriip = 1, VizoPoltrona_Id = 1 WHERE Id = 1",
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado, EnviarMonitriip)"
            " VALUES (3, 2, 'Ida', '11:00', 1, 0, 1)",
            "INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado) VALUES"
            " (10, 1, 'Normal', '2025-03-05', '08:05', 3, 1), (11, 1, 'Extra', '2025-03-05', '09:30', 3, 1),"
            " (12, 1, 'Normal', '2025-03-06', '08:00', 3, 1), (13, 2, 'Normal', '2025-03-05', '09:00', 1, 1),"
            " (14, 1, 'Normal', '2025-04-01', '08:00', 3, 1)",
            "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (12, 'Cancelada', '2025-03-01')",
        });
    }
};

TEST_F(Monitriip, TripsPerCategoryAndTheMarkedSchedules)
{
    auto q = AbrirEnvioViagens(C(), Dia(1, 3), Dia(31, 3));
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << QStringList{q->FieldByName("numero_servico_antigo").AsString(),
                         q->FieldByName("numero_servico_novo").AsString(),
                         q->FieldByName("Categoria").AsString(),
                         q->FieldByName("data").AsString(),
                         q->FieldByName("hora_saida").AsString(),
                         q->FieldByName("tipo_viagem").AsString(),
                         q->FieldByName("status").AsString()}
                 .join(u'|');
    // Three trips times two categories give six rows, told apart by the ending of
    // numero_servico_novo, 03 or 05. Normal trip 10 keeps its own 08:05, but extra 11 is reported
    // at 08:00 rather than its stored 09:30. Cancelled trip 12 stays in the list with its
    // situation. Trip 13 is left out by its schedule and trip 14 by its date.
    EXPECT_EQ(
        r, (QStringList{"10|103|03,05|2025-03-05|08:05|00|Ativo", "10|105|03,05|2025-03-05|08:05|00|Ativo",
                        "11|103|03,05|2025-03-05|08:00|01|Ativo", "11|105|03,05|2025-03-05|08:00|01|Ativo",
                        "12|103|03,05|2025-03-06|08:00|00|Cancelada", "12|105|03,05|2025-03-06|08:00|00|Cancelada"}));
    EXPECT_EQ(q->FieldByName("numero_servico_novo").DisplayLabel(), QStringLiteral("Serviço atual"));

    // The trip's own seat map before its schedule's; an extra's own sequence.
    Exec(QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (2, 'LEITO')"));
    Exec(QStringLiteral("INSERT INTO VizoPoltronaTipoVeiculo (VizoPoltrona_Id, TipoVeiculo_Id, PoltronaInicial)"
                        " VALUES (2, 3, 1)"));
    // Map 2 holds category 03 alone, so trip 10 must fall from two rows to one, while trip 11,
    // still without a map, keeps the two of its schedule.
    Exec(QStringLiteral("UPDATE Viagem SET VizoPoltrona_Id = 2 WHERE Id = 10"));
    Exec(QStringLiteral("INSERT INTO ViagemExtra (Viagem_Id, Sequencial) VALUES (11, 3)"));
    // The period is one day with both ends included; trip 12, of the 6th, drops out. Trip 11 now
    // has a sequence, so its type changes from 01 to 03.
    q = AbrirEnvioViagens(C(), Dia(5, 3), Dia(5, 3));
    QStringList s;
    for (q->First(); !q->Eof(); q->Next())
        s << q->FieldByName("numero_servico_novo").AsString() + u'|' + q->FieldByName("tipo_viagem").AsString();
    EXPECT_EQ(s, (QStringList{"103|00", "103|03", "105|03"}));

    auto h = AbrirHorariosIntegrados(C());
    EXPECT_EQ(h->RecordCount(), 1) << "the unconfirmed schedule is not sent";
    EXPECT_EQ(h->FieldByName("Horario_Id").AsInteger(), 1);
    EXPECT_EQ(h->FieldByName("Horario_Saida").DisplayLabel(), QStringLiteral("Horário Saída"));
}

// Tickets of trips 10 (with its authorised BP-e), 11 (the extra, cancelled), 14 (April), of the
// unmarked schedule's trip 13, one of the return direction at trip 10's time, and one sold for
// extra 15, which leaves with trip 10.
void Passagens()
{
    // Trip 15 is inserted here and not in SetUp because it would add rows to the trips test. It
    // leaves at trip 10's time, so only the MVDQA50Complemento row of ticket 6 tells the two
    // apart. Ticket 2 has no such row and is tied to trip 11 by its 09:30. Each row comes after
    // the ones of this list it refers to: trip 15 before its complement, the access key before the
    // BP-e, the BP-e before its sale item.
    KyTestDb::instance().exec(QStringList{
        "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, Sentido,"
        " Venda, Viagem, Saida, HorInic, Poltrona, TipoBilh, Categ, Tarifa, Seguro, Pedagio, TaxaEmb, NomePass,"
        " NumDoc, SitBilh) VALUES"
        " (1, '00001', '    BPE', '    1', '0000000001', 'AG01', '00100', '0001', '0002', '1', '2025-03-01',"
        "  '2025-03-05', '2025-03-05', '08:05', 1, 'NO', '03', 100.00, 1.25, 5.50, 4.50, 'ANA', '123', 'N'),"
        " (2, '00001', '    BPE', '    1', '0000000002', 'AG01', '00100', '0001', '0002', '1', '2025-03-02',"
        "  '2025-03-05', '2025-03-05', '09:30', 2, 'NO', '05', 80.00, NULL, NULL, NULL, 'BIA', '456', 'C'),"
        " (3, '00001', '    BPE', '    1', '0000000003', 'AG01', '00200', '0001', '0003', '1', '2025-03-02',"
        "  '2025-03-05', '2025-03-05', '09:00', 3, 'NO', '01', 50.00, NULL, NULL, NULL, 'CAIO', '789', 'N'),"
        " (4, '00001', '    BPE', '    1', '0000000004', 'AG01', '00100', '0002', '0001', '2', '2025-03-03',"
        "  '2025-03-05', '2025-03-05', '08:05', 4, 'NO', '03', 60.00, NULL, NULL, NULL, 'DANI', '000', 'N'),"
        " (5, '00001', '    BPE', '    1', '0000000005', 'AG01', '00100', '0001', '0002', '1', '2025-04-01',"
        "  '2025-04-01', '2025-04-01', '08:00', 5, 'NO', '03', 100.00, NULL, NULL, NULL, 'EVA', '999', 'N'),"
        " (6, '00001', '    BPE', '    1', '0000000006', 'AG01', '00100', '0001', '0002', '1', '2025-03-04',"
        "  '2025-03-05', '2025-03-05', '08:05', 6, 'NO', '05', 70.00, NULL, NULL, NULL, 'FABIO', '321', 'N')",
        "INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado) VALUES"
        " (15, 1, 'Extra', '2025-03-05', '08:05', 5, 1)",
        "INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, Viagem_Id) VALUES (6, 15)",
        "INSERT INTO BPe.ChaveAcesso (Id, IBGEUF, AnoMes, CNPJ, Serie, Numero, CodigoNumerico, DigitoVerificador)"
        " VALUES (1, '41', '2503', '12345678000199', 1, 1234, 11111111, '5')",
        "INSERT INTO BPe.BPe (Id, ChaveAcesso_Id, Situacao, DataHoraEmissao) VALUES"
        " (1, 1, 'AUTORIZADO', '2025-03-01 10:20:30')",
        "INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id, BPe_Id) VALUES (1, 1, 1)",
    });
}

// Flattens the result to one string per ticket, so that one comparison checks the values, the
// order and the absence of duplicates. It rewinds the query first and leaves it past the last row;
// a caller that then reads fields must call First again.
QStringList Vendas(TKyZReadOnlyQuery& q)
{
    QStringList r;
    for (q.First(); !q.Eof(); q.Next())
        r << QStringList{q.FieldByName("id_passagem").AsString(),
                         q.FieldByName("id_viagem").AsString(),
                         q.FieldByName("numero_servico_novo").AsString(),
                         q.FieldByName("tipo_viagem").AsString(),
                         q.FieldByName("status").AsString(),
                         q.FieldByName("hora_viagem").AsString(),
                         q.FieldByName("valor_total").AsString(),
                         q.FieldByName("Autorizado").AsString(),
                         q.FieldByName("numero_bpe").AsString(),
                         q.FieldByName("horaemissao").AsString()}
                 .join(u'|');
    return r;
}

// The sales of the marked schedules' trips in the period by sale date: the trip a ticket was sold
// for, else the normal trip of its line, direction, date and time (once, though an extra leaves
// with it); two sessions searching different periods at once each read their
// own rows, and a second search on one session replaces its rows.
TEST_F(Monitriip, SalesOfTheSentTripsPerSession)
{
    Passagens();
    // The sale date decides, so ticket 5, sold on 1 April, is out. Ticket 3 belongs to the
    // unmarked schedule, and ticket 4 shares date, time and line with trip 10 but has direction 2.
    auto marco = AbrirEnvioVendas(C(), Dia(1, 3), Dia(31, 3));
    // Ticket 1 totals fare, insurance, toll and boarding fee: 100 + 1.25 + 5.50 + 4.50 = 111.25.
    // The null parts of tickets 2 and 6 count as zero, leaving 80 and 70. The service number
    // follows the ticket's category, 103 for 03 and 105 for 05, and the status here is the
    // ticket's: trip 11 itself is not cancelled. Without a BP-e, Autorizado is 0 and its number
    // and time stay empty.
    EXPECT_EQ(Vendas(*marco), (QStringList{"1|10|103|00|Ativo|08:05|111,25|1|1234|10:20:30",
                                           "2|11|105|01|Cancelada|09:30|80|0||", "6|15|105|01|Ativo|08:05|70|0||"}));
    EXPECT_EQ(marco->FieldCount(), 39);
    // Back to ticket 1, the one with a BP-e. Its key must have 44 characters although the stored
    // parts have fewer, series 1 and number 1234 among them, so they have to be zero-filled.
    marco->First();
    EXPECT_EQ(marco->FieldByName("chave_bpe").AsString().size(), 44);
    EXPECT_EQ(marco->FieldByName("id_passagem").DisplayLabel(), QStringLiteral("Passagem ID"));

    // A second connection is a second session. The first result set stays open meanwhile, so the
    // two searches overlap.
    auto outra = KyTestDb::instance().connect();
    auto abril = AbrirEnvioVendas(*outra, Dia(1, 4), Dia(30, 4));
    EXPECT_EQ(Vendas(*abril), QStringList{"5|14|103|00|Ativo|08:00|100|0||"});
    // Reads the work table with no condition on the period: rows left there by the April search
    // would raise the count from 3 to 4.
    auto releitura = KyOpenQuery(C(), QStringLiteral("SELECT id_passagem FROM TEMP_RELATORIO_ENVIO_VENDAS"));
    EXPECT_EQ(releitura->RecordCount(), 3) << "the other session's search left this one's rows alone";

    // Same session as the March search, whose three rows must be gone before this one reads the
    // table.
    auto vazio = AbrirEnvioVendas(C(), Dia(1, 1), Dia(31, 1));
    EXPECT_TRUE(vazio->IsEmpty()) << "a search without sales keeps none of the last search's rows";
}

} // namespace
} // namespace baldeacao

#include "KyComCtrls.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDemonstrativosOperacionais.h"
#include "uRelEnvioViagens.h"
#include "uRelHorarios.h"

#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace baldeacao {
namespace {

// "&Gerar" writes the marked schedules to the spreadsheet named, says so and gives its caption
// back; with none marked it says there are none and asks for no file.
TEST_F(Monitriip, SchedulesWindowWritesTheSpreadsheet)
{
    // The openers are registered before Abridor looks one up by its text.
    RegistrarDemonstrativosOperacionais();
    Abridor(QStringLiteral("ShowForm(TFRelHorarios)"))();
    auto* f = FindForm<TFRelHorarios>();
    ASSERT_NE(f, nullptr);
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("horarios.xlsx"));
    // Set before the click, because the save dialog blocks btnGerarClick until something answers
    // it. A failed ASSERT in here leaves only the lambda, not the test.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Salvar"));
        d->findChild<QLineEdit*>(QStringLiteral("edtNome"))->setText(arquivo);
        // The confirming button is found by being the default one, so the test does not depend on
        // its caption.
        for (auto* b : d->findChildren<QPushButton*>())
            if (b->isDefault()) {
                b->click();
                break;
            }
    });
    KyMessageResponder caixas{mrOk};
    f->btnGerarClick();
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.shown().first().text, QStringLiteral("Planilha gerada com sucesso!"));
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(f->btnGerar->text(), QStringLiteral("&Gerar"));
    EXPECT_TRUE(f->btnGerar->isEnabled());

    // Unmarks every schedule, which empties the list. No dialog handler is set this time: the
    // click must end in the message without asking for a file name.
    Exec(QStringLiteral("UPDATE Horario SET EnviarMonitriip = 0"));
    KyMessageResponder nenhum{mrOk};
    f->btnGerarClick();
    ASSERT_EQ(nenhum.shown().size(), 1);
    EXPECT_EQ(nenhum.shown().first().text, QStringLiteral("Nenhum registro encontrado."));
}

} // namespace
} // namespace baldeacao

namespace baldeacao {
namespace {

// The spreadsheet's rows, cells joined by "|", read by the distribution's xlsx reader.
QStringList LerXlsx(const QString& arquivo)
{
    // Needs python3 with openpyxl on the machine. Only the first worksheet is read, and an empty
    // cell becomes an empty text, so the columns keep their positions when a line is split again
    // at "|".
    QProcess leitor;
    leitor.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "s = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                 "for r in s.iter_rows(values_only=True):\n"
                                 "    print('|'.join('' if v is None else str(v) for v in r))\n"),
                  arquivo});
    leitor.waitForFinished(30000);
    // If the reader fails to start or runs past 30 seconds, the list comes back empty or short and
    // the caller's size check fails. Skipping empty parts drops the piece after the last line
    // break.
    return QString::fromUtf8(leitor.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The window opens on the trips tab over this month; a search without rows says so and gives the
// button back; the export of an empty tab asks nothing; the sales tab's rows go to the
// spreadsheet named, its titles the grid's.
TEST_F(Monitriip, SentTripsAndSalesWindow)
{
    Passagens();
    RegistrarDemonstrativosOperacionais();
    Abridor(QStringLiteral("ShowForm(TFRelEnvioViagens)"))();
    auto* f = FindForm<TFRelEnvioViagens>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de envio de viagens e vendas"));
    EXPECT_EQ(f->pgcRelatorios->currentIndex(), 0);
    const QDate hoje = QDate::currentDate();
    // One end is read from each tab, so both tabs must start on the current month, from its first
    // day at 00:00 to its last at 23:59:59.
    EXPECT_EQ(f->dtpInicialVendas->dateTime(), QDateTime(QDate(hoje.year(), hoje.month(), 1), QTime(0, 0)));
    EXPECT_EQ(f->dtpFinalViagens->dateTime(),
              QDateTime(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()), QTime(23, 59, 59)));

    // The trips inserted by the fixture leave in March and April, so January finds none.
    f->dtpInicialViagens->setDate(Dia(1, 1));
    f->dtpFinalViagens->setDate(Dia(31, 1));
    {
        KyMessageResponder caixas{mrOk};
        f->PesquisarViagens();
        ASSERT_EQ(caixas.shown().size(), 1);
        EXPECT_EQ(caixas.shown().first().text,
                  QStringLiteral("Nenhum registro encontrado para o período selecionado."));
    }
    EXPECT_EQ(f->btnPesqViagens->text(), QStringLiteral("&Pesquisar"));
    EXPECT_TRUE(f->btnPesqViagens->isEnabled());

    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("vendas.xlsx"));
    // One handler serves both exports below. The empty tab must not open the save dialog, or it
    // would use up the answer that the sales export needs.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Salvar"));
        d->findChild<QLineEdit*>(QStringLiteral("edtNome"))->setText(arquivo);
        for (auto* b : d->findChildren<QPushButton*>())
            if (b->isDefault()) {
                b->click();
                break;
            }
    });
    {
        KyMessageResponder caixas{mrOk};
        f->ExportarparaExcel1Click();
        EXPECT_TRUE(caixas.shown().isEmpty()) << "an empty tab exports nothing";
    }

    // The export works on the tab in front: the same click that did nothing on the trips tab now
    // writes the sales.
    f->pgcRelatorios->setCurrentIndex(1);
    f->dtpInicialVendas->setDate(Dia(1, 3));
    f->dtpFinalVendas->setDate(Dia(31, 3));
    f->PesquisarVendas();
    EXPECT_EQ(f->QEnvioVendas->RecordCount(), 3);
    EXPECT_EQ(f->btnPesqVendas->text(), QStringLiteral("&Pesquisar"));
    KyMessageResponder caixas{mrOk};
    f->ExportarparaExcel1Click();
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.shown().first().text, QStringLiteral("Planilha gerada com sucesso!"));
    const QStringList linhas = LerXlsx(arquivo);
    // One line of titles plus the three March sales.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("Código empresa|Já enviada|Viagem ID|Horário ID|Passagem ID")))
        << linhas[0].toStdString();
    // Position 4 counts from 0 and is the fifth title checked above, Passagem ID. value() gives an
    // empty text when a line is too short, so a missing column fails the comparison instead of
    // reading out of range.
    EXPECT_EQ(linhas[1].split(u'|').value(4), QStringLiteral("1"));
    EXPECT_EQ(linhas[2].split(u'|').value(16), QStringLiteral("Cancelada"));
}

} // namespace
} // namespace baldeacao
