// The small sales reports on the demo operator, as scripts/run shows them forty days back at
// agency 7701: the refund penalty and the rebooking found through its history, the refund report's
// three refunds, the courtesy tickets with and without fare, the agency's productivity and its
// line-resource discount, and the two customers' months of two years.

#include "recalculo_apoio.h"

#include "DemoProdutividade.h"
#include "KyZQuery.h"
#include "LiberacaoCortesia.h"
#include "MultaDevolucaoRemarcacao.h"
#include "RelDevolucao.h"
#include "Segmentacao.h"

namespace recalculo {
namespace {

// Runs the sales reports over a narrow window of demo data and compares the text a user would
// read. The reports that fill a dataset share d, so the rows of one must be checked before the
// next call loads it again; q is reused in the same way by the two reports that return a query.
// Linhas_ flattens the penalty rows into strings, so one comparison covers values, formatting,
// order and row count.
class DemoRelatoriosVenda : public Recalculo {
protected:
    // The window moves with the current day, from 45 to 35 days back, which leaves five days on
    // either side of sales made forty days ago.
    static TDateTime De() { return TDateTime::today().addDays(-45); }
    static TDateTime Ate() { return TDateTime::today().addDays(-35); }
    static QStringList Linhas_(TKyClientDataSet& d, const char* tarifa)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next())
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(d.FieldByName("Agencia").AsString(), d.FieldByName(tarifa).DisplayText(),
                          d.FieldByName("Quantidade").AsString(), d.FieldByName("Multa").DisplayText());
        return r;
    }
};

TEST_F(DemoRelatoriosVenda, TheAgencysRowsShowOnEveryScreen)
{
    const QString agencia = QStringLiteral("7701");
    TKyClientDataSet d;
    ProcessarMultaDevolucao(d, C(), {.DataInicial = De(), .DataFinal = Ate(), .Agencia_Codigo = agencia});
    // The penalty is 5 % of the fare rounded to cents: 124,70 gives 6,235, shown as 6,24. The
    // TOTAL line is a row of the dataset itself.
    EXPECT_EQ(Linhas_(d, "Tarifa"),
              (QStringList{"7701 - AGÊNCIA JOINVILLE NORTE|R$ 124,70|1|R$ 6,24", "TOTAL|R$ 124,70|1|R$ 6,24"}));
    ProcessarMultaRemarcacao(d, C(), {.DataInicial = De(), .DataFinal = Ate(), .Agencia_Codigo = agencia});
    EXPECT_EQ(Linhas_(d, "TotalTarifa"),
              (QStringList{"7701 - AGÊNCIA JOINVILLE NORTE|R$ 111,20|1|R$ 22,00", "TOTAL|R$ 111,20|1|R$ 22,00"}));

    auto q = AbrirRelDevolucao(C(), {.Agencia_Codigo = agencia, .DataInicial = De(), .DataFinal = Ate()});
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(TextoTotalDevolucao(*q), QStringLiteral("Total em devoluções: R$ 292,35"));

    ProcessarCortesia(d, C(), {.Agencia_Codigo = agencia, .DataInicial = De(), .DataFinal = Ate()});
    ASSERT_EQ(d.RecordCount(), 3);
    int semTarifa = 0;
    // Each comparison adds 0 or 1, which counts the rows whose fare is zero.
    for (d.First(); !d.Eof(); d.Next())
        semTarifa += d.FieldByName("Tarifa").AsCurrency() == Currency();
    EXPECT_EQ(semTarifa, 1);

    ProcessarProdutividade(d, C(), {.Agencia_Codigo = agencia, .DataInicial = De(), .DataFinal = Ate()});
    EXPECT_EQ(d.RecordCount(), 1);
    q = AbrirDescontoRecursoPorLinha(C(), {.DataInicial = De(), .DataFinal = Ate()});
    QStringList recursos;
    // The query was opened without an agency, so the loop keeps the rows whose Agencia begins with
    // the code.
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName("Agencia").AsString().startsWith(agencia))
            recursos << q->FieldByName("Valor").DisplayText();
    EXPECT_EQ(recursos, QStringList{QStringLiteral("11,00")});

    // From 410 to 35 days back is a span of 375 days, enough to reach the same month in two years.
    ProcessarSegmentacao(d, C(), {.DataInicial = TDateTime::today().addDays(-410), .DataFinal = Ate()});
    QStringList clientes;
    for (d.First(); !d.Eof(); d.Next())
        if (d.FieldByName("Cliente_Nome").AsString().contains(QStringLiteral("SEGMENTO")))
            clientes << d.FieldByName("Cliente_Nome").AsString() + u'|' + d.FieldByName("MesDescricao").AsString();
    EXPECT_EQ(clientes.size(), 4) << clientes.join(u',').toStdString();
    EXPECT_EQ(clientes.filter(QStringLiteral("MARIANA")).size(), 2);
}

} // namespace
} // namespace recalculo
