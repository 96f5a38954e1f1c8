// The yearly line statement: the month figures of each line through its trips (open-dated
// tickets and departures without a trip left out, the listed schedules only), by sale or by
// departure date (the leap day), the twelve blocks with the group, company and overall totals and
// the group's shares, the representativeness by the group's company, a cancelled build; and its
// form offscreen with both exports.

#include "receita_apoio.h"

#include "DemoPasAnualLinha.h"
#include "KyGolden.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "ListasSelecao.h"
#include "uAbridores.h"
#include "uDemoPasAnualPorLinha.h"

#include <QFile>
#include <QTemporaryDir>

namespace receita {
namespace {

using kyforms::Erro;

// Each test gets a fresh fixture, so demo and repr start empty; within a test every build replaces
// their rows. The data below refers to schedules 1 and 2, which aren't inserted here, so the base
// SetUp must run first.
class Anual : public Receita {
protected:
    void SetUp() override
    {
        Receita::SetUp();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Confirmado) VALUES (3, 2, 'Ida', '09:00', 1),"
            " (4, 3, 'Ida', '09:00', 1)",
            "INSERT INTO Viagem (Horario_Id, DataSaida, HoraSaida, Confirmado) VALUES (1, '2024-01-10', '08:00', 1),"
            " (1, '2024-02-29', '08:00', 1), (2, '2024-02-10', '10:00', 1), (3, '2024-01-15', '09:00', 1),"
            " (4, '2024-01-20', '09:00', 1)",
        });
        Vender({.Linha = "00100", .Venda = Dia(2024, 1, 10), .Tarifa = 100});
        Vender({.Linha = "00100", .Venda = Dia(2024, 1, 10), .Tarifa = 100});
        // Sold in January for the leap day's departure.
        Vender({.Linha = "00100", .Venda = Dia(2024, 1, 31), .Tarifa = 50, .Saida = Dia(2024, 2, 29)});
        Vender({.Linha = "00100", .Venda = Dia(2024, 2, 10), .Tarifa = 40, .Hora = "10:00"});
        // Open-dated, and a departure without a trip: neither counts.
        Vender({.Linha = "00100", .Venda = Dia(2024, 1, 10), .Tarifa = 999, .Marcada = false});
        // There is no trip on 11 January. The 999 is out of proportion to the other fares, so a
        // ticket wrongly let in shows at once in the revenue.
        Vender({.Linha = "00100", .Venda = Dia(2024, 1, 11), .Tarifa = 999});
        Vender({.Linha = "00200", .Venda = Dia(2024, 1, 15), .Tarifa = 60, .Des = "0002", .Hora = "09:00"});
        Vender({.Linha = "00300",
                .Venda = Dia(2024, 1, 20),
                .Tarifa = 30,
                .Orig = "0002",
                .Hora = "09:00",
                .Empresa = "00002"});
    }
    static TLinhaAnual L(int id, const char* codigo, int grupo, const char* empresa)
    {
        return {.Id = id,
                .Codigo = QString::fromLatin1(codigo),
                .Descricao = QStringLiteral("LINHA ") + QString::fromLatin1(codigo),
                .Grupo_Id = grupo,
                .Grupo_Descricao = grupo == 1 ? QStringLiteral("GRUPO A") : QStringLiteral("GRUPO B"),
                .Grupo_EmpresaNomeUsual = QString::fromLatin1(empresa),
                .Horarios = {}};
    }
    static TParametrosPasAnual Primeiro()
    {
        // January and February 2024 by sale date, with two lines in group 1 and one in group 2. It
        // is returned by value, so a test can alter its own copy.
        TParametrosPasAnual p;
        p.MesInicial = 1;
        p.MesFinal = 2;
        p.Ano = 2024;
        p.Linhas = {L(1, "00100", 1, "VIA A"), L(2, "00200", 1, "VIA A"), L(3, "00300", 2, "VIA B")};
        return p;
    }
    // "kind|description|JAN tickets|JAN revenue|JAN trips|FEV tickets|FEV revenue|MAR tickets".
    static QStringList Linhas_(TKyClientDataSet& d)
    {
        QStringList r;
        // The walk leaves the dataset at its end, so a caller that reads fields afterwards has to
        // position it again. Null fields come out as empty text, which is how a spacer row becomes
        // 2|||||||.
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            for (const char* f : {"Quebra_Grupo", "Linha_Descricao", "JAN_QtdPassagem", "JAN_Receita", "JAN_QtdViagem",
                                  "FEV_QtdPassagem", "FEV_Receita", "MAR_QtdPassagem"})
                c << d.FieldByName(f).AsString();
            r << c.join(u'|');
        }
        return r;
    }
    // January only: the line's code, its share of the tickets in the group and in the company,
    // then the same two shares of the revenue.
    static QStringList Repr(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            for (const char* f :
                 {"Linha_Codigo", "JAN_PassagemGrupo", "JAN_PassagemGeral", "JAN_ReceitaGrupo", "JAN_ReceitaGeral"})
                c << d.FieldByName(f).AsString();
            r << c.join(u'|');
        }
        return r;
    }
    TKyClientDataSet demo, repr;
};

TEST_F(Anual, MonthBlocksTotalsSharesAndRepresentativeness)
{
    ProcessarDemoPasAnual(demo, repr, C(), Primeiro());
    EXPECT_EQ(Linhas_(demo), (QStringList{
                                 "0|JOINVILLE x CURITIBA|3|250|2|1|40|0",
                                 "0|JOINVILLE x SAO BENTO|1|60|1|0|0|0",
                                 "1|TOTAL VIA A GRUPO A|4|310|3|1|40|0",
                                 "2|% Total grupo|100|100|100|100|100|0",
                                 "2|% Total geral|80|91,18|75|100|100|0",
                                 "2|||||||",
                                 "2|VIA A TOTAL GERAL|4|310|3|1|40|0",
                                 "2|||||||",
                                 "0|SAO BENTO x CURITIBA|1|30|1|0|0|0",
                                 "1|TOTAL VIA B GRUPO B|1|30|1|0|0|0",
                                 "2|% Total grupo|100|100|100|0|0|0",
                                 "2|% Total geral|20|8,82|25|0|0|0",
                                 "2|||||||",
                                 "2|VIA B TOTAL GERAL|1|30|1|0|0|0",
                                 "2|||||||",
                                 "2|TOTAL GERAL|5|340|4|1|40|0",
                             }));
    // The line's mean from the database, a total's rounded; no ratio on a share row.
    demo.First();
    // 250 / 3 for the line, then 310 / 4 for the group total in row 3; row 4 is that group's first
    // share row.
    EXPECT_NEAR(demo.FieldByName("JAN_MediaValor").AsFloat(), 83.3333, 0.0001);
    demo.setRecNo(3);
    EXPECT_DOUBLE_EQ(demo.FieldByName("JAN_MediaValor").AsFloat(), 77.5);
    demo.setRecNo(4);
    EXPECT_TRUE(demo.FieldByName("JAN_MediaValor").IsNull());
    EXPECT_EQ(demo.FieldByName("Linha_GrupoID_SequencialGrupo").AsInteger(), 1);
    // 250 of 310 is 80,65 and 60 of 310 is 19,35. The group and company columns agree because each
    // company has a single group here. An empty row closes each group.
    EXPECT_EQ(Repr(repr), (QStringList{"00100|75|75|80,65|80,65", "00200|25|25|19,35|19,35", "||||",
                                       "00300|100|100|100|100", "||||"}));
}

TEST_F(Anual, DepartureDateSchedulesAndTheGroupsCompany)
{
    // By departure date the leap day's ticket is February's.
    TParametrosPasAnual p = Primeiro();
    p.DataSaida = true;
    p.Linhas = {L(1, "00100", 1, "VIA A")};
    ProcessarDemoPasAnual(demo, repr, C(), p);
    demo.First();
    ASSERT_FALSE(Linhas_(demo).isEmpty());
    // January keeps the two tickets of 100 on one trip; February gets 50 + 40 = 90 from two
    // tickets.
    EXPECT_EQ(Linhas_(demo).first(), QStringLiteral("0|JOINVILLE x CURITIBA|2|200|1|2|90|0"));
    // Only the 10:00 schedule's trips.
    p.DataSaida = false;
    // Schedule 2 has its trip on 10 February, so this line's January sales, which are for 08:00
    // departures, drop out and the 40 remains.
    p.Linhas[0].Horarios = {2};
    ProcessarDemoPasAnual(demo, repr, C(), p);
    ASSERT_FALSE(Linhas_(demo).isEmpty());
    EXPECT_EQ(Linhas_(demo).first(), QStringLiteral("0|JOINVILLE x CURITIBA|0|0|0|1|40|0"));
    // One month only: the others stay 0.
    p = Primeiro();
    p.MesInicial = p.MesFinal = 2;
    ProcessarDemoPasAnual(demo, repr, C(), p);
    ASSERT_FALSE(Linhas_(demo).isEmpty());
    EXPECT_EQ(Linhas_(demo).first(), QStringLiteral("0|JOINVILLE x CURITIBA|0|0|0|1|40|0"));

    // A line of VIA B in VIA A's group, first in it: its share of the company is of VIA A's total.
    p = Primeiro();
    p.Linhas = {L(3, "00300", 1, "VIA A"), L(1, "00100", 1, "VIA A")};
    ProcessarDemoPasAnual(demo, repr, C(), p);
    EXPECT_EQ(Repr(repr), (QStringList{"00300|25|25|10,71|10,71", "00100|75|75|89,29|89,29", "||||"}));
}

TEST_F(Anual, DiscountsComeOffTheirTicketsDeparture)
{
    // Two discounts of one ticket of the 08:00 departure of 10 January (its model and series
    // padded, theirs not), one of the same number of another company, and one of a cancelled
    // ticket: only the first two come off, from that departure's month.
    Vender({.Linha = "00100", .Venda = Dia(2024, 1, 10), .Tarifa = 20, .Bilhete = "0000900001"});
    Vender({.Linha = "00100",
            .Venda = Dia(2024, 2, 10),
            .Tarifa = 40,
            .SitBilh = "C",
            .Hora = "10:00",
            .Bilhete = "0000900002"});
    KyTestDb::instance().exec({
        "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto) VALUES"
        " (1, '00001', 'BPR', '1', '0000900001', 'Autorizado', 5), (1, '00001', 'BPR', '1', '0000900001',"
        " 'Promocao', 7.5), (1, '00002', 'BPR', '1', '0000900001', 'Autorizado', 100),"
        " (1, '00001', 'BPR', '1', '0000900002', 'Autorizado', 30)",
    });
    ProcessarDemoPasAnual(demo, repr, C(), Primeiro());
    demo.First();
    EXPECT_EQ(demo.FieldByName("JAN_QtdPassagem").AsInteger(), 4);
    // 250 from the set-up plus 20, less 5 and 7.5. Had the other company's discount matched on the
    // ticket number alone, another 100 would be gone.
    EXPECT_DOUBLE_EQ(demo.FieldByName("JAN_Receita").AsFloat(), 257.5);
    EXPECT_EQ(demo.FieldByName("JAN_QtdViagem").AsInteger(), 2);
    // The cancelled ticket adds no 40 and its discount takes no 30.
    EXPECT_DOUBLE_EQ(demo.FieldByName("FEV_Receita").AsFloat(), 40);
}

TEST_F(Anual, ACancelledBuildLeavesNothing)
{
    int passos = 0;
    EXPECT_EQ(Erro([&] {
                  ProcessarDemoPasAnual(demo, repr, C(), Primeiro(), [&] {
                      // Thrown on the second call, when the build is already under way. Erro turns
                      // EAbort into the text (abort), and both datasets must then be empty, not
                      // half filled.
                      if (++passos == 2)
                          throw EAbort();
                  });
              }),
              QStringLiteral("(abort)"));
    EXPECT_TRUE(demo.IsEmpty());
    EXPECT_TRUE(repr.IsEmpty());
    TParametrosPasAnual vazio = Primeiro();
    vazio.Linhas.clear();
    EXPECT_EQ(Erro([&] { ProcessarDemoPasAnual(demo, repr, C(), vazio); }),
              QStringLiteral("É obrigatório informar o grupo de linha."));
    // A negative value gives a share of 0, and a zero divisor gives 0 instead of an infinite
    // ratio.
    EXPECT_DOUBLE_EQ(CalcularPercentual(-5, 10), 0);
    EXPECT_DOUBLE_EQ(CalcularRazao(10, 0), 0);
}

TEST_F(Anual, FormBuildsOnceKeepsTillBackAndExportsBothPages)
{
    RegistrarDemoPasAnualPorLinha();
    Abridor(QStringLiteral("ExibirDemoPasAnualPorLinha"))();
    auto* f = FindForm<TFDemoPasAnualPorLinha>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de passagem anual por linha"));
    EXPECT_EQ(f->pagGrupo->title(), QStringLiteral("Grupo de linhas"));
    EXPECT_EQ(f->findChild<QGroupBox*>(QStringLiteral("grpHorarioPorLinha"))->title(),
              QStringLiteral("Horários por grupo de linhas"));
    f->cbxAno->setMinValue(2005);
    f->cbxAno->setValue(2024);
    // Indexes count from 0, so this starts in February; with the last month left as the form
    // opened it, the period is refused. Indexes 0 and 1 below then give January to February.
    f->cbxMesInicial->setItemIndex(1);
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    f->cbxMesInicial->setItemIndex(0);
    f->cbxMesFinal->setItemIndex(1);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    // The group page can't be left while cdsGrupoLinha has no lines.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    AdicionarLinhasGrupo(*f->cdsGrupoLinha, C(),
                         {.Id = 1,
                          .Descricao = QStringLiteral("GRUPO A"),
                          .Empresa_Codigo = QStringLiteral("00001"),
                          .Empresa_NomeUsual = QStringLiteral("VIA A")});
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    // Two lines, the group total, two share rows, a spacer, the company total, another spacer and
    // the overall total make 9. The representativeness page has the two lines and one spacer,
    // hence 3 below.
    EXPECT_EQ(f->cdsDemo->RecordCount(), 9);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagRepresentatividade);
    EXPECT_EQ(f->cdsRepresentatividade->RecordCount(), 3);

    kyforms::Mensagens mensagens;
    QTemporaryDir pasta;
    TFDemoPasAnualPorLinha::Exportar(*f->GridDemo, pasta.filePath(QStringLiteral("Demonstrativo.html")));
    TFDemoPasAnualPorLinha::Exportar(*f->GridRepresentatividade,
                                     pasta.filePath(QStringLiteral("Representatividade.xls")));
    QFile html(pasta.filePath(QStringLiteral("Demonstrativo.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray bytes = html.readAll();
    ExpectGolden(bytes, QStringLiteral("reports/sales/tests/golden/anual_Demonstrativo.html"));
    EXPECT_TRUE(bytes.contains("Janeiro Passagens"));
    EXPECT_TRUE(bytes.contains("% Total grupo"));
    // "Arquivo do Excel" is the SYLK text, not a binary workbook.
    QFile sylk(pasta.filePath(QStringLiteral("Representatividade.xls")));
    ASSERT_TRUE(sylk.open(QIODevice::ReadOnly));
    const QByteArray texto = sylk.readAll();
    ExpectGolden(texto, QStringLiteral("reports/sales/tests/golden/anual_Representatividade.xls"));
    EXPECT_TRUE(texto.startsWith("ID;")) << texto.left(16).toHex().constData();
    EXPECT_TRUE(texto.contains("Passagem GERAL"));

    // Two steps back, from the representativeness page over the statement to the group page. The
    // result is emptied on the way, so the next advance has to build it again.
    f->Assistente->selectPriorPage();
    f->Assistente->selectPriorPage();
    EXPECT_EQ(f->Assistente->activePage(), f->pagGrupo);
    EXPECT_TRUE(f->cdsDemo->IsEmpty());
}

} // namespace
} // namespace receita
