// The tele-sale totals report: its rows on the private server (elderly and not, an elderly line
// holding two discount rows summed, the counter-entry and the issued tickets that are still
// valid, "Normal" and the refunded ones), the totals, and its screen's parameters offscreen.

#include "../../engines/tests/engines_support.h"

#include "KyDBClient.h"
#include "KyFormTest.h"
#include "RelAlpTelevendaTotal.h"
#include "uAbridores.h"
#include "uRelAlpTelevendaTotal.h"

namespace televendaPos {
namespace {

class RelatorioTotalTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        // Each sale covers one case. 101 is elderly with one discount; 102 has a counter-entry and
        // issued tickets; 103 is elderly with two discount rows, from agency 1; 104 has a
        // counter-entry and a refund. The other three must never be listed: 105 is not confirmed,
        // 106 is not a tele-sale, and 107 is dated 5 March, past the filter's end.
        exec({
            QStringLiteral("INSERT INTO Alp (Id, Tipo, Numero, Confirmada, Idoso, DataOperacao, DataCaixa,"
                           " Seccionamento_Id_AgenciaEmitente, Pessoa_Id_Cliente) VALUES"
                           " (101, 'Televenda', 1, 1, 1, '2026-03-02', '2026-03-02', 2, 31),"
                           " (102, 'Televenda', 2, 1, 0, '2026-03-02', '2026-03-03', 2, 32),"
                           " (103, 'Televenda', 3, 1, 1, '2026-03-03', NULL, 1, 31),"
                           " (104, 'Televenda', 4, 1, 0, '2026-03-02', NULL, 2, 31),"
                           " (105, 'Televenda', 5, 0, 0, '2026-03-02', NULL, 2, 31),"
                           " (106, 'Agência', 6, 1, 0, '2026-03-02', NULL, 2, 31),"
                           " (107, 'Televenda', 7, 1, 0, '2026-03-05', NULL, 2, 31)"),
            QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Tarifa, Quantidade) VALUES"
                           " (201, 101, 100, 2), (202, 102, 100, 2), (203, 103, 100, 1), (204, 104, 50, 1),"
                           " (205, 105, 50, 1), (206, 106, 50, 1), (207, 107, 50, 1)"),
            QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Tipo, TipoTarifa, Valor) VALUES"
                           " (201, 'Efetivo', 'Cheia', 10), (202, 'Efetivo', 'Cheia', 10),"
                           " (203, 'Efetivo', 'Cheia', 10), (203, 'Limite', NULL, 6)"),
            QStringLiteral(
                "INSERT INTO AlpContraPartida (ALP_Id, Seccionamento_Id_AgenciaEmitente, DataOperacao, DataCaixa)"
                " VALUES (102, 3, '2026-03-04', '2026-03-05'), (104, 3, '2026-03-04', NULL)"),
            QStringLiteral(
                "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, Tarifa, Seguro, TaxaEmb, Balsa,"
                " Pedagio, ExcBag, SitBilh) VALUES"
                " (301, '00001', '       BPE', '    1', '0000000001', 100, 2, 3, 1, 4, 0, 'N'),"
                " (302, '00001', '       BPE', '    1', '0000000002', 100, 2, 3, 1, 4, 0, 'C')"),
            QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (202, 301), (202, 302)"),
            QStringLiteral(
                "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
                " VALUES (1, '00001', 'BPE', '1', '0000000001', 'Efetivo', 10),"
                " (1, '00001', 'BPE', '1', '0000000002', 'Efetivo', 7)"),
            QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataOperacao) VALUES (104, '2026-03-04')"),
        });
    }

    // Each row as "number|discount|tickets|total|counter-entry agency|CP total|situation".
    QStringList linhas(bool normal, bool devolvidas, const QString& agencia = QString())
    {
        // Runs the report as the screen would, in the order it needs: fields prepared, rows loaded
        // through the filter, totals taken from the loaded rows. Besides the rows it returns, each
        // call overwrites totais and periodo, so callers read those two after it.
        TKyClientDataSet r;
        PrepararAlpTelevendaTotal(r);
        TFiltroAlpTelevendaTotal f;
        f.DataInicial = TDateTime::fromDate(2026, 3, 1);
        f.DataFinal = TDateTime::fromDate(2026, 3, 4);
        f.Agencia_Codigo = agencia;
        f.SomenteNormal = normal;
        f.MostrarDevolvidas = devolvidas;
        CarregarAlpTelevendaTotal(dm.Connection, f, r);
        totais = TotalizarAlpTelevenda(r);
        QStringList l;
        for (r.First(); !r.Eof(); r.Next()) {
            QStringList c;
            // DisplayText gives the amounts as the user sees them, with a decimal comma, so the
            // expected rows check the display format along with the values.
            for (const char* n : {"Numero", "ALP_ValorDesconto", "ALP_ValorPassagem", "ALP_Total",
                                  "CP_AgenciaEmitente_Descricao", "CP_Total", "Situacao"})
                c << r.FieldByName(QLatin1String(n)).DisplayText();
            l << c.join(QLatin1Char('|'));
        }
        // The loop above leaves the cursor past the last row, so it goes back to the first before
        // Periodo is read; an empty result gives an empty period.
        periodo = r.IsEmpty() ? QString() : (r.First(), r.FieldByName("Periodo").AsString());
        return l;
    }

    TTotaisAlpTelevenda totais;
    QString periodo;
};

TEST_F(RelatorioTotalTest, RowsOfTheConfirmedTeleSalesWithTheirCounterEntryAndIssuedTickets)
{
    // The totals follow from the rows. In the first case Emissao is 42 + 90 + 180 = 312. Passagens
    // is the 100 of tele-sale 2: ticket 301 adds up to 100 + 2 + 3 + 1 + 4 = 110, less its
    // discount of 10, while ticket 302 has situation 'C' and is left out. Showing refunds adds the
    // 50 of tele-sale 4 to 180, giving 230.
    const struct {
        const char* nome;
        bool normal;
        bool devolvidas;
        const char* agencia;
        QStringList linhas;
        const char* emissao;
        const char* passagens;
    } casos[] = {
        {"all, refunded left out",
         false,
         false,
         "",
         {"3|5,00|47,00|42,00||0,00|NORMAL", "1|5,00|95,00|90,00||0,00|NORMAL",
          "2|10,00|190,00|180,00|0003 - Rodoviária Londrina|100,00|NORMAL"},
         "312.00",
         "100.00"},
        {"with a counter-entry only",
         true,
         false,
         "",
         {"2|10,00|190,00|180,00|0003 - Rodoviária Londrina|100,00|NORMAL"},
         "180.00",
         "100.00"},
        {"refunded shown",
         true,
         true,
         "",
         {"2|10,00|190,00|180,00|0003 - Rodoviária Londrina|100,00|NORMAL",
          "4|0,00|50,00|50,00|0003 - Rodoviária Londrina|0,00|DEVOLVIDA"},
         "230.00",
         "100.00"},
        {"one issuing agency", false, false, "0001", {"3|5,00|47,00|42,00||0,00|NORMAL"}, "42.00", "0.00"},
    };
    for (const auto& c : casos) {
        // Names the case in a failure message, since the checks share the same lines for all four
        // cases.
        SCOPED_TRACE(c.nome);
        // Must come before the two checks on totais, which this call fills.
        EXPECT_EQ(linhas(c.normal, c.devolvidas, QLatin1String(c.agencia)), c.linhas);
        EXPECT_EQ(totais.Emissao, reais(c.emissao));
        EXPECT_EQ(totais.Passagens, reais(c.passagens));
    }
    // Holds the period of the last case; the filter's dates are the same in each call.
    EXPECT_EQ(periodo, QStringLiteral("01/03/2026 até 04/03/2026"));
}

// Rows are taken by position: 0 is tele-sale 3 and 1 is tele-sale 1. QStringList::value gives an
// empty string for a row that is not there, so a short list fails the comparison and does not
// crash.
TEST_F(RelatorioTotalTest, AnElderlyLineOfOneDiscountAndOfTwoAreSummedNotRefused)
{
    // Tele-sale 1 (one "Cheia" discount of 10.00 on 2 tickets of 100.00) elderly and not.
    EXPECT_EQ(linhas(false, false).value(1), QStringLiteral("1|5,00|95,00|90,00||0,00|NORMAL"));
    // With the elderly flag off, the same sale doubles in each amount: 5, 95 and 90 become 10, 190
    // and 180.
    exec({QStringLiteral("UPDATE Alp SET Idoso = 0 WHERE Id = 101")});
    EXPECT_EQ(linhas(false, false).value(1), QStringLiteral("1|10,00|190,00|180,00||0,00|NORMAL"));
    // An add-on on each kind of line, two on the elderly one.
    exec({QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, Valor) VALUES (203, 1.5), (203, 2.5)")});
    // The two add-ons, 1.50 + 2.50 = 4.00, are summed once although the line also has two discount
    // rows, and are not halved for the elderly: 47 becomes 51 and 42 becomes 46.
    EXPECT_EQ(linhas(false, false).value(0), QStringLiteral("3|5,00|51,00|46,00||0,00|NORMAL"));
}

// Kept apart from the base fixture because only this test opens a form, which is released even
// when an ASSERT ends the body early.
class RelatorioTotalTelaTest : public RelatorioTotalTest {
protected:
    void TearDown() override { kyforms::LiberarForms(); }
};

TEST_F(RelatorioTotalTelaTest, TheScreenChecksItsParametersShowsTheTotalsAndIsOpenedByName)
{
    EXPECT_FALSE(bool(Abridor(QStringLiteral("ExibirRelAlpTelevendaTotal"))));
    RegistrarRelAlpTelevendaTotal();
    ASSERT_TRUE(bool(Abridor(QStringLiteral("ExibirRelAlpTelevendaTotal"))));
    TFRelAlpTelevendaTotal* f = ExibirRelAlpTelevendaTotal();
    // A second call gives back the form already open, not another one.
    EXPECT_EQ(ExibirRelAlpTelevendaTotal(), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de totalização de Televendas"));
    DataSet& p = *f->cdsParametros;
    p.EnsureEditing();
    // The typed code is padded to four digits before the lookup, so the refusal names "0077", not
    // "77".
    EXPECT_EQ(erroDe([&] { p.FieldByName("AgenciaEmitente_Codigo").setText(QStringLiteral("77")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponivel: 0077"));
    p.FieldByName("AgenciaEmitente_Codigo").setText(QStringLiteral("2"));
    EXPECT_EQ(p.FieldByName("AgenciaEmitente_Nome").AsString(), QStringLiteral("Rodoviária Curitiba"));
    // The two dates are cleared one at a time, and the first is filled in again before the second
    // is cleared, so each refusal can come only from the field it names.
    p.FieldByName("DataEmissao_Inicial").Clear();
    EXPECT_EQ(erroDe([&] { f->Filtro(); }),
              QStringLiteral("O campo 'Data de emissão inicial' não pode ficar em branco."));
    p.EnsureEditing();
    p.FieldByName("DataEmissao_Inicial").setAsDateTime(TDateTime::fromDate(2026, 3, 1));
    p.FieldByName("DataEmissao_Final").Clear();
    EXPECT_EQ(erroDe([&] { f->Filtro(); }),
              QStringLiteral("O campo 'Data de emissão final' não pode ficar em branco."));
    // The dataset is put back in edit state after each refused Filtro, before a field is written
    // again.
    p.EnsureEditing();
    p.FieldByName("DataEmissao_Final").setAsDateTime(TDateTime::fromDate(2026, 3, 4));
    WizardPage* destino = f->pagResultado;
    // Calls the wizard's page-change handler directly with the result page as destination, which
    // is what runs the report.
    f->AssistenteActivePageChanging(destino);
    // Agency 2 leaves tele-sales 1 and 2, so the issue total is 90 + 180 = 270. Tele-sale 3
    // belongs to agency 1 and the refunded tele-sale 4 is left out by the screen's initial
    // parameters.
    EXPECT_EQ(f->cdsResultado->RecordCount(), 2);
    EXPECT_EQ(f->cdsTotais->FieldByName("TotalEmissao").DisplayText(), QStringLiteral("270,00"));
    EXPECT_EQ(f->cdsTotais->FieldByName("TotalPassagens").DisplayText(), QStringLiteral("100,00"));
    RegistrarAbridor(QStringLiteral("ExibirRelAlpTelevendaTotal"), {});
}

} // namespace
} // namespace televendaPos
