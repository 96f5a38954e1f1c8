// The integrated ticketing system's four files from a small network on the private server, byte
// for byte against golden files (names short and long, a code too long, a line without prefix, a
// return schedule, km 123,45, a ticket discounted to nothing, a trip at 08:05:30, a ticket without a
// trip date, Windows-1252 bytes and CR LF after the last line); an empty period; a timetable whose
// line code is not a number; the ticket file's name and the amounts that do not fit; and the
// screen offscreen writing its files into a folder.

#include "ArquivoIntercambio.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyGolden.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "SistemaIntegradoArquivos.h"
#include "uSistemaIntegrado.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kyforms::Erro;

namespace integradoTeste {

namespace si = sistemaIntegrado;

// A fixed day stands in for today so the periods seeded below fall on known sides of it: the one
// ending on 2025-03-10 still counts, the one ending on 2025-03-09 does not.
const QDate kHoje(2025, 3, 10);

// The tests here share one set of rows, seeded afresh before each of them, so a test may change
// codes or amounts by SQL without the next one seeing it. The seeded ids from 9001 up are what
// error texts and lists of tickets are compared with.
class ArquivosSistemaIntegrado : public ::testing::Test {
protected:
    // DmDeTeste comes first because the inserts go through DM->Connection. The reset stands before
    // the inserts, since fixed ids inserted a second time would collide with the previous test's
    // rows.
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        kyforms::Direito("actNaoRestringirSetor", true);
        // The first fifty characters end right after IGUAÇU, so the expected cut falls at the end
        // of a word. The accented letters have to count as one character each for it to land
        // there.
        const QString longo = QStringLiteral("TERMINAL RODOVIÁRIO INTERNACIONAL DE FOZ DO IGUAÇU - PLATAFORMA B");
        for (const QString& s : QStringList{
                 "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (9100, 'Juridica', 'VIAÇÃO SUL',"
                 " 'SUL', 1)",
                 "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9100, '00007')",
                 "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (9001, '0001', 'ABC', 'Secção'),"
                 " (9002, '12', '"
                     + longo
                     + "', 'Agência'), (9003, '12345', 'SÃO JOSÉ', 'Secção'),"
                       " (9050, '0050', 'GARAGEM', 'Garagem'), (9099, '0099', 'DESTINO', 'Secção')",
                 "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo)"
                 " VALUES (9200, '00321', 9100, 9001, 9099, 'Rodoviário'), (9201, '00322', NULL, 9001, 9002,"
                 " 'Rodoviário'), (9202, '00323', 9100, 9001, 9099, 'Urbano'), (9203, '00324', 9100, 9001, 9099,"
                 " 'Rodoviário')",
                 "INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT) VALUES"
                 " (9210, 9200, 1, NULL, 'SEM-PREFIXO'), (9211, 9200, 1, 'PR-1', NULL), (9212, 9200, 1, 'PR-2',"
                 " '12-0321-03'), (9213, 9203, 1, 'PR-4', '12-0324-03')",
                 "INSERT INTO SistemaIntegrado (Id, Descricao) VALUES (15, 'SISTEMA DO TESTE'), (16, 'OUTRO')",
                 "INSERT INTO SistemaIntegradoItinerario (Id, SistemaIntegrado_Id, Seccionamento_Id_Origem,"
                 " Seccionamento_Id_Destino) VALUES (9220, 15, 9001, 9099), (9221, 16, 9001, 9002)",
                 "INSERT INTO SistemaIntegradoLinha (SistemaIntegradoItinerario_Id, Linha_Id) VALUES (9220, 9200),"
                 " (9220, 9201), (9221, 9203)",
                 "INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (9230, 9050), (9231, 9001), (9232, 9099),"
                 " (9233, 9002)",
                 "INSERT INTO ItinerarioLinhaRota (Id, Linha_Id) VALUES (9240, 9200), (9241, 9201)",
                 "INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso) VALUES"
                 " (9240, 9230, 'Volta', 400), (9240, 9231, 'Volta', 0), (9240, 9232, 'Volta', 350),"
                 " (9241, 9231, 'Ida', 0), (9241, 9233, 'Ida', 123.45), (9241, 9233, 'Volta', 9)",
                 // 9300 runs back from km 0 to 350 after a garage at km 400; 9301 ends at km 123,45; 9302's
                 // frequency ended, 9303's period is cancelled.
                 "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (9300, 9200, 'Volta', '08:05:00'),"
                 " (9301, 9201, 'Ida', '23:40:00'), (9302, 9201, 'Ida', '06:00:00'),"
                 " (9303, 9201, 'Ida', '07:00:00')",
                 "INSERT INTO HorarioItem (Id, Horario_Id, ComplementoRota_Id) VALUES (9310, 9300, 9230),"
                 " (9311, 9300, 9231), (9312, 9300, 9232), (9313, 9301, 9231), (9314, 9301, 9233)",
                 "INSERT INTO Frequencia (Id, Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado) VALUES"
                 " (9320, 1, 0, 1, 0, 1, 0, 1), (9321, 0, 1, 1, 1, 1, 1, 0), (9322, 1, 1, 1, 1, 1, 1, 1),"
                 " (9323, 1, 1, 1, 1, 1, 1, 1)",
                 "INSERT INTO HorarioFrequencia (Horario_Id, Frequencia_Id) VALUES (9300, 9320), (9301, 9321),"
                 " (9302, 9322), (9303, 9323)",
                 "INSERT INTO Vigencia (Id, DataInicial, DataFinal) VALUES (9330, '2025-01-01', NULL),"
                 " (9331, NULL, '2025-03-10'), (9332, '2025-01-01', '2025-03-09'), (9333, NULL, NULL)",
                 "INSERT INTO VigenciaCancel (Vigencia_Id, DataCancel, HoraCancel) VALUES (9333, '2025-02-01',"
                 " '10:00')",
                 "INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (9320, 9330), (9321, 9331),"
                 " (9322, 9332), (9323, 9333)",
                 // Sold on the system's lines in March 2025: a trip at 08:05:30; a fare its discounts take
                 // whole; no trip date. Not listed: a reservation, a cancelled ticket, another line, April.
                 "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodAgExt, Venda, CodLin, CodOrig,"
                 " CodDes, CodEmb, Desemb, Tarifa, TaxaEmb, Pedagio, Seguro, Balsa, Viagem, HorPart, SitBilh) VALUES"
                 " (9401, '00007', '      BPE', '    1', '0000000301', '0001', '2025-03-01', '00321', '0001',"
                 " '0099', '0001', '0099', 45.50, 4.75, 1.20, 0.90, 0, '2025-03-03', '08:05:30', 'N'),"
                 " (9402, '00007', '      BPE', '    1', '0000000302', '0012', '2025-03-02', '00322', '0001',"
                 " '0012', '0001', '0012', 30.00, 0, 0, 0, 0, '2025-03-04', '23:40:00', 'N'),"
                 " (9403, '00007', '       MP', '   A1', '0000000303', '0001', '2025-03-31', '00321', '0001',"
                 " '0099', '0001', '0099', 12.50, 0, 0, 0, 0, NULL, NULL, 'N'),"
                 " (9404, '00007', '   RESERVA', '    1', '0000000304', '0001', '2025-03-05', '00321', '0001',"
                 " '0099', '0001', '0099', 45.50, 0, 0, 0, 0, '2025-03-06', '08:05:00', 'N'),"
                 " (9405, '00007', '      BPE', '    1', '0000000305', '0001', '2025-03-05', '00321', '0001',"
                 " '0099', '0001', '0099', 45.50, 0, 0, 0, 0, '2025-03-06', '08:05:00', 'C'),"
                 " (9406, '00007', '      BPE', '    1', '0000000306', '0001', '2025-03-05', '00324', '0001',"
                 " '0099', '0001', '0099', 45.50, 0, 0, 0, 0, '2025-03-06', '08:05:00', 'N'),"
                 " (9407, '00007', '      BPE', '    1', '0000000307', '0001', '2025-04-01', '00321', '0001',"
                 " '0099', '0001', '0099', 45.50, 0, 0, 0, 0, '2025-04-02', '08:05:00', 'N')",
                 "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
                 " VALUES (1, '00007', 'BPE', '1', '0000000302', 'IDOSO', 20.0000), (1, '00007', 'BPE', '1',"
                 " '0000000302', 'CUPOM', 10.0000), (1, '00007', 'BPE', '1', '0000000301', 'CUPOM', 0.5000)",
             })
            KyExecSQL(DM->Connection, s);
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // Being static, this can be called from lambdas that capture nothing. It hands out the data
    // module's own connection, which the caller must not close or keep beyond the test.
    static SqlConnection& C() { return DM->Connection; }
    // Both ends of the period are inclusive: ticket 9401 was sold on 1 March and 9403 on 31 March,
    // and both are expected, while 9407 of 1 April is not. The system is left at its default,
    // which the expected tickets show to be 15; line and agency stay empty and so narrow nothing.
    static si::TFiltroBilhetes Marco() { return {.DataInicial = QDate(2025, 3, 1), .DataFinal = QDate(2025, 3, 31)}; }

    // The folder dialog answered with a folder, or cancelled when Pasta is empty.
    static void Pasta(const QString& Pasta)
    {
        // The answer is set up before the click that opens the dialog, because that click does not
        // return while the dialog is up. The folder is captured by value, as this function has
        // returned by the time the lambda runs.
        whenModal([Pasta](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            // Rejecting must end the lambda here, or the empty name would be typed in and
            // confirmed below.
            if (Pasta.isEmpty()) {
                d->reject();
                return;
            }
            d->findChild<QLineEdit*>(QStringLiteral("edtNome"))->setText(Pasta);
            // The confirming button is found by being the default one, not by its caption. The
            // loop stops at the first, so a dialog that has just been answered is not clicked
            // again.
            for (auto* b : d->findChildren<QPushButton*>())
                if (b->isDefault()) {
                    b->click();
                    break;
                }
            // A dialog that refused the folder and stayed open would keep the modal call waiting
            // and hang the test.
            closeIfOpen(*d);
        });
    }
};

// The four files are built straight from the library, without the screen. Their full bytes are
// compared with the golden files first; the checks after that read single columns, so that a
// failure names the rule that changed and not just a differing file.
TEST_F(ArquivosSistemaIntegrado, FilesByteForByte)
{
    // Largura is the fixed length of the file's records, taken from the library's constants, so a
    // column that grows or shrinks shows as a wrong length even before the bytes are compared.
    struct Caso {
        const char* Golden;
        int Largura;
        QStringList Linhas;
    };
    TKyClientDataSet bilhetes;
    // The tickets must be loaded before the table of cases is built, since its last entry turns
    // this data set into lines. Of the seven seeded, 9401, 9402 and 9403 remain.
    ASSERT_EQ(si::CarregarBilhetes(C(), Marco(), bilhetes), 3);
    const Caso casos[] = {
        {"integrado_seccionamento.txt", si::TamanhoSeccionamento, si::LinhasSeccionamentos(C())},
        {"integrado_linhas.txt", si::TamanhoLinha, si::LinhasLinhas(C())},
        {"integrado_horarios.txt", si::TamanhoHorario, si::LinhasHorarios(C(), 15, kHoje)},
        {"integrado_bilhetes.txt", si::TamanhoBilhete, si::LinhasBilhetes(bilhetes)},
    };
    // Lengths are measured in characters before encoding. Windows-1252 uses one byte per
    // character, so the same width holds in the file, accents included.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Golden);
        for (const QString& l : c.Linhas)
            EXPECT_EQ(l.size(), c.Largura) << l.toStdString();
        ExpectGolden(LinhasWin1252(c.Linhas), QStringLiteral("exchange/tests/golden/") + QLatin1String(c.Golden));
    }
    // The edge cases read at their places.
    const QStringList secc = casos[0].Linhas;
    // The name is aligned to the right: 47 blanks and the three letters of ABC fill its fifty
    // characters.
    EXPECT_EQ(secc.value(0), QStringLiteral("01 0001 ") + QString(47, u' ') + QStringLiteral("ABC"));
    // The garage stands second, ahead of the section whose code 12 is written as 0012. That agrees
    // with the stored codes compared as text, where 0050 sorts before 12.
    EXPECT_EQ(secc.value(1).mid(3, 4), QStringLiteral("0050"));
    EXPECT_TRUE(secc.contains(QStringLiteral("01 0012 TERMINAL RODOVIÁRIO INTERNACIONAL DE FOZ DO IGUAÇU")))
        << "a name of 64 keeps its first 50";
    // The stored code 12345 is cut on the right to 1234, whereas the short code 12 is filled with
    // zeros on the left to 0012.
    EXPECT_EQ(secc.filter(QStringLiteral("01 1234 ")).size(), 1) << "a code of five keeps its first four";
    // Zeros hold the place of the missing prefix, so the columns after it do not move.
    EXPECT_EQ(casos[1].Linhas.value(1).left(11), QStringLiteral("00000000000")) << "a line without prefix";
    const QStringList horarios = casos[2].Linhas;
    // Schedules 9300 and 9301 remain. The period of 9301 ends on the very day asked for and still
    // counts. This is an ASSERT because the next lines index the list.
    ASSERT_EQ(horarios.size(), 2) << "the ended and the cancelled frequencies are left out";
    EXPECT_EQ(horarios[0].mid(9, 5) + horarios[0].mid(15, 5), QStringLiteral("0009900001")) << "Volta swaps them";
    // The distance has seven digits with three decimals and no separator: 123.45 km becomes 123450
    // thousandths, written 0123450. It comes from the outward row of the section, not from the
    // return row that says 9.
    EXPECT_EQ(horarios[1].mid(26, 7), QStringLiteral("0123450"));
    const QStringList b = casos[3].Linhas;
    ASSERT_GE(b.size(), 3);
    // The trip date is followed by hours and minutes. The seconds of 08:05:30 are dropped, not
    // rounded up to 0806.
    EXPECT_EQ(b[0].mid(106, 12), QStringLiteral("202503030805"));
    // Amounts are written in cents over six digits: 45.50 less the coupon of 0.50 is 45.00, hence
    // 004500.
    EXPECT_EQ(b[0].mid(71, 6), QStringLiteral("004500")) << "the fare net of its discount";
    // Two discounts on one ticket add up: 30.00 less 20.00 and 10.00 leaves zero.
    EXPECT_EQ(b[1].mid(71, 6), QStringLiteral("000000")) << "discounts as large as the fare";
    // A null trip date is written as 30 December 1899 at midnight, day zero of the TDateTime
    // calendar, so the column stays filled with digits.
    EXPECT_EQ(b[2].mid(106, 12), QStringLiteral("189912300000")) << "no trip date: the zero date";

    // An empty period gives an empty file; the line and agency narrow the tickets.
    si::TFiltroBilhetes abril = Marco();
    abril.DataInicial = abril.DataFinal = QDate(2025, 4, 30);
    // The same data set is loaded again and again, and a load has to replace the earlier rows.
    // With the three March tickets still in it, the file checked next would not be empty.
    EXPECT_EQ(si::CarregarBilhetes(C(), abril, bilhetes), 0);
    // No lines must mean no bytes at all, not a lone CR LF.
    EXPECT_TRUE(LinhasWin1252(si::LinhasBilhetes(bilhetes)).isEmpty());
    si::TFiltroBilhetes filtro = Marco();
    filtro.Linha_Codigo = QStringLiteral("00321");
    EXPECT_EQ(si::CarregarBilhetes(C(), filtro, bilhetes), 2);
    filtro.Agencia_Codigo = QStringLiteral("0012");
    EXPECT_EQ(si::CarregarBilhetes(C(), filtro, bilhetes), 0);
    filtro.SistemaIntegrado_Id = 16;
    filtro.Linha_Codigo = filtro.Agencia_Codigo = QString();
    EXPECT_EQ(si::CarregarBilhetes(C(), filtro, bilhetes), 1) << "the other system's line 00324";
}

// Data that cannot be written faithfully must end in an error or a list that names the record, and
// a file name must not lead out of the chosen folder. Each case changes one value of the seeded
// rows, and the texts are compared in full because the user needs the schedule and the code from
// them to correct the record.
TEST_F(ArquivosSistemaIntegrado, RefusesWhatWouldWriteWrongValuesOrPaths)
{
    KyExecSQL(C(), QStringLiteral("UPDATE Linha SET Codigo = '0032A' WHERE Id = 9201"));
    EXPECT_EQ(
        Erro([] { si::LinhasHorarios(C(), 15, kHoje); }),
        QStringLiteral("O horário 9301 não pode ser gravado no arquivo: o código da linha \"0032A\" não é um número."));
    // The line's code is put back first, otherwise schedule 9301 would still have a faulty code
    // when the company is tested.
    KyExecSQL(C(), QStringLiteral("UPDATE Linha SET Codigo = '00322' WHERE Id = 9201"));
    KyExecSQL(C(), QStringLiteral("UPDATE PessoaEmpresa SET Codigo = 'X7' WHERE Pessoa_Id = 9100"));
    EXPECT_EQ(
        Erro([] { si::LinhasHorarios(C(), 15, kHoje); }),
        QStringLiteral("O horário 9300 não pode ser gravado no arquivo: o código da empresa \"X7\" não é um número."));

    const QDateTime momento(QDate(2025, 3, 10), QTime(14, 5, 9));
    // Without a line the name keeps both underscores. The time 14:05:09 is chosen so that a lost
    // leading zero would show: it must read 140509.
    EXPECT_EQ(si::NomeArquivoBilhetes(QString(), momento), QStringLiteral("Bilhetes__20250310140509.txt"));
    EXPECT_EQ(si::NomeArquivoBilhetes(QStringLiteral("00321"), momento),
              QStringLiteral("Bilhetes_00321_20250310140509.txt"));
    // The line becomes part of a file name, so it is accepted as five digits, like 00321, and not
    // in the short form 321. Anything with dots or slashes is refused with the same message.
    for (const char* linha : {"../00", "0/321", "..", "321"})
        EXPECT_EQ(Erro([&] { si::NomeArquivoBilhetes(QLatin1String(linha), momento); }),
                  QStringLiteral("Linha não cadastrada ou indisponível: ") + QLatin1String(linha));
    QTemporaryDir dir;
    // The writing function checks the name by itself too, independently of how the name was made.
    // Any error text will do here; what matters is that it refuses.
    EXPECT_TRUE(Erro([&] { GravarArquivoNaPasta(dir.path(), QStringLiteral("../fora.txt"), "x"); }).has_value());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // A negative and a too large amount are listed with their columns.
    KyExecSQL(C(), QStringLiteral("UPDATE RoDaz.MVDQA50 SET Tarifa = 10001.00 WHERE Id = 9401"));
    KyExecSQL(C(), QStringLiteral("UPDATE RoDaz.MVDQA50 SET Seguro = -1.00 WHERE Id = 9403"));
    TKyClientDataSet bilhetes, naoCabem;
    si::CarregarBilhetes(C(), Marco(), bilhetes);
    // Loading accepts such tickets, and finding them is a separate step to be done before writing.
    // The fare of 9401 is judged after its discount: 10001.00 less 0.50 is 10000.50, or 1000050
    // cents, seven digits where the column has six. Ticket 9402 fits and stays out of the list.
    si::BilhetesQueNaoCabem(bilhetes, naoCabem);
    QStringList lista;
    for (naoCabem.First(); !naoCabem.Eof(); naoCabem.Next())
        lista << naoCabem.FieldByName("Id").AsString() + u' ' + naoCabem.FieldByName("Campos").AsString();
    EXPECT_EQ(lista, (QStringList{"9401 Tarifa", "9403 Seguro"}));
}

// One window is taken from its opening values through refused and corrected input to the four
// files, and then to tickets that do not fit. The steps build on each other: the page, the fields
// and the loaded tickets carry over from one block to the next.
TEST_F(ArquivosSistemaIntegrado, ScreenWritesEachFileIntoTheFolder)
{
    TFSistemaIntegrado* f = ExibirSistemaIntegrado();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Geração de arquivo sistema integrado"));
    TFSistemaIntegrado* outra = ExibirSistemaIntegrado();
    EXPECT_NE(outra, f) << "a new window on every call";
    outra->close();
    EXPECT_EQ(f->edtEmpresa_Codigo->Text(), QStringLiteral("00053")) << "the company when no setting names one";
    EXPECT_EQ(f->edtDataInicial->Date().toQDate(), QDate::currentDate());
    // The screen's day is replaced after its default dates have been checked against the real one.
    // Without this the schedules written would depend on the day the test runs.
    f->Hoje = kHoje;
    // Changing to the data page runs the checks of the first page. A refusal arrives as an
    // exception, whose text Erro returns; nullopt means the page was reached.
    const auto avancar = [f] { return Erro([f] { f->Assistente->setActivePage(f->pagDados); }); };
    EXPECT_EQ(avancar(), QStringLiteral("Empresa não cadastrada ou indisponível: 00053"));
    // Short codes are filled with zeros before the lookup: 7 finds company 00007, and 999 is
    // reported below as 00999.
    f->edtEmpresa_Codigo->setText(QStringLiteral("7"));
    f->edtDataInicial->setDate(TDateTime::fromDate(2025, 3, 1));
    f->edtDataFinal->setDate(TDateTime::fromDate(2025, 3, 31));
    f->edtLinha_Codigo->setText(QStringLiteral("999"));
    EXPECT_EQ(avancar(), QStringLiteral("Linha não cadastrada ou indisponível: 00999"));
    f->edtLinha_Codigo->setText(QStringLiteral("321"));
    ASSERT_EQ(avancar(), std::nullopt);
    EXPECT_EQ(f->edtEmpresa_Nome->Text(), QStringLiteral("SUL"));
    EXPECT_EQ(f->edtLinha_Descricao->Text(), QStringLiteral("ABC x DESTINO"));
    ASSERT_EQ(f->cdsDados->RecordCount(), 2);

    QTemporaryDir dir;
    {
        // The inner block keeps the messages of the cancelled attempt apart from those counted for
        // the four files.
        kyforms::Mensagens m;
        Pasta(QString());
        f->navDadosSeccionamentosClick();
        EXPECT_TRUE(m.textos.isEmpty()) << "Cancel at the folder: nothing written, no message";
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
    kyforms::Mensagens m;
    for (const auto& gerar : {std::function<void()>([f] { f->navDadosSeccionamentosClick(); }),
                              std::function<void()>([f] { f->navDadosLinhasClick(); }),
                              std::function<void()>([f] { f->navDadosHorariosClick(); }),
                              std::function<void()>([f] { f->pagDadosFinishButtonClick(); })}) {
        // An answer serves one dialog, so it is set again before each button.
        Pasta(dir.path());
        EXPECT_EQ(Erro(gerar), std::nullopt);
    }
    EXPECT_EQ(m.textos, QStringList(4, QStringLiteral("Arquivo gravado com sucesso.")));
    QStringList arquivos = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // Sorted by name the ticket file comes first. Its name ends in the moment of writing, so just
    // the beginning can be compared.
    ASSERT_EQ(arquivos.size(), 4);
    EXPECT_TRUE(arquivos[0].startsWith(QStringLiteral("Bilhetes_00321_"))) << arquivos[0].toStdString();
    EXPECT_EQ(arquivos.mid(1), (QStringList{"Horarios.txt", "Linhas.txt", "Seccionamento.txt"}));
    QFile horarios(dir.filePath(QStringLiteral("Horarios.txt")));
    ASSERT_TRUE(horarios.open(QIODevice::ReadOnly));
    // Equality with the lines for kHoje shows that the screen used its replaced day and system 15.
    EXPECT_EQ(horarios.readAll(), LinhasWin1252(si::LinhasHorarios(C(), 15, kHoje)));

    // Amounts that do not fit are listed and no file is written.
    QDir(dir.path()).removeRecursively();
    // The folder is emptied by removing and recreating it, so any file found at the end was
    // written by the last attempt.
    QDir().mkpath(dir.path());
    KyExecSQL(C(), QStringLiteral("UPDATE RoDaz.MVDQA50 SET Tarifa = 12345.67 WHERE Id = 9401"));
    f->Assistente->setActivePage(f->pagMestre);
    // Going back to the first page and forward again reloads the tickets; the rows already on the
    // screen would still hold the old fare.
    ASSERT_EQ(avancar(), std::nullopt);
    QString aviso;
    // The text has to be read while the dialog is up. Closing it with mrOk lets the click below
    // return, and the captured variable lives until then.
    whenModal([&aviso](QWidget* w) {
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("lblMensagem")))
            aviso = l->text();
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(mrOk);
    });
    f->pagDadosFinishButtonClick();
    EXPECT_EQ(aviso, si::SValoresNaoCabem);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace integradoTeste
