// The trip times per section over the departure fixture's trip: Ponta Grossa and Curitiba an hour
// behind São Paulo, an inactive stop, an entry of the vehicle in transit at Ponta Grossa and a
// boarding control at the first stop; the printed text against its golden dump.

#include "../../sales/engines/tests/engines_partida.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyGuiTest.h"
#include "KyGolden.h"
#include "KyTestDb.h"
#include "TextPrint.h"
#include "uConsultarTemposDeViagemDlg.h"

#include <QDialog>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

class TemposTest : public PartidaTest {
protected:
    void SetUp() override
    {
        PartidaTest::SetUp();
        exec({
            QStringLiteral("UPDATE ViagemItem SET Ativa = 0 WHERE Id = 32"),
            // Boarding opened and closed at the first stop; the newest situation is current.
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome) VALUES (901, 'ANA ABRE'), (902, 'BETO FECHA')"
                           " ON DUPLICATE KEY UPDATE Nome = VALUES(Nome)"),
            QStringLiteral("INSERT INTO Embarque (Id, Viagem_Id, agencia_id, DataHoraAbertura, DataHoraFechamento,"
                           " UsuarioAbertura_Id, UsuarioFechamento_Id, Tipo) VALUES"
                           " (1, 1, 1, '2031-03-10 08:00', '2031-03-10 08:25', 901, 902, 'Normal')"),
            QStringLiteral("INSERT INTO EmbarqueSituacao (Embarque_Id, Situacao) VALUES (1, 'Aberto'), (1, 'Fechado')"),
            QStringLiteral("INSERT INTO CarroTransito (ViagemItem_Id, DataChegada, HoraChegada, DataSaida, HoraSaida,"
                           " Importado) VALUES (33, '2031-03-10', '11:05', '2031-03-10', '11:20', 1)"),
        });
    }

    std::unique_ptr<TFrmConsultarTemposDeViagemDlg> dialogo()
    {
        auto d = std::make_unique<TFrmConsultarTemposDeViagemDlg>();
        d->Viagem_Id = Viagem;
        d->Carregar();
        return d;
    }
};

TEST_F(TemposTest, UmaLinhaPorParadaAtivaComEntradaEEmbarque)
{
    auto d = dialogo();
    TKyZReadOnlyQuery& q = *d->qryTempos;
    const auto texto = [&](const char* c) { return q.FieldByName(QLatin1String(c)).DisplayText(); };
    struct Linha {
        const char *codigo, *tempo, *fuso, *chegadaReal, *paradaReal, *importado, *abriu, *situacao;
    };
    const Linha linhas[] = {
        {"0001", "00:00", "+00:00", "", "", "", "ANA ABRE", "Fechado"},
        {"0004", "04:00", "-01:00", "10/03  11:05", "00:15", "Sim", "", ""},
        {"0002", "05:30", "-01:00", "", "", "", "", ""},
    };
    ASSERT_EQ(q.RecordCount(), 3);
    for (const Linha& l : linhas) {
        EXPECT_EQ(texto("Codigo"), QLatin1String(l.codigo));
        EXPECT_EQ(texto("TempoTotal"), QLatin1String(l.tempo)) << l.codigo;
        EXPECT_EQ(texto("FusoChegada"), QLatin1String(l.fuso)) << l.codigo;
        EXPECT_EQ(texto("DataHoraChegada"), QLatin1String(l.chegadaReal)) << l.codigo;
        EXPECT_EQ(texto("TempoParadaCarro"), QLatin1String(l.paradaReal)) << l.codigo;
        EXPECT_EQ(texto("Importado"), QLatin1String(l.importado)) << l.codigo;
        EXPECT_EQ(texto("UsuarioAbriu_Nome"), QLatin1String(l.abriu)) << l.codigo;
        EXPECT_EQ(texto("situacao"), QLatin1String(l.situacao)) << l.codigo;
        q.Next();
    }
}

// With Ponta Grossa as the reference the stop before it counts back.
TEST_F(TemposTest, ParadaAntesDaReferenciaTemTempoNegativo)
{
    exec({QStringLiteral("UPDATE Horario SET Seccionamento_Id_Referencia = 4 WHERE Id = 1")});
    auto d = dialogo();
    EXPECT_EQ(d->qryTempos->FieldByName(QStringLiteral("TempoTotal")).AsInteger(), -240);
    EXPECT_TRUE(d->qryTempos->FieldByName(QStringLiteral("TempoTotal")).DisplayText().startsWith(QLatin1Char('-')));
}

// The reference section met again later on the trip: the first stop gives the reference times.
TEST_F(TemposTest, ReferenciaRepetidaContaDaPrimeiraParada)
{
    exec({QStringLiteral("INSERT INTO ViagemItem (Id, Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada, Ativa)"
                         " VALUES (39, 1, 11, 500, 20, 0)")});
    auto d = dialogo();
    EXPECT_EQ(d->qryTempos->FieldByName(QStringLiteral("TempoTotal")).AsInteger(), 0);
    EXPECT_EQ(
        FormatDateTime(QStringLiteral("hh:nn"), d->qryTempos->FieldByName(QStringLiteral("SaidaLocal")).AsDateTime()),
        QLatin1String("08:30"));
}

// A cancelled printer set-up stops the print with the message, and the dialog stays.
TEST_F(TemposTest, ConfiguracaoCanceladaInterrompeAImpressao)
{
    auto d = dialogo();
    whenModal([](QWidget* w) {
        if (w->objectName() == QLatin1String("TextJobSetupDialog"))
            static_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(erroDe([&] { d->Imprimir(); }), QStringLiteral("Impressão cancelada pelo usuário..."));
}

// Past line 66 the stops go on to a new page under the title block and header again.
TEST_F(TemposTest, ParadasAlemDaPaginaContinuamNaSeguinte)
{
    QStringList itens;
    for (int i = 0; i < 62; ++i)
        itens << QStringLiteral("(1, 14, %1)").arg(400 + i);
    exec({QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES ")
          + itens.join(QLatin1Char(','))});
    auto d = dialogo();
    ASSERT_EQ(d->qryTempos->RecordCount(), 65);
    TextJob job;
    d->MontarImpressao(job);
    ASSERT_EQ(job.pages().size(), 2u);
    std::vector<int> linhas;
    for (const TextRun& r : job.pages()[1].runs)
        linhas.push_back(r.line);
    // Lines 6 to 66 hold 61 stops; the other 4 follow the header.
    EXPECT_EQ(linhas, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_GE(job.pages()[1].runs.size(), 2u);
    EXPECT_EQ(job.pages()[1].runs[1].text, QStringLiteral("TRECHOS E TEMPOS DA VIAGEM"));
}

// The printers the operation names take raw text by the map of the text-print layer.
TEST(TemposImpressora, MapaDeNomesDasImpressoras)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Epson LX-300+ (fila 2)", "EPSON"}, {"DORVALE_GUICHE", "EPSON"}, {"usb-balcao", "EPSON"}, {"Laser sala", ""}};
    for (const auto& [impressora, modelo] : casos)
        EXPECT_EQ(TextPrinterModel(QLatin1String(impressora)), QLatin1String(modelo)) << impressora;
}

// Every text as placed against the golden dump; the stop lines are 150 characters, the header too.
TEST_F(TemposTest, ImpressaoGolden)
{
    auto d = dialogo();
    TextJob job;
    d->MontarImpressao(job);
    QByteArray texto;
    for (std::size_t p = 0; p < job.pages().size(); ++p)
        for (const TextRun& r : job.pages()[p].runs) {
            if (r.line >= 4 && r.cpi == 20) {
                EXPECT_EQ(r.text.size(), 150) << r.line;
            }
            texto += QStringLiteral("%1 %2 %3 %4%5%6 %7\n")
                         .arg(p + 1)
                         .arg(r.line, 2)
                         .arg(r.x, 5, 'f', 1)
                         .arg(r.cpi)
                         .arg(QLatin1String(r.style.bold ? "b" : ""))
                         .arg(QLatin1String(r.style.expanded ? "e" : ""))
                         .arg(r.text)
                         .toUtf8();
        }
    ExpectGolden(texto, QStringLiteral("schedules/tests/golden/trechos_tempos_viagem.txt"));
}

} // namespace
