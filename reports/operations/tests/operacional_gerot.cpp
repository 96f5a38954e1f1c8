// GEROT on the database: the tickets counted (categories 03 to 05, valid, paid, of the ticket
// types and models that count, not on an intrastate line's stretch), the seats offered once per
// departure (whatever mark of the direction its return tickets carry) with 44 for a ticket without
// departure date, rows split by month and direction, the period's last day (a leap February), and
// the export's name.

#include "baldeacao_apoio.h"

#include "RelGerot.h"

namespace baldeacao {
namespace {

// Puts ticket rows in RoDaz.MVDQA50 beside the trips and seat maps they are matched with. Six
// tickets count, and each of the others breaks one condition, so a wrong total points to a single
// rule.
class Gerot : public Baldeacoes {
protected:
    void SetUp() override
    {
        Baldeacoes::SetUp();
        // The cross join yields a.N * 10 + b.N + 1, from 0 * 10 + 0 + 1 = 1 to 3 * 10 + 9 + 1 =
        // 40, the seats of map 1; map 2 copies those up to 30. Schedule 2 has the 30-seat map
        // while its trip of 29 February names the 40-seat one, which shows that the trip's own map
        // comes first. The return trip names none and falls back on its schedule.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
            " (3, '03', 'LEITO', 'LEITO'), (4, '04', 'SEMI LEITO', 'SEMI'), (6, '06', 'OUTRO', 'OUTRO')",
            "INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'ANTT')",
            "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (1, 1, 3)",
            "INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT) VALUES"
            " (2, 1, '12-3456-00', NULL)",
            // The intrastate line 00100 shares the road of 00200 from Curitiba to Ponta Grossa.
            "INSERT INTO EstaduaisLinha (Linha_Id, Linha_Id_Estadual) VALUES (2, 1)",
            "INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id) VALUES (1, 2, 1)",
            "INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'LEITO 40'), (2, 'LEITO 30')",
            "INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, n FROM"
            " (SELECT a.N * 10 + b.N + 1 AS n FROM (SELECT 0 AS N UNION SELECT 1 UNION SELECT 2 UNION SELECT 3) a"
            " CROSS JOIN (SELECT 0 AS N UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5"
            " UNION SELECT 6 UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) b) s",
            "INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 2, Numero FROM VizoPoltronaItem"
            " WHERE VizoPoltrona_Id = 1 AND Numero <= 30",
            "UPDATE Horario SET VizoPoltrona_Id = 2 WHERE Id = 2",
            // The departure of 29/02/2024 at 09:00 on its own 40-seat map; the return's on its
            // schedule's 30 seats.
            "INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado, VizoPoltrona_Id)"
            " VALUES (2, 'Normal', '2024-02-29', '09:00', 3, 1, 1)",
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado, VizoPoltrona_Id)"
            " VALUES (3, 2, 'Volta', '18:00', 3, 1, 2)",
            "INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
            " VALUES (3, 'Normal', '2024-02-10', '18:00', 3, 1)",
        });
        // The defaults describe a ticket that counts. Values are given by position, so a case that
        // changes a late field, such as tipo, has to spell out all those before it. The models are
        // padded on the left to ten characters.
        struct P {
            const char* viagem;
            const char* saida; // nullptr: none
            const char* hora;
            const char* sentido;
            const char* categ = "03";
            const char* sit = "N";
            const char* modelo = "       BPE";
            double tarifa = 100;
            const char* orig = "0001";
            const char* des = "0003";
            const char* tipo = "01";
        };
        // Raised before each insert, so every ticket gets its own number, filled with zeros to ten
        // digits.
        int n = 0;
        // The third ticket has a trip date but no departure date: it still belongs to February and
        // brings the 44 seats. The last one falls on the day after the period asked for, 1 April
        // against an end of 31 March.
        for (const P& p : std::initializer_list<P>{
                 {"2024-02-29", "2024-02-29", "09:00", "1"},
                 {"2024-02-29", "2024-02-29", "09:00", "1"},
                 {"2024-02-29", nullptr, "09:00", "1"},
                 {"2024-02-10", "2024-02-10", "18:00", "2"},
                 // The return's second ticket under another mark of the direction: its seats once.
                 {"2024-02-10", "2024-02-10", "18:00", "V"},
                 {"2024-03-10", "2024-03-10", "09:00", "1"},
                 // Left out: category 06, cancelled, courtesy, connection, reservation, no fare,
                 // a ticket type that does not count, the intrastate stretch, the month after.
                 {"2024-02-29", "2024-02-29", "09:00", "1", "06"},
                 {"2024-02-29", "2024-02-29", "09:00", "1", "03", "C"},
                 {"2024-02-29", "2024-02-29", "09:00", "1", "03", "N", "  CORTESIA"},
                 {"2024-02-29", "2024-02-29", "09:00", "1", "03", "N", "   CONEXAO"},
                 {"2024-02-29", "2024-02-29", "09:00", "1", "03", "N", "   RESERVA"},
                 {"2024-02-29", "2024-02-29", "09:00", "1", "03", "N", "       BPE", 0},
                 {"2024-02-29", "2024-02-29", "09:00", "1", "03", "N", "       BPE", 100, "0001", "0003", "99"},
                 {"2024-02-29", "2024-02-29", "09:00", "1", "03", "N", "       BPE", 100, "0001", "0002"},
                 {"2024-04-01", "2024-04-01", "09:00", "1"},
             })
            Exec(QStringLiteral(
                     "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes,"
                     " Sentido, Viagem, Saida, HorInic, Categ, SitBilh, TipoBilh, Tarifa) VALUES ('00001', :M,"
                     " '    1', LPAD(:N, 10, '0'), '00200', :O, :D, :S, :V, :Sa, :H, :C, :Si, :T, :Ta)"),
                 {{"M", QString::fromLatin1(p.modelo)},
                  {"N", ++n},
                  {"O", QString::fromLatin1(p.orig)},
                  {"D", QString::fromLatin1(p.des)},
                  {"S", QString::fromLatin1(p.sentido)},
                  {"V", QString::fromLatin1(p.viagem)},
                  {"Sa", p.saida ? Variant(QString::fromLatin1(p.saida)) : Variant::null()},
                  {"H", QString::fromLatin1(p.hora)},
                  {"C", QString::fromLatin1(p.categ)},
                  {"Si", QString::fromLatin1(p.sit)},
                  {"T", QString::fromLatin1(p.tipo)},
                  {"Ta", p.tarifa}});
    }
    // Joins every column in the query's own order, so a column added, dropped or moved shows up as
    // a difference in all rows.
    static QStringList Linhas(TKyZReadOnlyQuery& q)
    {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList c;
            for (int i = 0; i < q.FieldCount(); ++i)
                c << q.FieldAt(i).AsString();
            r << c.join(u'|');
        }
        return r;
    }
};

TEST_F(Gerot, CountsTicketsAndSeatsPerMonthAndDirection)
{
    auto q = AbrirRelGerot(C(), 2024, 1, 3);
    const QString linha =
        QStringLiteral("00200|12345600|CURITIBA / PR x JOINVILLE / SC|CURITIBA / PR x JOINVILLE / SC");
    // February outward: three tickets, and 84 seats from the 40 of the trip on the 29th plus 44
    // for the ticket without departure date. February return: two tickets but 30 seats, as both
    // marks "2" and "V" lead to the same departure. March has one ticket and no seats, since no
    // trip was set up for the 10th. The prefix 12-3456-00 comes out without its hyphens.
    EXPECT_EQ(Linhas(*q), (QStringList{linha + "|Ida|2 / 2024|03 LEITO|3|84", linha + "|Volta|2 / 2024|03 LEITO|2|30",
                                       linha + "|Ida|3 / 2024|03 LEITO|1|0"}));
    EXPECT_EQ(q->FieldByName("TotalLugaresOfertados").DisplayLabel(), QStringLiteral("Número de lugares ofertados"));
    EXPECT_EQ(q->FieldByName("TotalPassagensVendidas").DisplayFormat(), QStringLiteral("#,##0"));

    // February alone: to the 29th of a leap year; to the 28th otherwise.
    EXPECT_EQ(Linhas(*AbrirRelGerot(C(), 2024, 2, 2)).size(), 2);
    EXPECT_EQ(GerotDataFinal(2024, 2), QStringLiteral("20240229"));
    EXPECT_EQ(GerotDataFinal(2023, 2), QStringLiteral("20230228"));
    EXPECT_EQ(GerotDataInicial(2024, 3), QStringLiteral("20240301"));
    // A year without tickets raises an error instead of returning an empty query, so callers need
    // no check of their own for zero rows.
    EXPECT_EQ(Erro([&] { AbrirRelGerot(C(), 2023, 1, 12); }), QStringLiteral("Nenhum registro encontrado."));
    // The name carries no extension; the screen test below adds one when it picks the file.
    EXPECT_EQ(GerotNomeArquivo(2024, 1, 3), QStringLiteral("GEROT_DeJaneiro_AteMarço_2024"));
}

} // namespace
} // namespace baldeacao

#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyJvWizard.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDemonstrativosOperacionais.h"
#include "uRelGerot.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

namespace baldeacao {
namespace {

// The screen: the months checked, the grid, and "Exportar para o Excel" proposing its name and
// writing the binary workbook for ".xls".
TEST_F(Gerot, ScreenChecksThePeriodAndExportsByExtension)
{
    RegistrarDemonstrativosOperacionais();
    Abridor(QStringLiteral("ExibirRelGerot"))();
    auto* f = FindForm<TFRelGerot>();
    ASSERT_NE(f, nullptr);
    // The upper limit follows the clock of the machine, so the test compares with the current year
    // and not with a fixed one.
    EXPECT_EQ(f->cbxAno->MinValue(), 2006);
    EXPECT_EQ(f->cbxAno->MaxValue(), QDate::currentDate().year());
    f->cbxAno->setValue(2024);
    // Indexes count from zero: 2 is March and 1 is February, a start after its end, which must be
    // refused before any query result is shown.
    f->cbxMesInicial->setItemIndex(2);
    f->cbxMesFinal->setItemIndex(1);
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    // January to March, the same period as in the test above, hence the three rows expected in
    // QRel.
    f->cbxMesInicial->setItemIndex(0);
    f->cbxMesFinal->setItemIndex(2);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagRelatorio);
    EXPECT_EQ(f->QRel->RecordCount(), 3);
    EXPECT_EQ(f->cxGrid1->FindColumn(QStringLiteral("MesAno"))->TitleCaption(), QStringLiteral("Mês/Ano"));

    QTemporaryDir pasta;
    QString proposto;
    // The handler must be in place before the export is clicked, because the file dialog blocks
    // until it is closed. A failed ASSERT_NE here leaves the lambda only, not the test.
    whenModal([&](QWidget* w) {
        auto* escolha = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(escolha, nullptr);
        // Read before selectFile replaces the selection, as this is the name the screen itself
        // proposes.
        proposto = escolha->selectedFiles().value(0);
        // The extension is in capitals on purpose: the choice of format has to ignore case.
        escolha->selectFile(QDir(pasta.path()).filePath(f->NomeArquivo() + QStringLiteral(".XLS")));
        // accept is a protected slot of QFileDialog, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(escolha, "accept");
    });
    // Answers the message boxes with OK and has to be alive during the click, or a box would wait
    // for a user.
    KyMessageResponder caixas{mrOk};
    f->navGerarArquivoExcelClick();
    // The leading slash ties the match to the start of the file name, whatever folder is proposed.
    EXPECT_TRUE(proposto.contains(QStringLiteral("/GEROT_DeJaneiro_AteMarço_2024"))) << proposto.toStdString();
    QFile arquivo(QDir(pasta.path()).filePath(QStringLiteral("GEROT_DeJaneiro_AteMarço_2024.XLS")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The first bytes are compared because the name proves nothing: text or another workbook
    // format saved as .XLS would fail here.
    EXPECT_TRUE(arquivo.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1")) << "the binary workbook";
}

} // namespace
} // namespace baldeacao
