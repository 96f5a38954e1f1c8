// The requisitioned tickets protocol: state then federal tickets of type "02" with their
// requisition, customer and surcharge less discount, a ticket without its temporary row, a
// cancelled ticket listed but not totalled, and the total in exact money; with no ticket the
// header and a zero total only; Cancel in the progress abandons the job.

#include "Exception.h"
#include "ProtocoloRequisitadas.h"

#include "relatorios_apoio.h"

namespace relatoriosProtocolo {

using namespace relatoriosApoio;

// Four tickets of type 02 and one of another type, spread over two days, with requisitions and
// temporary rows for only some of them.
class RelatoriosProtocolo : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        Base();
        Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (97, 'Juridica', 'PREFEITURA',"
                            " 'PREFEITURA DE VILA A')"));
        Exec(QStringLiteral("INSERT INTO Contrato (Id, Pessoa_Id_Cliente) VALUES (1, 97)"));
        // Each requisition has just one of its two numbers: the first only NumeroManual, the
        // second only Numero. Both ways of finding the number to print are thus used.
        Exec(
            QStringLiteral("INSERT INTO Requisicao (Id, Contrato_Id, Numero, NumeroManual) VALUES (1, 1, NULL, 'M-77'),"
                           " (2, 1, '2030/15', NULL)"));
        const QString comuns = QStringLiteral("'02'");
        // Neither 0.1 nor 0.2 is exact in binary floating point, where their sum is
        // 0.30000000000000004, so a total kept in doubles could drift from the cents.
        Passagem({{"TipoBilh", comuns}, {"NomePass", "'ANA'"}, {"Tarifa", "0.1"}, {"Seguro", "0.2"}, {"TaxaEmb", "0"}});
        Passagem({{"TipoBilh", comuns},
                  {"Bilhete", "'0000000101'"},
                  {"NomePass", "'BETO'"},
                  {"Tarifa", "0.1"},
                  {"Seguro", "0.2"},
                  {"TaxaEmb", "0"}});
        Passagem({{"TipoBilh", comuns}, {"Bilhete", "'0000000102'"}, {"SitBilh", "'C'"}, {"NomePass", "'CAIO'"}});
        // DORA's ticket is federal and sold a day before the others. State tickets print first, so
        // she comes last, where ordering by date alone would put her first.
        Passagem({{"TipoBilh", comuns},
                  {"Bilhete", "'0000000900'"},
                  {"TipLin", "'3'"},
                  {"NomePass", "'DORA'"},
                  {"Venda", "'2030-05-01'"}});
        Passagem({{"Bilhete", "'0000000103'"}}); // not requisitioned
        // Only tickets 100 and 900 get a temporary row: the first with a surcharge of 0.1, the
        // second with a discount of 10. BETO and CAIO have none and must still be listed.
        Exec(QStringLiteral("INSERT INTO PassagemTemp (A50Codigo, A50cModelo, A50cSerie, A50cBilhete, ValorAcrescimo,"
                            " ValorDesconto, Requisicao_Id) VALUES ('00091', '        13', '    A', '0000000100', 0.1,"
                            " 0, 1), ('00091', '        13', '    A', '0000000900', 0, 10, 2)"));
    }

    // The period starts on 05-01 to take in DORA's ticket. Estadual and Federal keep their
    // defaults here.
    static TProtocoloRequisitadas Param()
    {
        TProtocoloRequisitadas p;
        p.Empresa = QStringLiteral("00091");
        p.Agencia = QStringLiteral("0901");
        p.AgenciaNome = QStringLiteral("AGÊNCIA A");
        p.DataInicial = TDateTime::fromDate(2030, 5, 1);
        p.DataFinal = TDateTime::fromDate(2030, 5, 2);
        p.NomeEmpresaSistema = QStringLiteral("VIAÇÃO ZZ LTDA");
        p.Emissao = QDateTime(QDate(2030, 5, 3), QTime(7, 45));
        return p;
    }
};

TEST_F(RelatoriosProtocolo, EstadualEFederalComTotal)
{
    TextJob job;
    int chamadas = 0;
    ImprimirProtocoloRequisitadas(C(), Param(), job, [&](int, int) { return ++chamadas > 0; });
    // The callback always agrees to go on. Four calls match the four tickets of type 02, the
    // cancelled one included; ticket 103 adds none.
    EXPECT_EQ(chamadas, 4);
    ExpectGolden(Texto(job), QStringLiteral("finance/agency/tests/golden/protocolo_requisitadas.txt"));
}

TEST_F(RelatoriosProtocolo, SemPassagensSoOTotal)
{
    TProtocoloRequisitadas p = Param();
    // With both kinds off no ticket qualifies, though the database still holds them.
    p.Estadual = p.Federal = false;
    TextJob job;
    ImprimirProtocoloRequisitadas(C(), p, job);
    const QString t = QString::fromLatin1(Texto(job));
    EXPECT_TRUE(t.contains(QStringLiteral("PPR - Protocolo de Passagens Requisitadas")));
    // The blanks pin the column: 14 characters of label, 106 blanks and 4 of amount put the last
    // digit at the 124th character from the label's start.
    EXPECT_TRUE(t.contains(QStringLiteral("T O T A L -- >") + QString(106, QLatin1Char(' ')) + QStringLiteral("0,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("ANA")));
}

TEST_F(RelatoriosProtocolo, CancelarAbandona)
{
    TextJob job;
    // The callback agrees while atual is below 1 and refuses from 1 on; the refusal surfaces as
    // EAbort, and the job must then hold no page.
    EXPECT_THROW(ImprimirProtocoloRequisitadas(C(), Param(), job, [](int atual, int) { return atual < 1; }), EAbort);
    EXPECT_TRUE(job.pages().empty());
}

} // namespace relatoriosProtocolo
