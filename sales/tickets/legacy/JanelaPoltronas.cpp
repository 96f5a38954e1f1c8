/*
 * Shows how long the seat holds still last and builds the wizard pages for single seats. Starting
 * the countdown fixes an end moment from the window's clock, and each timer tick subtracts the
 * clock from it anew, so late ticks do not make the display drift. The page functions keep no
 * state: one makes a page in the look of a model page, the other sets its texts and can be called
 * again when another page becomes the last.
 */
#include "JanelaPoltronas.h"

#include "Formats.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyJvWizard.h"
#include "KyMessages.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>

namespace janela_poltronas {

const QString SContagem = QStringLiteral("Tempo para finalizar atendimento: ");
const QString SContagemInicial = QStringLiteral("Tempo para finalizar atendimento: 15:00:00");
const QString STempoEsgotado =
    QStringLiteral("O seu tempo de atendimento chegou ao fim!\rA partir desse momento a poltrona está liberada para "
                   "outra venda.\r\rFinalize seu atendimento para garantir sua poltrona.");

} // namespace janela_poltronas

using namespace janela_poltronas;

TContagemSemaforo::TContagemSemaforo(QWidget* Janela, const QString& NomeRotulo, std::function<TDateTime()> Relogio)
    : QObject(Janela), FRelogio(std::move(Relogio))
{
    FRotulo = new QLabel(SContagemInicial, Janela);
    FRotulo->setObjectName(NomeRotulo);
    QFont negrito = FRotulo->font();
    negrito.setBold(true);
    FRotulo->setFont(negrito);
    FRotulo->setContentsMargins(8, 2, 8, 4);
    if (auto* caixa = qobject_cast<QVBoxLayout*>(Janela->layout()))
        caixa->addWidget(FRotulo);
    // Created stopped: nothing ticks before Iniciar.
    FTimer = new QTimer(Janela);
    FTimer->setObjectName(QStringLiteral("TimerSemaforo"));
    FTimer->setInterval(1000);
    KyConnect(FTimer, &QTimer::timeout, this, [this] { Passo(); });
}

void TContagemSemaforo::Iniciar()
{
    // A TDateTime counts days, so fifteen minutes add 15/1440. Starting again sets a new end from
    // the present moment.
    FFinal = TDateTime(FRelogio().value() + TDateTime::fromTime(0, 15).value());
    FRotulo->setText(SContagemInicial);
    FTimer->start();
}

void TContagemSemaforo::Parar()
{
    FTimer->stop();
}

void TContagemSemaforo::Passo()
{
    const TDateTime agora = FRelogio();
    // At exactly FFinal the label still shows zero; the warning comes with the first tick past it.
    if (agora > FFinal) {
        // Stopped ahead of the warning, so no further tick can raise it again while it is shown.
        FTimer->stop();
        WarningMsg(STempoEsgotado);
        return;
    }
    FRotulo->setText(SContagem + TimeToStr(TDateTime(FFinal.value() - agora.value())));
}

WizardPage* NovaPaginaPoltrona(TKyJvWizard* Assistente, const WizardPage* Modelo, const QString& Nome)
{
    auto* p = new WizardPage(Assistente);
    p->setObjectName(Nome);
    p->header()->setHeaderHeight(Modelo->header()->headerHeight());
    p->header()->title()->setFont(Modelo->header()->title()->font());
    p->header()->subtitle()->setFont(Modelo->header()->subtitle()->font());
    auto* caixa = new QVBoxLayout(p);
    caixa->setContentsMargins(0, 0, 0, 0);
    return p;
}

void TitularPaginaPoltrona(WizardPage* Pagina, const QString& Poltrona, bool Ultima)
{
    Pagina->setTitle(QStringLiteral("Poltrona ") + Poltrona);
    Pagina->setSubtitle(Ultima ? SSubtituloPoltronaUltima : SSubtituloPoltronaOutra);
}
