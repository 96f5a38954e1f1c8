// The departure lookup as a sales screen uses it, driven by a small caller form over the shared
// departure of the seat-map tests (line 00010, 08:30 on 10/03/2031, seats 1 to 4 of type 01): the
// limits and events set, two seats held, the hold rows, the confirmed row read back, the release,
// a Cancel-closed modal instance shown again, the close without OK releasing and the markings
// grid's colours.

#include "../../sales/engines/tests/engines_partida.h"

#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "uConsHorarioDlg.h"
#include "uFrameVizoPoltrona.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace contrato {

using kyforms::Processar;

const TDateTime kDia = TDateTime::fromDate(2031, 3, 10);

// What a ticket screen does with the lookup: owns one for the whole sale, locks the stretch, asks
// for two seats and hands each pick to its own checks.
class TFChamadorTeste : public QWidget {
public:
    TFChamadorTeste()
    {
        setWindowTitle(QStringLiteral("Venda"));
        dlg = CreateForm<TFConsHorarioDlg>(this);
        dlg->setWindowTitle(windowTitle() + QStringLiteral(" :: ") + dlg->windowTitle());
        for (auto [e, c] : {std::pair{dlg->edtOrigem_Codigo, "0001"}, std::pair{dlg->edtDestino_Codigo, "0002"},
                            std::pair{dlg->edtEmbarque_Codigo, "0001"}, std::pair{dlg->edtDesembarque_Codigo, "0002"},
                            std::pair{dlg->edtAgencia_Codigo, "0002"}}) {
            e->setText(QString::fromLatin1(c));
            e->Validate();
        }
        dlg->edtDataViagem->setAsDate(kDia);
        dlg->ckbMostrarTarifa->setChecked(false);
        dlg->HabilitarItinerario(false);
        dlg->MinMarcacaoPoltrona = 2;
        dlg->MaxMarcacaoPoltrona = 2;
        dlg->OnAntesMarcarPoltrona = [this](QObject* s) { antes += s == dlg; };
        dlg->OnMarcarPoltrona = [this](QObject* s) { marcadas += s == dlg->FrameVizoPoltrona; };
        dlg->OnConfirmar = [this](QObject* s) { confirmadas += s == dlg; };
    }

    int Escolher()
    {
        dlg->Assistente->setActivePage(dlg->pagMestre);
        return dlg->ShowModal();
    }

    TFConsHorarioDlg* dlg = nullptr;
    int antes = 0, marcadas = 0, confirmadas = 0;
};

class ContratoTest : public PartidaTest {
protected:
    void SetUp() override
    {
        PartidaTest::SetUp();
        exec(
            {QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'"),
             QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES"
                            " ('DesabilitarHorarioDeLinhaSemRecursoCadastrado', 'N'), ('LinhaBloqueioMarcacao', '')")});
        chamador = std::make_unique<TFChamadorTeste>();
        chamador->show();
    }

    void TearDown() override
    {
        chamador.reset();
        PartidaTest::TearDown();
    }

    int holds() { return numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")); }

    // The space bar on the seat's cell of the lookup's map.
    void clicar(TFConsHorarioDlg* d, int poltrona)
    {
        TFrameVizoPoltrona* f = d->FrameVizoPoltrona;
        for (TKyDBGrid* g : {f->grdVizo1, f->grdVizo2})
            for (int r = 0; r < g->model()->rowCount(); ++r)
                for (int c = 0; c < g->model()->columnCount(); ++c)
                    if (g->model()->index(r, c).data().toInt() == poltrona) {
                        f->pgcVizo->setCurrentWidget(g == f->grdVizo1 ? f->tabVizo1 : f->tabVizo2);
                        g->setFocus();
                        g->setCurrentIndex(g->model()->index(r, c));
                        sendKey(g, Qt::Key_Space, QStringLiteral(" "));
                        Processar();
                        return;
                    }
        ADD_FAILURE() << "no cell for seat " << poltrona;
    }

    std::unique_ptr<TFChamadorTeste> chamador;
};

TEST_F(ContratoTest, VendaPeloChamadorMarcaConfirmaELibera)
{
    TFConsHorarioDlg* d = chamador->dlg;
    QStringList passos;
    KyMessageResponder caixas{mrOk};
    whenModal([&](QWidget* w) {
        passos << QString::fromLatin1(w == d ? "modal" : "outra janela");
        using K = WizardButtonKind;
        EXPECT_EQ(d->Assistente->button(K::Finish)->text(), QStringLiteral("&Confirmar"));
        EXPECT_EQ(d->Assistente->button(K::Cancel)->text(), QStringLiteral("&Cancelar"));
        EXPECT_EQ(d->pagMestre->enabledButtons(), (WizardButtons{K::Next, K::Cancel}));
        d->Assistente->setActivePage(d->pagHorario);
        clicar(d, 3);
        // Finish with one of the two seats asked for keeps the dialog open.
        d->Assistente->button(K::Finish)->click();
        Processar();
        EXPECT_TRUE(d->isVisible());
        clicar(d, 4);
        passos << QString::number(d->QuantidadePoltronaMarcada(QStringLiteral("Nova")));
        d->Assistente->button(K::Finish)->click();
    });
    EXPECT_EQ(chamador->Escolher(), mrOk);
    EXPECT_EQ(passos, (QStringList{"modal", "2"}));
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.shown().first().text, QStringLiteral("Marque pelo menos 2 poltrona(s)."));
    EXPECT_EQ(chamador->antes, 2);
    EXPECT_EQ(chamador->marcadas, 2);
    EXPECT_EQ(chamador->confirmadas, 1);
    // A confirmed close keeps the holds and the instance, hidden, for the caller.
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(holds(), 2);
    EXPECT_EQ(d->PegaDado(QStringLiteral("Viagem_Id")).toInt(), Viagem);
    EXPECT_EQ(d->QuantidadePoltronaMarcada(QStringLiteral("Nova")), 2);
    d->DesmarcarPoltronas();
    EXPECT_EQ(d->QuantidadePoltronaMarcada(QStringLiteral("Nova")), 0);
    EXPECT_EQ(holds(), 0);

    // Shown again and cancelled; the third show still has the parameters and the results.
    whenModal([&](QWidget*) { d->Assistente->button(WizardButtonKind::Cancel)->click(); });
    EXPECT_EQ(chamador->Escolher(), mrCancel);
    ASSERT_NE(chamador->dlg, nullptr);
    whenModal([&](QWidget*) {
        passos << d->edtOrigem_Codigo->Text() + QLatin1Char(' ') + QString::number(d->cdsHorario->RecordCount());
        d->Assistente->button(WizardButtonKind::Cancel)->click();
    });
    chamador->Escolher();
    ASSERT_FALSE(passos.isEmpty());
    EXPECT_EQ(passos.last(), QStringLiteral("0001 1"));
}

// Cancel with a seat held asks; No keeps the dialog and its hold, Yes releases it.
TEST_F(ContratoTest, FecharSemConfirmarLiberaAposPerguntar)
{
    TFConsHorarioDlg* d = chamador->dlg;
    int respostas = 0;
    KyMessageResponder caixas{mrNo, mrYes};
    whenModal([&](QWidget*) {
        d->Assistente->setActivePage(d->pagHorario);
        clicar(d, 3);
        EXPECT_EQ(holds(), 1);
        d->Assistente->button(WizardButtonKind::Cancel)->click();
        Processar();
        respostas += d->isVisible() && holds() == 1;
        d->Assistente->button(WizardButtonKind::Cancel)->click();
    });
    EXPECT_EQ(chamador->Escolher(), mrCancel);
    EXPECT_EQ(respostas, 1);
    EXPECT_EQ(holds(), 0);
}

// Markings: "Nova" in the legend "Minha marcação", a reservation of this agency and stretch
// "Disponível", another's or series 99999 "Indisponível", any other kind "Vendida", tickets none.
TEST_F(ContratoTest, CoresDaGradeDeMarcacoes)
{
    TFConsHorarioDlg* d = chamador->dlg;
    d->Preparar();
    TKyClientDataSet* m = d->FrameVizoPoltrona->cdsMarcacao;
    m->Close();
    m->CreateDataSet();
    struct Caso {
        const char *tipo, *agencia, *serie;
        TKyEdit* legenda;
    };
    TFrameVizoPoltrona* f = d->FrameVizoPoltrona;
    const std::vector<Caso> casos = {
        {"Passagem", "0002", "1", nullptr},
        {"Nova", "0002", "1", f->edtLegendaMarcada},
        {"Reserva", "0002", "1", f->edtLegendaResDisp},
        {"Reserva", "0003", "1", f->edtLegendaResNaoDisp},
        {"Reserva", "0002", "99999", f->edtLegendaResNaoDisp},
        {"Bloqueio", "0002", "1", f->edtLegendaVendida},
    };
    for (const Caso& c : casos) {
        m->Append();
        m->FieldByName(QStringLiteral("TipoMarcacao")).setAsString(QString::fromLatin1(c.tipo));
        m->FieldByName(QStringLiteral("Agencia_Codigo")).setAsString(QString::fromLatin1(c.agencia));
        m->FieldByName(QStringLiteral("Embarque_Codigo")).setAsString(QStringLiteral("0001"));
        m->FieldByName(QStringLiteral("Desembarque_Codigo")).setAsString(QStringLiteral("0002"));
        m->FieldByName(QStringLiteral("Serie")).setAsString(QString::fromLatin1(c.serie));
        m->Post();
    }
    m->First();
    TKyDBGrid* g = d->grdMarcacao;
    g->setParent(nullptr);
    g->resize(600, 300);
    g->show();
    Processar();
    const QImage imagem = g->viewport()->grab().toImage();
    for (int r = 0; r < int(casos.size()); ++r) {
        const Caso& c = casos[r];
        const QColor fundo = imagem.pixel(g->visualRect(g->model()->index(r, 0)).topLeft() + QPoint(2, 2));
        if (c.legenda)
            EXPECT_EQ(fundo, c.legenda->DisabledColor()) << c.tipo << c.agencia << c.serie;
        else
            for (TKyEdit* l :
                 {f->edtLegendaMarcada, f->edtLegendaResDisp, f->edtLegendaResNaoDisp, f->edtLegendaVendida})
                EXPECT_NE(fundo, l->DisabledColor()) << c.tipo;
    }
    g->setParent(d->pagHorario);
}

} // namespace contrato
