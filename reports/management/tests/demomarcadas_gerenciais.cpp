// The management reports over the demo operator as scripts/run shows them: the agency listing of
// Santa Catarina with the Joinville agency of the boarding and insurance rows and its PDF, that
// agency's boarding tickets sold and cancelled and its insurance policies, and the two
// registrations deleted at the customer's request.

#include "CadastroExcluidoLGPD.h"
#include "DataModule.h"
#include "EmbarqueSeguroViagem.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyDBGrid.h"
#include "KyGridExport.h"
#include "KyGridPdf.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "ListagemAgencias.h"
#include "SeccionamentosFiltro.h"
#include "uRelListagemAgencias.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testes_demo_gerenciais {

// The demo data is loaded once for the whole suite and not restored between tests, so a test here
// should only read it. Forms are released after each test, before the suite lets go of the data
// module they work with.
class DemoGerenciais : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override { kyforms::DmDeTeste(); }
    void TearDown() override { kyforms::LiberarForms(); }
    static SqlConnection& C() { return DM->Connection; }
    // Reads the column straight from the query, in the order the statement returns it, so
    // comparing with a list checks the order and the number of rows as well as the values.
    static QStringList Coluna(bool Seguro, const TParametrosEmbarqueSeguro& p, const char* Campo)
    {
        TKyClientDataSet d;
        Seguro ? PrepararSeguroViagem(d) : PrepararTicketEmbarque(d);
        SqlBinds b;
        auto q = KyOpenQuery(C(), Seguro ? SqlSeguroViagem(p, b) : SqlTicketEmbarque(p, b), b);
        QStringList r;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName(Campo).AsString();
        return r;
    }
};

TEST_F(DemoGerenciais, ListagemEmbarquesSegurosEExclusoes)
{
    // The id is looked up by abbreviation, which keeps the test independent of the ids the demo
    // load assigns.
    const int uf = KyScalar(C(), QStringLiteral("SELECT Id FROM UF WHERE Sigla = 'SC' ORDER BY Id LIMIT 1")).toInt();
    TFRelListagemAgencias* f = ExibirRelListagemAgencias();
    f->Listar(TFiltroSeccionamentos::DaUF(uf), 0);
    // Locate also moves the cursor, and the address below is read from the row it finds. The
    // assertion stops the test when the agency is missing, before another agency's address could
    // be compared.
    ASSERT_TRUE(f->cdsAgenciaEmitente->Locate(QStringLiteral("Codigo"), Variant(QStringLiteral("7702"))));
    EXPECT_EQ(f->cdsAgenciaEmitente->FieldByName("endereco").AsString(), QStringLiteral("RUA DO PRÍNCIPE, 500"));
    // The directory and the PDF written into it are deleted when pasta goes out of scope.
    QTemporaryDir pasta;
    QString erro;
    EXPECT_TRUE(KyGravarGradePdf(KyGridExportSource(*f->cxAgencias), TFRelListagemAgencias::PaginaPdf(), pasta.path(),
                                 QStringLiteral("ListagemAgencia"), erro))
        << erro.toStdString();

    // The expected rows lie at a fixed distance from today, so the date is computed and not
    // written out. Equal bounds select that single day.
    const TDateTime dia = TDateTime::today().addDays(-45);
    TParametrosEmbarqueSeguro p{.Agencia_Codigo = QStringLiteral("7702"), .DataInicial = dia, .DataFinal = dia};
    EXPECT_EQ(Coluna(false, p, "SituacaoDaTaxa"), (QStringList{"VENDIDO", "VENDIDO", "VENDIDO", "CANCELADO"}));
    // This list and the next are two columns of the same three policies, each read by its own run
    // of the query. Position by position they say that the interstate policy was sold and that the
    // last intermunicipal one was cancelled.
    EXPECT_EQ(Coluna(true, p, "StatusDaPassagem"), (QStringList{"VENDIDO", "VENDIDO", "CANCELADO"}));
    EXPECT_EQ(Coluna(true, p, "Tipo_Seguro"), (QStringList{"INTERESTADUAL", "INTERMUNICIPAL", "INTERMUNICIPAL"}));

    const TDateTime exclusao = TDateTime::today().addDays(-40);
    auto q = BuscarCadastrosExcluidos(C(), {.DataInicial = exclusao, .DataFinal = exclusao});
    QStringList sistemas;
    for (q->First(); !q->Eof(); q->Next())
        sistemas << q->FieldByName("SistemaDaExclusao").AsString() + QLatin1Char('|')
                        + q->FieldByName("LocalidadeDaPessoa").AsString();
    // The second entry ends right after the bar: a registration whose person has no locality is
    // still listed, with an empty text.
    EXPECT_EQ(sistemas, (QStringList{"E-commerce|JOINVILLE", "Tramela ZoriDir|"}));
}

} // namespace testes_demo_gerenciais
