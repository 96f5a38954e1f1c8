#pragma once

// The two dialogs of the schedule registry's stops page: the choice of the stops of the line's
// itinerary the schedule serves, and the details of one period of a stop. Both work on the
// registry's datasets and are opened only from it.

#include "DialogosParada.h"
#include "uBaseListaDuplaCDS.h"
#include "uVigenciaDataDlg.h"

class TFCadHorario;
class TKyDBCheckBox;

class TFHorarioItemDlg : public TFBaseListaDuplaCDS {
    Q_OBJECT
public:
    explicit TFHorarioItemDlg(QWidget* AOwner = nullptr);

    TFCadHorario* FFormHorario = nullptr;

    // The itinerary's stops that have the schedule's direction in the line's km/time table: the
    // served ones below, the others above, both in route order.
    void Preparar() override;
    // OK writes the choice in one transaction (stops moved out deleted through the registry's
    // stops with their own rules, new ones appended); a failure writes nothing and keeps the
    // dialog open. The registry's stops are read again in every case.
    void FormCloseQuery(bool& CanClose) override;
};

// The period dialog with the stop's boarding place and options; OK posts through the period
// checks, a cancelled period is only shown.
class TFHorarioItemDetalheDlg : public TFVigenciaDataDlg, public TControlesParada {
    Q_OBJECT
public:
    explicit TFHorarioItemDetalheDlg(QWidget* AOwner = nullptr);

    TFCadHorario* FFormHorario = nullptr;

    // The conductor change only for an intermediate schedule; the base's caption and read-only rule.
    void FormShow() override;
};

void AbrirHorarioItem(TFCadHorario* Form);
void AbrirHorarioItemDetalhe(TFCadHorario* Form);
