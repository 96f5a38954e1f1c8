#pragma once

// The two dialogs of the trip registry's stops page: the choice of the schedule's stops the trip
// serves, after which its times are computed again, and the boarding details and flags of one
// stop. Both work on the registry's datasets and are opened only from it.

#include "DialogosParada.h"
#include "uBaseDlg.h"
#include "uBaseListaDuplaCDS.h"

class TFCadViagem;
class TKyDBCheckBox;

class TFViagemItemDlg : public TFBaseListaDuplaCDS {
    Q_OBJECT
public:
    explicit TFViagemItemDlg(QWidget* AOwner = nullptr);

    TFCadViagem* FFormViagem = nullptr;

    // Every stop of the trip's schedule in route order: the ones the trip has below, the others above.
    void Preparar() override;
    // OK deletes the stops moved out, appends the ones moved in and recomputes the trip's times, in
    // one transaction; a failure writes nothing and keeps the dialog open. The stops are read
    // again in every case.
    void FormCloseQuery(bool& CanClose) override;
};

class TFViagemItemDetalheDlg : public TFBaseDlg, public TControlesParada {
    Q_OBJECT
public:
    explicit TFViagemItemDetalheDlg(QWidget* AOwner = nullptr);

    TFCadViagem* FFormViagem = nullptr;
    TKyDBCheckBox* chkAtiva = nullptr;

    // Binds the controls to the registry's stop, names the caption by its state and lets the
    // conductor change only on an intermediate trip.
    void Ligar(TFCadViagem* Form);
    // OK posts a stop in edit, any other close cancels it.
    void FormCloseQuery(bool& CanClose) override;
};

void ExecutarViagemItemDlg(TFCadViagem* Form);
void ExecutarViagemItemDetalheDlg(TFCadViagem* Form);
