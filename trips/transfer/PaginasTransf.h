#pragma once

// The two pages both ticket transfers (of a schedule and of trips) show after their departures:
// the origin's tickets to mark, and the list to confirm with its new seats and stops. The screens
// keep their own members, which the pages fill, and their own commands.

#include <functional>

class QLabel;
class QPushButton;
class TFBaseAss;
class TKyDataSource;
class TKyDBGrid;
class TTransferenciaViagem;
class WizardPage;

// Where the pages' controls go: the screen's members.
struct TControlesTransf {
    WizardPage*& pagOrigem;
    TKyDataSource*& dtsPasOrigem;
    TKyDBGrid*& grdPasOrigem;
    QPushButton*& navPasOrigemTodas;
    QPushButton*& navPasOrigemNenhuma;
    QPushButton*& navPasOrigemDetalhes;
    QLabel*& lblPasOrigemTotal;
    QLabel*& lblPasOrigemMarcadas;
    WizardPage*& pagDestino;
    TKyDataSource*& dtsPasDestino;
    TKyDBGrid*& grdPasDestino;
    QPushButton*& navPasDestinoVerificar;
    QPushButton*& navPasDestinoConfirmar;
    QPushButton*& navPasDestinoEmbarque;
    QPushButton*& navPasDestinoDesembarque;
    QPushButton*& navPasDestinoDetalhes;
    QLabel*& lblPasDestinoTotal;
    QLabel*& lblPasDestinoTransferencias;
};

// The pages' object names and subtitles, and what their buttons run.
struct TPaginasTransf {
    const char* NomeOrigem = nullptr;
    const char* SubtituloOrigem = nullptr;
    const char* NomeDestino = nullptr;
    const char* SubtituloDestino = nullptr;
    std::function<void()> Todas;
    std::function<void()> Nenhuma;
    // A click on the mark column or the space bar in the origin's grid.
    std::function<void()> Alternar;
    std::function<void(bool Destino)> Detalhes;
    std::function<void()> Verificar;
    std::function<void()> Confirmar;
    std::function<void(bool Embarque)> Seccionamento;
};

// Appends both pages to the form's wizard over the transfer's origin and destination tickets.
void MontarPaginasTransf(TFBaseAss* Form, TTransferenciaViagem& Transferencia, const TPaginasTransf& Paginas,
                         const TControlesTransf& Controles);
