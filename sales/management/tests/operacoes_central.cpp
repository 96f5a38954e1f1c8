// The reservation-centre totals on fixture tickets: each category flag, a ticket issued by one
// centre and confirmed by another counted twice, a pass of type "23" counted only through the
// confirming centre, a cancelled ticket counted, groups of nothing dropped, the "TOTAL GERAL"
// row, the groupings (by centre as by agency, by itinerary from the origin when no boarding is
// named), the filters of the lists and operators, and the missing centre refused.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyTestDb.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "RelPassagemMarcadaCentral.h"
#include "uAbridores.h"
#include "uOperacoesPassagens.h"
#include "uRSImprimirZeos.h"
#include "uRelPassagemMarcadaCentral.h"

#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace operacoesCentral {
namespace {

using kyforms::Erro;

// Agencies 0001 CURITIBA and 0003 PONTA GROSSA (PR), 0002 JOINVILLE (SC); line 00100.
class Central : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegistrarOperacoesPassagens(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void TearDown() override { kyforms::LiberarForms(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // Parent rows come before the rows that refer to them. Santa Catarina has no PaisRegiao,
        // so a filter on region 1 keeps boardings in Curitiba and Ponta Grossa and drops those in
        // Joinville.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'SUL')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (1, 'PR', 'Paraná', 1, 1),"
                           " (2, 'SC', 'Santa Catarina', 1, NULL)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'Curitiba', 1), (2, 'Joinville', 2),"
                           " (3, 'Ponta Grossa', 1)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id, Tipo) VALUES"
                           " (1, '0001', 'CURITIBA', 1, 'Agência'), (2, '0002', 'JOINVILLE', 2, 'Agência'),"
                           " (3, '0003', 'PONTA GROSSA', 3, 'Agência')"),
            QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (5, 'ANTT')"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                           " PoderConcedente_Id) VALUES (1, '00100', 1, 2, 5)"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD) VALUES (1, 'CV')"),
        });
        // Bilhete, issuing agency, confirming agency, type, model, seat, fare, situation, boarding.
        struct B {
            const char *b, *emitente, *confirmante, *tipo, *modelo, *poltrona;
            int tarifa;
            const char *sit, *emb;
        };
        // Each row isolates one rule, so changing one shifts the totals below. The first arg call
        // fills %1 to %5, the fare then takes %6, and the last call takes %7 to %9; the order of
        // the calls must follow the markers. Empty texts become NULL, which leaves ticket 09
        // without a boarding stop. Ticket 04 alone belongs to operator 000007, and every ticket
        // has 0001 as origin and 0002 as landing stop.
        for (const B& p : {B{"01", "0001", "0002", "01", "BPE", "05", 50, "N", "0001"},
                           B{"02", "0003", "0001", "23", "BPE", "06", 0, "N", "0003"},
                           B{"03", "0002", "", "23", "BPE", "07", 0, "N", "0002"},
                           B{"04", "0002", "", "07", "BPE", "", 50, "N", "0002"},
                           B{"05", "0001", "", "11", "BPE", "08", 0, "N", "0001"},
                           B{"06", "0001", "", "11", "BPE", "09", 10, "N", "0001"},
                           B{"07", "0001", "", "07", "CORTESIA", "10", 0, "N", "0001"},
                           B{"08", "0002", "", "01", "BPE", "11", 50, "C", "0002"},
                           B{"09", "0001", "", "04", "RESERVA", "12", 50, "N", ""}})
            KyTestDb::instance().exec(
                {QStringLiteral(
                     "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, Sentido, CodAgExt, Agencia, "
                     "CodEmb,"
                     " CodOrig, Desemb, CodDes, Categ, Venda, Viagem, Saida, HorInic, TipoBilh, SitBilh, Tarifa, "
                     "Poltrona,"
                     " Operador) VALUES ('00001', LPAD('%5', 10, ' '), '    1', '00000000%1', '00100', '1', '%2',"
                     " NULLIF('%3', ''), NULLIF('%8', ''), '0001', '0002', '0002', 'CV', '2026-11-03', '2026-11-05',"
                     " '2026-11-05', '07:00', '%4', '%7', %6, NULLIF('%9', ''), IF('%1' = '04', '000007', '000003'))")
                     .arg(QLatin1String(p.b), QLatin1String(p.emitente), QLatin1String(p.confirmante),
                          QLatin1String(p.tipo), QLatin1String(p.modelo))
                     .arg(p.tarifa)
                     .arg(QLatin1String(p.sit), QLatin1String(p.emb), QLatin1String(p.poltrona))});
    }
    // The November range encloses the sale date of the tickets, 3 November. Only agencies 1 and 2
    // are chosen as centres, so Ponta Grossa can appear only through a ticket that one of those
    // two confirmed.
    static TParametrosCentral Parametros(int agrupar = 0)
    {
        TParametrosCentral p;
        p.Principal.DataVendaInicial = TDateTime::fromQDate(QDate(2026, 11, 1));
        p.Principal.DataVendaFinal = TDateTime::fromQDate(QDate(2026, 11, 30));
        p.Centrais = {1, 2};
        p.AgruparPor = agrupar;
        return p;
    }
    // "group: seven with revenue = total; five without = total; overall" per row.
    static QString Totais(const TParametrosCentral& p)
    {
        TKyClientDataSet t;
        // A refusal is returned as text in place of the totals, so tests compare errors and
        // results in the same way.
        const auto erro = Erro([&] { TotalizarCentral(kyforms::DmDeTeste().Connection, p, t); });
        if (erro)
            return *erro;
        QStringList r;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList com, sem;
            for (const char* c : {"QtdNormal", "QtdRequisitada", "QtdTelevenda", "QtdAlp", "QtdConfirmada", "QtdAberto",
                                  "QtdIdosoParcial"})
                com << t.FieldByName(c).AsString();
            for (const char* c : {"QtdCortesia", "QtdPasse", "QtdConexao", "QtdReserva", "QtdIdoso"})
                sem << t.FieldByName(c).AsString();
            // Both subtotals and the overall figure are read from the dataset and not added up
            // here, so an expected string also checks that they agree with the categories. In
            // "1,0,0,0,1,1,0=3;0,0,0,0,0=0;3" three tickets counted with revenue and none without
            // make 3.
            r << t.FieldByName("Descricao").AsString() + u':' + com.join(u',') + u'='
                     + t.FieldByName("QtdComReceita").AsString() + u';' + sem.join(u',') + u'='
                     + t.FieldByName("QtdSemReceita").AsString() + u';' + t.FieldByName("QtdGeral").AsString();
        }
        return r.join(u'|');
    }
};

TEST_F(Central, CategoriasEMetades)
{
    // Ticket 01 gives Curitiba its 2 normal ones, once as issued by centre 1 and once as confirmed
    // by centre 2. Ticket 04, of type 07 and without a seat, counts both as confirmed and as open,
    // and the cancelled 08 is Joinville's normal one. Ticket 02 is listed under its issuer, Ponta
    // Grossa, though it enters through centre 1, and 03 adds nothing because nobody confirmed it.
    // That makes 6 + 3 + 1 = 10.
    EXPECT_EQ(Totais(Parametros()), QStringLiteral("0001 - CURITIBA:2,0,0,0,0,0,1=3;1,0,0,1,1=3;6"
                                                   "|0002 - JOINVILLE:1,0,0,0,1,1,0=3;0,0,0,0,0=0;3"
                                                   "|0003 - PONTA GROSSA:0,0,0,0,0,0,0=0;0,1,0,0,0=1;1"
                                                   "|TOTAL GERAL:3,0,0,0,1,1,1=6;1,1,0,1,1=4;10"));
    // By centre as by agency.
    EXPECT_EQ(Totais(Parametros(1)), Totais(Parametros()));
    TKyClientDataSet t;
    TotalizarCentral(kyforms::DmDeTeste().Connection, Parametros(3), t);
    // The grouping also sets the heading of the description column. DetalhesRelatorio stays hidden
    // in the grid because it only carries text to the printed report.
    EXPECT_EQ(t.FieldByName("Descricao").DisplayLabel(), QStringLiteral("Desembarque"));
    EXPECT_EQ(t.FieldByName("Descricao").DisplayWidth(), 50);
    EXPECT_FALSE(t.FieldByName("DetalhesRelatorio").Visible());
    TParametrosCentral p = Parametros();
    // An empty list of centres is refused and is not read as all centres.
    p.Centrais.clear();
    EXPECT_EQ(Totais(p), QStringLiteral("Central de reserva não informada!\rInforme na página \"Central\" a cetral de "
                                        "reserva desejada para consulta."));
}

TEST_F(Central, AgrupamentosEFiltros)
{
    // The reservation without a boarding stop boards at its origin, CURITIBA.
    TParametrosCentral p = Parametros(4);
    // State 1 is Paraná, so the 3 counted for Joinville boardings fall out and 10 becomes 7. The
    // reservation, ticket 09, stays in the first group because its missing stop is replaced by the
    // origin 0001.
    p.Principal.UFEmbarque = {1};
    EXPECT_EQ(Totais(p), QStringLiteral("0001 - CURITIBA x 0002 - JOINVILLE:2,0,0,0,0,0,1=3;1,0,0,1,1=3;6"
                                        "|0003 - PONTA GROSSA x 0002 - JOINVILLE:0,0,0,0,0,0,0=0;0,1,0,0,0=1;1"
                                        "|TOTAL GERAL:2,0,0,0,0,0,1=3;1,1,0,1,1=4;7"));
    // The expected text is either the overall figure of the last row or the complete refusal
    // message.
    struct Caso {
        const char* caso;
        std::function<void(TParametrosCentral&)> filtro;
        const char* geral;
    };
    // Region 1 covers Paraná alone and gives 7, while boarding in locality 2, Joinville, gives the
    // other 3. Only ticket 02 boards at stop 3. No ticket lands at stop 1, so that filter finds
    // nothing. Operator 000007 has only ticket 04, whose two categories make 2, and the line
    // filter keeps all 10.
    const std::vector<Caso> casos = {
        {"região de embarque", [](TParametrosCentral& p) { p.RegiaoEmbarque = {1}; }, "7"},
        {"localidade de embarque", [](TParametrosCentral& p) { p.LocalidadeEmbarque = {2}; }, "3"},
        {"seccionamento de embarque", [](TParametrosCentral& p) { p.SeccionamentoEmbarque = {3}; }, "1"},
        {"seccionamento de desembarque", [](TParametrosCentral& p) { p.SeccionamentoDesembarque = {1}; },
         "Nenhum registro encontrado."},
        {"operador que emitiu", [](TParametrosCentral& p) { p.OperadorEmitiu = "000007"; }, "2"},
        {"linha", [](TParametrosCentral& p) { p.Principal.Linha_Codigo = "00100"; }, "10"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // New parameters for each case, so that filters do not add up from one case to the next.
        TParametrosCentral q = Parametros(5);
        c.filtro(q);
        const QString t = Totais(q);
        // The overall figure follows the last semicolon of the whole string, and the last row is
        // the grand total: a string ending in "=4;10" gives "10". A message has no such figure and
        // is compared whole.
        EXPECT_EQ(t.startsWith(QStringLiteral("Nenhum")) ? t : t.section(u';', -1), QString::fromUtf8(c.geral))
            << t.toStdString();
    }
}

// The screen: no centre refused on entering the totals, the centres typed by code, the totals
// with their grand total, and "Imprimir" asking the description (the last one offered again) and
// handing the totals, the description on the total row, to layout 123.
TEST_F(Central, TelaEImpressao)
{
    // Layout 123 has to exist before the screen can print with it. Its own query returns only a
    // column named Nada, so the DetalhesRelatorio read later must come from the totals that the
    // screen hands over.
    KyTestDb::instance().exec({QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte,"
                                              " QteColunas, TotalLinhas, `SQL`, Bloqueio) VALUES (123,"
                                              " 'Central de reservas', '', 6, 1, 1, 80, 66, 'SELECT 1 AS Nada', 0)")});
    Abridor(QStringLiteral("ExibirRelPassagemMarcadaCentral"))();
    auto* f = FindForm<TFRelPassagemMarcadaCentral>();
    ASSERT_NE(f, nullptr);
    // The sale dates start at today, so the November range has to be set by hand to reach the
    // fixture tickets.
    EXPECT_EQ(f->Principal->edtDataVendaInicial->AsDate(), TDateTime::today());
    f->Principal->edtDataVendaInicial->setAsDate(TDateTime::fromQDate(QDate(2026, 11, 1)));
    f->Principal->edtDataVendaFinal->setAsDate(TDateTime::fromQDate(QDate(2026, 11, 30)));
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagAgenciaEmitente);
    // Jumping straight to the totals page must be refused just like entering it step by step, as
    // long as no centre has been typed.
    EXPECT_TRUE(Erro([&] { f->Assistente->setActivePage(f->pagTotal); })
                    .value_or(QString())
                    .startsWith(QStringLiteral("Central de reserva não informada!")));
    // The codes are typed short, "1" and "2", and the grid has to resolve them to agencies 0001
    // and 0002.
    for (const char* codigo : {"1", "2"}) {
        f->cdsCentral->Append();
        f->cdsCentral->FieldByName("Codigo").setText(QString::fromLatin1(codigo));
        f->cdsCentral->Post();
    }
    // Walks the pages between as a user would. A refused page ends the test through ASSERT_EQ, so
    // the loop cannot spin on the same page.
    while (f->Assistente->activePage() != f->pagTotal)
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    // Three agencies and the grand total, which is the last row.
    ASSERT_EQ(f->cdsTotal->RecordCount(), 4);
    f->cdsTotal->Last();
    EXPECT_EQ(f->cdsTotal->FieldByName("QtdGeral").AsInteger(), 10);

    // Filled in by the dialog handlers below and checked after each print.
    QString oferecido;
    int numero = 0;
    QString detalhes;
    const auto imprimir = [&](const char* descricao) {
        // The handler is set before Imprimir is called, because a modal dialog holds that call
        // until it is closed.
        whenModal([&, descricao](QWidget* w) {
            auto* e = w->findChild<QLineEdit*>();
            // Read before the new description overwrites it, since this is the text the screen
            // offered.
            oferecido = e ? e->text() : QString();
            if (e)
                e->setText(QString::fromLatin1(descricao));
            // Set while the description dialog is still open, so that it is ready when accepting
            // that dialog brings up the print window.
            whenModal(
                [&](QWidget* j) {
                    auto* janela = qobject_cast<TFRSImprimirZeos*>(j);
                    if (!janela) {
                        // Another dialog in place of the print window is closed at once, so the
                        // test does not hang. The number and details then keep their earlier
                        // values and the checks below fail.
                        if (auto* d = qobject_cast<QDialog*>(j))
                            d->done(-1);
                        return;
                    }
                    numero = janela->Layout().Numero;
                    if (DataSet* ds = janela->DataSet()) {
                        // The description travels on the grand total row, so the cursor goes to
                        // the last record before reading it.
                        ds->Last();
                        detalhes = ds->FieldByName("DetalhesRelatorio").AsString();
                    }
                    // Cancelling closes the window without printing.
                    janela->btnCancelar->click();
                },
                w);
            static_cast<QDialog*>(w)->done(mrOk);
        });
        // The returned error is dropped on purpose of the checks that follow: a failed print shows
        // up as a wrong number or description.
        Erro([&] { f->Imprimir(); });
        kyforms::Processar();
    };
    imprimir("NOVEMBRO");
    // Nothing has been printed yet in this form, so no description is offered the first time.
    EXPECT_EQ(oferecido, QString());
    EXPECT_EQ(numero, 123);
    EXPECT_EQ(detalhes, QStringLiteral("NOVEMBRO"));
    imprimir("DEZEMBRO");
    // The second print offers the text of the first, and the newly typed one replaces it on the
    // total row.
    EXPECT_EQ(oferecido, QStringLiteral("NOVEMBRO"));
    EXPECT_EQ(detalhes, QStringLiteral("DEZEMBRO"));
}

} // namespace
} // namespace operacoesCentral
