#pragma once

// What the ticket windows over seats held in the departure lookup share (the reservation window
// and the confirmation screen): the countdown of the holds under their pages, and their pages of
// one seat each.
//
//     FContagem = new TContagemSemaforo(this, QStringLiteral("lblTimerSemaforo"), [this] { return Relogio(); });
//     auto* p = NovaPaginaPoltrona(Assistente, pagMestre, QStringLiteral("pagReserva%1").arg(i + 1));
//     TitularPaginaPoltrona(p, QString::number(poltrona), ultima);

#include "DateTime.h"

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QTimer;
class QWidget;
class TKyJvWizard;
class WizardPage;

// The 15 minutes the holds last: a bold label at the foot of the window counting them down each
// second from "Tempo para finalizar atendimento: 15:00:00", and the warning once they are over
// (the seats are then free for another sale). The window's clock is Relogio.
class TContagemSemaforo : public QObject {
public:
    // The label, named NomeRotulo, and the timer "TimerSemaforo" belong to the window.
    TContagemSemaforo(QWidget* Janela, const QString& NomeRotulo, std::function<TDateTime()> Relogio);

    QLabel* Rotulo() const { return FRotulo; }
    QTimer* Timer() const { return FTimer; }
    // When the holds end; zero before the first start.
    TDateTime Final() const { return FFinal; }

    // Fifteen minutes from now, the label at its start.
    void Iniciar();
    void Parar();
    // One second: the time left on the label, or the warning and the stop once it is over.
    void Passo();

private:
    std::function<TDateTime()> FRelogio;
    QLabel* FRotulo = nullptr;
    QTimer* FTimer = nullptr;
    TDateTime FFinal;
};

// A further page of the wizard in the style of Modelo (its header's height and fonts), named Nome,
// with an empty vertical layout for the seat's panel.
WizardPage* NovaPaginaPoltrona(TKyJvWizard* Assistente, const WizardPage* Modelo, const QString& Nome);

// The subtitles of the seat pages: the last page's, and any other's.
inline const QString SSubtituloPoltronaUltima = QStringLiteral("Confira os dados da passagem e clique em Concluir.");
inline const QString SSubtituloPoltronaOutra = QStringLiteral("Confira os dados da passagem e clique em Avançar.");

// "Poltrona " and the seat's text as the title, and the page's subtitle.
void TitularPaginaPoltrona(WizardPage* Pagina, const QString& Poltrona, bool Ultima);
