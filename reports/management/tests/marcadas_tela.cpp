// The booked-ticket report offscreen on fixture tickets: its sixteen pages in order, the default
// sale dates and the period check, the totals emptied by going back, the benefit pages' personal
// data and access log by the right, the real fare from the manual-table function, the prints by
// number with their datasets, a benefit page's load cancelled, the description dialog's Cancel, the missing
// boarding-fee template, and the regulatory twin's ticket types preloaded from the settings.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyExtCtrls.h"
#include "KyStdCtrls.h"
#include "ReportTemplate.h"
#include "uPaginaOrigemDestino.h"
#include "uPrincipalRelPassagem.h"
#include "uRSImprimirZeos.h"
#include "uRelPassagemMarcada.h"
#include "uRelRegulatorioPassagemMarcada.h"
#include "marcadas_apoio.h"

#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace marcadasTela {
namespace {

using kyforms::Erro;
using marcadas::TBilhete;

// Each test opens the real form on four tickets and moves through the assistant as a user would,
// so page loads, checks and messages run in their usual order. Errors raised by a step are caught
// with Erro and compared as text, and the forms are freed after each test.
class Tela : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void TearDown() override { kyforms::LiberarForms(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        marcadas::Lugares();
        // Ticket 1 is an ordinary one, 2 and 3 are elderly tickets, free and at reduced fare, and
        // 4 belongs to the page for the disabled. The counts on the pages below follow from this.
        marcadas::Bilhetes({TBilhete{.Bilhete = "1"}, TBilhete{.Bilhete = "2", .Tipo = "11", .Tarifa = "0"},
                            TBilhete{.Bilhete = "3", .Tipo = "11", .Tarifa = "20"},
                            TBilhete{.Bilhete = "4", .Tipo = "06", .Tarifa = "0"}});
        // All tickets get a boarding fee of 3 and a toll of 2, so four of them total 12 and 8, and
        // a ticket without fare still carries 5 in extras.
        KyTestDb::instance().exec({
            QStringLiteral("UPDATE RoDaz.MVDQA50 SET TaxaEmb = 3, Pedagio = 2, NumDoc = '123' WHERE Bilhete <> ''"),
        });
    }
    // The form proposes its own dates, so the sale period is set to the month of the fixture's
    // tickets before a test moves on.
    TFRelPassagemMarcada* Abrir()
    {
        TFRelPassagemMarcada* f = ExibirRelPassagemMarcada();
        f->Principal->edtDataVendaInicial->setAsDate(TDateTime::fromQDate(QDate(2026, 11, 1)));
        f->Principal->edtDataVendaFinal->setAsDate(TDateTime::fromQDate(QDate(2026, 11, 30)));
        return f;
    }
    // Pages are passed one by one because the loads and checks happen on the way. The target has
    // to lie ahead of the active page. A failed ASSERT leaves only this helper, not the test that
    // called it.
    static void Ir(TFRelPassagemMarcada* f, WizardPage* Pagina)
    {
        while (f->Assistente->activePage() != Pagina)
            ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    }
    // The stored report a command prints and the rows of the dataset it hands over.
    static std::pair<int, int> Impresso(const std::function<void()>& Comando)
    {
        // These values come back unchanged when no print window opens, and the -1 also remains
        // when the window has no dataset. Neither can be taken for a real report with its rows.
        int numero = 0, linhas = -1;
        // The handler is set before the command runs, since a modal window holds up the call that
        // opens it.
        whenModal([&](QWidget* j) {
            auto* janela = qobject_cast<TFRSImprimirZeos*>(j);
            if (!janela) {
                // A dialog other than the print window is closed with a result of -1.
                if (auto* d = qobject_cast<QDialog*>(j))
                    d->done(-1);
                return;
            }
            // Number and rows are read while the window is still open. The click on Cancel then
            // ends it without printing.
            numero = janela->Layout().Numero;
            if (DataSet* ds = janela->DataSet())
                linhas = ds->RecordCount();
            janela->btnCancelar->click();
        });
        // An error in the command is dropped here and shows only through the values returned.
        Erro(Comando);
        kyforms::Processar();
        return {numero, linhas};
    }
    // The print commands look their layouts up by number, so a test that prints needs these rows.
    // Their own query is a dummy of one row, which is why the row counts checked later must come
    // from the form's datasets.
    static void Layouts()
    {
        QStringList s;
        for (int n : {121, 123, 152, 155, 164, 185})
            s << QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas,"
                                " TotalLinhas, `SQL`, Bloqueio) VALUES (%1, 'Teste', '', 6, 1, 1, 80, 66,"
                                " 'SELECT 1 AS Nada', 0)")
                     .arg(n);
        KyTestDb::instance().exec(s);
    }
};

TEST_F(Tela, PaginasPeriodoETotais)
{
    // The form is opened without Abrir here, because Abrir would overwrite the default dates that
    // are about to be checked.
    TFRelPassagemMarcada* f = ExibirRelPassagemMarcada();
    QStringList titulos;
    for (int i = 0; i < f->Assistente->pageCount(); ++i)
        titulos << f->Assistente->page(i)->title();
    EXPECT_EQ(titulos.join(u'|'),
              QStringLiteral("Principal|Agências|Tipos de RMD|Grupo de linhas|Regiões|Estados|Localidades|"
                             "Seccionamentos|Totalização|Passagens|Idosos|Deficientes|Jovens|Estudante parcial|"
                             "Taxa Embarque|Pedágio"));
    EXPECT_EQ(f->Principal->edtDataVendaInicial->AsDate(), TDateTime::today().addDays(-1));
    EXPECT_EQ(f->Principal->edtDataVendaFinal->AsDate(), TDateTime::today().addDays(-1));
    // Clearing one end leaves half a period, which must stop the assistant on its first page.
    f->Principal->edtDataVendaFinal->setText(QString());
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Parâmetros insuficientes para esta operação."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    f = Abrir();
    Ir(f, f->pagTotal);
    ASSERT_TRUE(f->cdsTotal->Active());
    // The grand total is the last row, and its quantity covers all four tickets.
    f->cdsTotal->Last();
    EXPECT_EQ(f->cdsTotal->FieldByName("Descricao").AsString(), QStringLiteral("TOTAL GERAL"));
    EXPECT_EQ(f->cdsTotal->FieldByName("QtdGeral").AsInteger(), 4);
    Ir(f, f->pagPassagem);
    EXPECT_EQ(f->cdsPassagem->RecordCount(), 4);
    // Going back from the tickets to the totals keeps them loaded. Only the second step, which
    // leaves the totals page backwards, closes their dataset.
    ASSERT_EQ(Erro([&] { f->Assistente->selectPriorPage(); }), std::nullopt);
    EXPECT_TRUE(f->cdsTotal->Active());
    ASSERT_EQ(Erro([&] { f->Assistente->selectPriorPage(); }), std::nullopt);
    EXPECT_FALSE(f->cdsTotal->Active());
    // The elderly kind restricts every statement: nothing of "Idoso melhor idade" to total.
    f->Assistente->setActivePage(f->pagMestre);
    // None of the elderly tickets in the fixture is of this kind, so the totals have nothing to
    // show.
    f->rgbTipoIdoso->setItemIndex(2);
    // The loop stops on the page just before the totals, because the next step is the one expected
    // to fail and must leave the user where he was.
    while (f->Assistente->activePage() != f->Seccionamentos->Pagina)
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(f->Assistente->activePage(), f->Seccionamentos->Pagina);
}

TEST_F(Tela, BeneficiosEDadosPessoais)
{
    kyforms::Mensagens msgs;
    // The access log is emptied first, so the counts below are of entries made by this test alone.
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM LogSistemaLGPD")});
    struct Caso {
        bool direito;
        bool visivel;
        int registros;
    };
    // Without the right the two rows still load, but the personal columns are hidden and nothing
    // is logged. With it the columns show and the visit leaves one entry.
    for (const Caso& c : {Caso{false, false, 0}, Caso{true, true, 1}}) {
        // The right is set before the form is opened, and the form is freed at the end of each
        // pass so that the next one starts with the new right.
        kyforms::Direito("actPermitirVisualizarDadosPessoaisLGPD", c.direito);
        TFRelPassagemMarcada* f = Abrir();
        Ir(f, f->pagIdoso);
        ASSERT_EQ(f->cdsIdoso->RecordCount(), 2);
        EXPECT_EQ(f->cdsIdoso->FieldByName("NumDoc").Visible(), c.visivel);
        EXPECT_EQ(f->cdsIdoso->FieldByName("Idade").Visible(), c.visivel);
        EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD")), c.registros);
        // Ticket 2, with no fare, is the free one, and ticket 3, with a fare of 20, is the half
        // fare.
        EXPECT_EQ(f->edtQtdIdosoGratuito->Text(), QStringLiteral("1"));
        EXPECT_EQ(f->edtQtd50PorcentoIdoso->Text(), QStringLiteral("1"));
        // Fare 20 + insurance 0 + ferry 0 + toll 2 + fee 3.
        EXPECT_EQ(f->edtTarifa50PorcentoIdoso->Text(), QStringLiteral("25,00"));
        // The free ticket pays no fare, but its toll of 2 and fee of 3 are still added up.
        EXPECT_EQ(f->edtAdicionaisIdosoGratuito->Text(), QStringLiteral("5,00"));
        kyforms::LiberarForms();
        KyTestDb::instance().exec({QStringLiteral("DELETE FROM LogSistemaLGPD")});
    }
    kyforms::Direito("actPermitirVisualizarDadosPessoaisLGPD", true);
    TFRelPassagemMarcada* f = Abrir();
    Ir(f, f->pagDeficiente);
    // The way to this page leads through the elderly page, so that visit is logged as well, and
    // first.
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT GROUP_CONCAT(Texto ORDER BY Id SEPARATOR '|') FROM"
                                            " LogSistemaLGPD")),
              QStringLiteral("Relatório de passagens marcadas / Idosos|Relatório de passagens marcadas / Deficientes"));
    // The person's id may be NULL, which would turn the whole CONCAT into NULL, hence the 0. MIN
    // folds the two entries into one row.
    EXPECT_EQ(
        kyforms::Texto(QStringLiteral("SELECT CONCAT(IFNULL(MIN(Pessoa_Id), 0), '|', MIN(Sistema), '|', MIN(Operacao))"
                                      " FROM LogSistemaLGPD")),
        QStringLiteral("0|Tramela ZoriDiruvi|LGPD - Visualizou o relatório"));
    // A fare of nothing at all takes the manual table's.
    ASSERT_EQ(f->cdsDeficiente->RecordCount(), 1);
    // The expected value is asked of the same database function, for ticket 4 by its padded
    // number, so the test does not depend on what the manual table holds.
    EXPECT_EQ(f->cdsDeficiente->FieldByName("TarifaReal").AsCurrency(),
              KyScalar(kyforms::DmDeTeste().Connection,
                       QStringLiteral("SELECT Func_ConsTarifaManual(Id) FROM RoDaz.MVDQA50 WHERE Bilhete = LPAD('4',"
                                      " 10, '0')"))
                  .toCurrency());
    EXPECT_EQ(f->cdsDeficiente->FieldByName("NecessidadeDeAuxilioNoEmbarque").AsString(), QStringLiteral("NÃO"));
    Ir(f, f->pagTaxaEmb);
    EXPECT_EQ(f->edtTotalTaxaEmb->Text(), QStringLiteral("12,00"));
    Ir(f, f->pagPedagio);
    EXPECT_EQ(f->edtPedagioTotal->Text(), QStringLiteral("8,00"));
}

TEST_F(Tela, CancelarACargaDeUmaPaginaDeBeneficioMantemAPaginaAnterior)
{
    kyforms::Mensagens msgs(mrYes);
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM LogSistemaLGPD")});
    kyforms::Direito("actPermitirVisualizarDadosPessoaisLGPD", true);
    TFRelPassagemMarcada* f = Abrir();
    Ir(f, f->pagPassagem);
    // The cancel is armed only after the tickets page is reached. Armed earlier, it would hit one
    // of the loads on the way.
    kyforms::CancelarEspera();
    // Erro reports a silent abort under this text, so the cancelled load is told apart from a load
    // that failed with a message.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(f->Assistente->activePage(), f->pagPassagem);
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD")), 0) << "nothing was shown";
    // Loaded again without a cancel, the page shows its rows in its grid.
    Ir(f, f->pagIdoso);
    // The cancel was used up by the first attempt, so the same step now loads both elderly tickets
    // and writes the single log entry.
    EXPECT_EQ(f->cdsIdoso->RecordCount(), 2);
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD")), 1);
}

TEST_F(Tela, Impressoes)
{
    Layouts();
    kyforms::Mensagens msgs;
    TFRelPassagemMarcada* f = Abrir();
    Ir(f, f->pagTotal);
    // Cancel of the description prints nothing.
    bool perguntou = false;
    whenModal([&perguntou](QWidget* w) {
        perguntou = true;
        static_cast<QDialog*>(w)->done(mrCancel);
    });
    f->navTotalizacaoImprimirClick();
    kyforms::Processar();
    EXPECT_TRUE(perguntou);
    // A cancelled description may leave no trace, neither in the form's own text nor in the
    // dataset.
    EXPECT_EQ(f->DetalhesRelatorio, QString());
    f->cdsTotal->Last();
    EXPECT_TRUE(f->cdsTotal->FieldByName("DetalhesRelatorio").IsNull());
    Ir(f, f->pagPassagem);
    // The print gets the rows already loaded on the page, here all four tickets.
    EXPECT_EQ(Impresso([&] { f->navPassagemImprimirClick(); }), std::make_pair(121, 4));
    Ir(f, f->pagIdoso);
    // The elderly page prints two different reports from its menu. Of the one by agency only the
    // layout number is checked, not the number of rows.
    EXPECT_EQ(Impresso([&] { f->mniRelatorioIdoso->trigger(); }), std::make_pair(155, 2));
    EXPECT_EQ(Impresso([&] { f->mniRelatorioIdosoAgencia->trigger(); }).first, 152);
    Ir(f, f->pagDeficiente);
    EXPECT_EQ(Impresso([&] { f->navDeficienteImprimir->click(); }), std::make_pair(164, 1));
    Ir(f, f->pagTaxaEmb);
    // The folder setting outlives this call, so it is changed back straight after the click,
    // before any other print runs.
    ReportSetTemplateFolder(QStringLiteral("/nonexistent-booked"));
    f->navImprimirTaxaEmbClick();
    ReportSetTemplateFolder(QString());
    // The boarding fee is printed from a template file and not from a stored layout. Its absence
    // ends in a message to the user, not in an exception, which would fail the test here.
    EXPECT_TRUE(msgs.textos.contains(QStringLiteral("Arquivo: RELATORIO_TAXA_EMBARQUE.json não encontrado!")))
        << msgs.textos.join(u'|').toStdString();
    Ir(f, f->pagPedagio);
    // The toll page hands over a single row for the four tickets.
    EXPECT_EQ(Impresso([&] { f->navPedagioImprimirClick(); }), std::make_pair(185, 1));
}

TEST_F(Tela, RegulatorioTiposDeBilhete)
{
    // The settings are written before the form is opened, as the list of ticket types is filled on
    // opening.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'NORMAL'), ('02', 'REQUISITADA'),"
                       " ('07', 'CONFIRMAÇÃO')"),
        QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('TiposDeBilhetesConferenciaDocumento', '  '),"
                       " ('TiposDeBilhetesRelatorioRegulatorio', '1, 2,07'), ('BPeTipoAmbiente', '2')"),
    });
    TFRelRegulatorioPassagemMarcada* f = ExibirRelRegulatorioPassagemMarcada();
    // With the first setting blank the list starts empty, although the second setting already
    // names three types.
    EXPECT_EQ(f->cdsTiposBilhetes->RecordCount(), 0);
    kyforms::LiberarForms();
    KyTestDb::instance().exec(
        {QStringLiteral("UPDATE Parametro SET Valor = '00' WHERE Nome = 'TiposDeBilhetesConferenciaDocumento'")});
    // The first form was freed, so this one reads the changed setting and takes the types over.
    f = ExibirRelRegulatorioPassagemMarcada();
    QStringList codigos;
    for (f->cdsTiposBilhetes->First(); !f->cdsTiposBilhetes->Eof(); f->cdsTiposBilhetes->Next())
        codigos << f->cdsTiposBilhetes->FieldByName("Codigo").AsString();
    // The codes are sorted because only their presence is checked, not the order in which they
    // were loaded. The 1 and 2 of the setting arrive as 01 and 02.
    codigos.sort();
    EXPECT_EQ(codigos.join(u','), QStringLiteral("01,02,07"));
    // The split trims blanks and tabs and drops the empty item between two commas. It does not
    // pad, so 1 stays 1 at this stage.
    EXPECT_EQ(CodigosTiposBilhete(QStringLiteral(" 1 ,\t2,,07 ")), (QStringList{"1", "2", "07"}));
    f->cdsTiposBilhetes->Append();
    // The typed 9 is padded to 09 before it is looked up, and the message names the padded code.
    EXPECT_EQ(Erro([&] { f->cdsTiposBilhetes->FieldByName("Codigo").setText(QStringLiteral("9")); }),
              QStringLiteral("Tipo de bilhete não cadastrado ou inválido 09"));
    // The half-made row is thrown away, so that it does not take part in the filter below.
    f->cdsTiposBilhetes->Cancel();
    f->Principal->edtDataVendaInicial->setAsDate(TDateTime::fromQDate(QDate(2026, 11, 1)));
    f->Principal->edtDataVendaFinal->setAsDate(TDateTime::fromQDate(QDate(2026, 11, 30)));
    f->Assistente->selectNextPage();
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagPassagem);
    // Types 01 only among the fixture's: tickets 1.
    EXPECT_EQ(f->cdsPassagem->RecordCount(), 1);
    // The test registers no BP-e key for the ticket, so the link column is NULL.
    EXPECT_TRUE(f->cdsPassagem->FieldByName("LinkChaveAcessoBPe").IsNull());
}

} // namespace
} // namespace marcadasTela
