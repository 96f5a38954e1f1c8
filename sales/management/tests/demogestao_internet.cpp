// The web-sold tickets report over the demo: the last week's web sales of line 00100, the web
// agency's own ticket left out by its setting, the first ticket's fee, discount and surcharge; the
// booked reservations of tomorrow's departure against its seats; the reservation centre's tickets
// of the day by agency.

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyFormUtils.h"
#include "KyGuiTest.h"
#include "uRSImprimirZeos.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uOperacoesPassagens.h"
#include "uRelPassagemWEB.h"
#include "uRelPassagemMarcadaCentral.h"
#include "uRelReservaMarcada.h"

#include <QDialog>
#include <QLineEdit>

namespace {

using kyforms::Erro;

// Each test opens its report by name, walks the pages of the assistant and reads the dataset
// behind the last one.
class DemoInternet : public kyforms::DemoComTelas {
protected:
    static void SetUpTestSuite()
    {
        DemoComTelas::SetUpTestSuite();
        // Must come before any test, since Abridor looks the screens up by name.
        RegistrarOperacoesPassagens();
    }
};

TEST_F(DemoInternet, VendasDaSemana)
{
    // Abridor returns a function, which the second pair of brackets calls; the open form is then
    // looked up by its type.
    Abridor(QStringLiteral("ExibirRelPassagemWEB"))();
    auto* f = FindForm<TFRelPassagemWEB>();
    ASSERT_NE(f, nullptr);
    f->Principal->edtDataVendaInicial->setAsDate(TDateTime::today().addDays(-7));
    f->Principal->edtDataVendaFinal->setAsDate(TDateTime::today());
    // Three steps lead from the first page to the result, and ASSERT stops at the first one
    // refused.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagPassagem);
    TKyClientDataSet& d = *f->cdsPassagem;
    QStringList bilhetes;
    for (d.First(); !d.Eof(); d.Next())
        bilhetes << d.FieldByName("Bilhete").AsString();
    // Sorted here, so the comparison does not depend on the row order of the report.
    bilhetes.sort();
    EXPECT_EQ(bilhetes, (QStringList{"0000900301", "0000900302", "0000900303", "0000900304"}));
    ASSERT_TRUE(d.Locate(QStringLiteral("Bilhete"), Variant(QStringLiteral("0000900301"))));
    // 62.40 + 2.10 + 3.40 + 6.50 + 4.90 + 1.50 - 6.24; the surcharge apart.
    EXPECT_EQ(d.FieldByName("TotalPago").AsCurrency(), Currency::fromRaw(745600));
    // Raw currency is in ten-thousandths: 37500 is 3.75, and the 745600 above is 74.56.
    EXPECT_EQ(d.FieldByName("AcrescimoPago").AsCurrency(), Currency::fromRaw(37500));
}

TEST_F(DemoInternet, CentralDeReservas)
{
    Abridor(QStringLiteral("ExibirRelPassagemMarcadaCentral"))();
    auto* f = FindForm<TFRelPassagemMarcadaCentral>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    f->cdsCentral->Append();
    // The short code 90 is typed into the list of centres and appears as 0090 in the totals.
    f->cdsCentral->FieldByName("Codigo").setText(QStringLiteral("90"));
    f->cdsCentral->Post();
    // Goes on until the totals page; a refused step ends the test, so the loop cannot spin on an
    // error.
    while (f->Assistente->activePage() != f->pagTotal)
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    TKyClientDataSet& t = *f->cdsTotal;
    QStringList grupos;
    for (t.First(); !t.Eof(); t.Next())
        grupos << t.FieldByName("Descricao").AsString() + u':' + t.FieldByName("QtdGeral").AsString();
    // The open ticket counts in its category and as open.
    EXPECT_EQ(grupos, (QStringList{"0090 - CENTRAL DE RESERVAS:1", "0011 - RODOVIÁRIA DE CURITIBA:4",
                                   "0010 - RODOVIÁRIA DE PONTA GROSSA:3", "TOTAL GERAL:8"}));
    // The demo's layout 123 takes the totals.
    int numero = 0;
    // Must be set up before Imprimir, whose modal windows hold the code until they are closed.
    whenModal([&](QWidget* w) {
        if (auto* e = w->findChild<QLineEdit*>())
            e->setText(QStringLiteral("DEMO"));
        // The handler for the second window is armed before the first is accepted, because that
        // window opens as a result.
        whenModal(
            [&](QWidget* j) {
                // The layout number is noted and the window cancelled, so nothing is printed.
                if (auto* janela = qobject_cast<TFRSImprimirZeos*>(j)) {
                    numero = janela->Layout().Numero;
                    janela->btnCancelar->click();
                } else if (auto* d = qobject_cast<QDialog*>(j)) {
                    // Any other dialog is closed, or the test would wait on it for good.
                    d->done(-1);
                }
            },
            w);
        static_cast<QDialog*>(w)->done(mrOk);
    });
    kyforms::Mensagens caixas;
    // The outcome of a cancelled print is ignored; the noted number decides, and it stays 0 if the
    // window never came up.
    Erro([&] { f->Imprimir(); });
    kyforms::Processar();
    EXPECT_EQ(numero, 123) << caixas.erros.join(u'\n').toStdString();
}

TEST_F(DemoInternet, ReservasDeAmanha)
{
    Abridor(QStringLiteral("ExibirRelReservaMarcada"))();
    auto* f = FindForm<TFRelReservaMarcada>();
    ASSERT_NE(f, nullptr);
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    // The demo's dates move with the current day, so tomorrow is worked out when the test runs.
    f->edtDataViagemInicial->setAsDate(TDateTime::today().addDays(1));
    f->edtDataViagemFinal->setAsDate(TDateTime::today().addDays(1));
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    TKyClientDataSet& d = *f->cdsConsulta;
    // A fatal check, because the fields below need a row to be read from.
    ASSERT_GE(d.RecordCount(), 1);
    d.First();
    EXPECT_GT(d.FieldByName("Reservadas").AsInteger(), 0);
    EXPECT_GT(d.FieldByName("Poltronas").AsInteger(), d.FieldByName("Reservadas").AsInteger());
    // Free seats are checked as a difference, for example 40 seats with 3 reserved must give 37,
    // so the test does not fix the demo's figures.
    EXPECT_EQ(d.FieldByName("Livre").AsInteger(),
              d.FieldByName("Poltronas").AsInteger() - d.FieldByName("Reservadas").AsInteger());
}

} // namespace
