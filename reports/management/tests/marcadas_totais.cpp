// The booked-ticket totals on a fixture of one ticket per class, the overlaps included (a courtesy
// model of a normal type, a type "16" normal and pass, a cancelled elderly ticket still elderly),
// under each of the five breaks with "TOTAL GERAL"; collector sales without a seat counted open
// only with "Listar passagens cobrador"; nothing counted refused; the sale range read by its key.

#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "TotalPassagemMarcada.h"
#include "marcadas_apoio.h"

#include <gtest/gtest.h>

namespace marcadasTotais {
namespace {

using marcadas::TBilhete;

// Each test starts from an emptied test database with the same twelve tickets, and the helpers
// turn a whole total into one string, so an expectation covers rows, classes and sums at once. The
// data module is shared by the tests and released only after the last one.
class Totais : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        marcadas::Lugares();
        // Moves a ticket to issuer 0002 and boarding place 0003 and leaves its destination alone.
        // That splits the fixture in two for the breaks by issuer, boarding place and itinerary,
        // while the destination break keeps one row.
        const auto pg = [](TBilhete b) {
            b.Emitente = QStringLiteral("0002");
            b.Embarque = QStringLiteral("0003");
            return b;
        };
        // Tickets 1 to 6 stay with CURITIBA and 7 to 12 go through pg. Ticket 5 has no seat and
        // ticket 11 has a situation that no class counts. Adding or changing a ticket here shifts
        // the expected strings below.
        marcadas::Bilhetes(
            {TBilhete{.Bilhete = "1"}, TBilhete{.Bilhete = "2", .Tipo = "02"}, TBilhete{.Bilhete = "3", .Tipo = "03"},
             TBilhete{.Bilhete = "4", .Tipo = "07"}, TBilhete{.Bilhete = "5", .Poltrona = ""},
             TBilhete{.Bilhete = "6", .Tipo = "11", .Tarifa = "10"}, pg(TBilhete{.Bilhete = "7", .Modelo = "66"}),
             pg(TBilhete{.Bilhete = "8", .Tipo = "16"}), pg(TBilhete{.Bilhete = "9", .Situacao = "C"}),
             pg(TBilhete{.Bilhete = "10", .Tipo = "11", .Situacao = "C", .Tarifa = "0"}),
             pg(TBilhete{.Bilhete = "11", .Situacao = "S"}), pg(TBilhete{.Bilhete = "12", .Tipo = "06"})});
        // Ticket 5 was sold on board.
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO Venda (Id, Tipo) VALUES (1, 'Cobrador ')"),
             QStringLiteral("INSERT INTO VendaItem (Venda_Id, MVDQA50_Id) SELECT 1, Id FROM RoDaz.MVDQA50"
                            " WHERE Bilhete = '0000000005'")});
    }
    // The number is the break, 0 to 4 in these tests; everything not set here keeps the defaults
    // of the parameter structure.
    static TParametrosPassagemMarcada Parametros(int agrupar = 0)
    {
        TParametrosPassagemMarcada p;
        p.Principal.DataVendaInicial = TDateTime::fromQDate(QDate(2026, 11, 1));
        p.Principal.DataVendaFinal = TDateTime::fromQDate(QDate(2026, 11, 30));
        p.AgruparPor = agrupar;
        return p;
    }
    // "group: six with revenue = total; six without = total; overall" per row.
    static QString Linhas(const TParametrosPassagemMarcada& p)
    {
        TKyClientDataSet t;
        // A refusal comes back as its message and stands in for the rows, so a test compares it
        // like any other result.
        const auto erro = kyforms::Erro([&] { TotalizarPassagemMarcada(kyforms::DmDeTeste().Connection, p, t); });
        if (erro)
            return *erro;
        QStringList r;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList com, sem;
            // The place of a number in the string follows the order of ClassesPassagemMarcada,
            // within the revenue half or the other, so reordering that list changes the expected
            // strings.
            for (const TClasseTotal& c : ClassesPassagemMarcada())
                (c.ComReceita ? com : sem) << t.FieldByName(c.Campo).AsString();
            // The three sums are read from the table's own fields and not added up here, so a
            // wrong sum shows up beside its right parts. CURITIBA reads
            // ":1,1,1,1,0,1=5;0,0,0,0,0,0=0;5".
            r << t.FieldByName("Descricao").AsString() + u':' + com.join(u',') + u'='
                     + t.FieldByName("QtdComReceita").AsString() + u';' + sem.join(u',') + u'='
                     + t.FieldByName("QtdSemReceita").AsString() + u';' + t.FieldByName("QtdGeral").AsString();
        }
        return r.join(u'|');
    }
};

TEST_F(Totais, ClassesPorQuebra)
{
    // Each figure is the sum of its column in the two rows below, as 3 = 1 + 2 and 12 = 5 + 7.
    // That 12 is also the number of tickets is chance: 5 and 11 are left out, 7 and 8 count twice.
    const QString total = QStringLiteral("TOTAL GERAL:3,1,1,1,0,1=7;1,2,1,0,0,1=5;12");
    const QString curitiba = QStringLiteral(":1,1,1,1,0,1=5;0,0,0,0,0,0=0;5");
    // Six tickets give seven counts, because 7 and 8 stand on the revenue side and on the other,
    // and 11 on neither.
    const QString pontaGrossa = QStringLiteral(":2,0,0,0,0,0=2;1,2,1,0,0,1=5;7");
    EXPECT_EQ(Linhas(Parametros(0)), QStringLiteral("0001 - CURITIBA") + curitiba + QStringLiteral("|0002 - JOINVILLE")
                                         + pontaGrossa + u'|' + total);
    EXPECT_EQ(Linhas(Parametros(1)), QStringLiteral("0001 - CURITIBA") + curitiba
                                         + QStringLiteral("|0003 - PONTA GROSSA") + pontaGrossa + u'|' + total);
    // All the tickets share one destination, so the single row repeats the grand total.
    EXPECT_EQ(Linhas(Parametros(2)), QStringLiteral("0002 - JOINVILLE:3,1,1,1,0,1=7;1,2,1,0,0,1=5;12|") + total);
    EXPECT_EQ(Linhas(Parametros(3)), QStringLiteral("0001 - CURITIBA x 0002 - JOINVILLE") + curitiba
                                         + QStringLiteral("|0003 - PONTA GROSSA x 0002 - JOINVILLE") + pontaGrossa
                                         + u'|' + total);
    EXPECT_EQ(Linhas(Parametros(4)), QStringLiteral("PR - SC:3,1,1,1,0,1=7;1,2,1,0,0,1=5;12|") + total);
    TKyClientDataSet t;
    TotalizarPassagemMarcada(kyforms::DmDeTeste().Connection, Parametros(3), t);
    EXPECT_EQ(t.FieldByName("Descricao").DisplayLabel(), QStringLiteral("Itinerário"));
    EXPECT_EQ(t.FieldByName("Descricao").DisplayWidth(), 50);
    EXPECT_EQ(t.FieldByName("QtdComReceita").DisplayLabel(), QStringLiteral("Total"));
    EXPECT_FALSE(t.FieldByName("DetalhesRelatorio").Visible());
}

TEST_F(Totais, CobradorENadaContado)
{
    TParametrosPassagemMarcada p = Parametros(0);
    p.ListaEmbarcado = true;
    // Only the start of the first row is compared. With collector sales listed, ticket 5 moves the
    // fifth revenue class from 0 to 1 and the sum from 5 to 6.
    EXPECT_TRUE(Linhas(p).startsWith(QStringLiteral("0001 - CURITIBA:1,1,1,1,1,1=6;")));
    p = Parametros(0);
    p.Agencias = {2};
    p.Principal.Empresa_Codigo = QStringLiteral("99999");
    EXPECT_EQ(Linhas(p), QStringLiteral("Nenhum registro encontrado."));
    // Only tickets that count nowhere: no row at all.
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50 WHERE Bilhete <> '0000000011'")}, "qbx");
    // Ticket 11 is inside the period and still yields no row, so the refusal depends on what was
    // counted and not on what was found.
    EXPECT_EQ(Linhas(Parametros(0)), QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(Totais, IndiceDaVenda)
{
    const TConsultaRel c = SqlTotalPassagemMarcada(Parametros());
    // The plan is asked for the very statement and binds the total uses, so a change to its
    // sale-date condition is tested here too.
    auto q = KyOpenQuery(kyforms::DmDeTeste().Connection, QStringLiteral("EXPLAIN ") + c.Sql, c.Binds);
    bool venda = false;
    // The plan has a row per table. One row for alias P with "Venda" as the chosen key is enough,
    // so renaming the alias in the statement fails this test as well.
    for (q->First(); !q->Eof(); q->Next())
        venda = venda
                || (q->FieldByName("table").AsString() == QLatin1String("P")
                    && q->FieldByName("key").AsString() == QLatin1String("Venda"));
    EXPECT_TRUE(venda);
}

} // namespace
} // namespace marcadasTotais
