#pragma once

// "Demonstrativo de aproveitamento de poltronas promocionais": line, direction, departure time,
// company, authority and the sale period, the lines by group or singly; the schedules with their
// trips, offers, tickets, revenue and usage, and the trips of the current schedule, whose menu
// opens the trip's discount rule in its registry.

#include "DemoAproveitamentoPoltronas.h"
#include "KyEventos.h"
#include "uBaseDemoVendaLinha.h"

class QAction;
class QMenu;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;

class TFDemoAproveitamentoPoltronasPromocionais : public TFBaseDemoVendaLinha {
    Q_OBJECT
public:
    explicit TFDemoAproveitamentoPoltronasPromocionais(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsHorario = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKywwDBNavigator* navHorario = nullptr;
    TKywwNavButton* navHorarioAtualizar = nullptr;
    TKyDBGrid* grdHorario = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    QMenu* popViagem = nullptr;
    QAction* mniDetalheRegraDescontoPoltrona = nullptr;

    TParametrosVendaLinha Parametros() const;
    void ProcessarDemonstrativo() override;
    // The item's state for the current trip: shown while the rules registry is offered and its
    // main-menu item shown, enabled with its main-menu item for a trip with a rule.
    void AjustarMenuViagem();
    void mniDetalheRegraDescontoPoltronaClick();

private:
    TKyDataSource* dtsHorario = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    TKyEventos FEventos;
};

TFDemoAproveitamentoPoltronasPromocionais* ExibirDemoAproveitamentoPoltronasPromocionais();
void RegistrarDemoAproveitamentoPoltronasPromocionais();
