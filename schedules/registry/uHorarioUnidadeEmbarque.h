#pragma once

// The alternative boarding units of one stop of a schedule: other sections where passengers of
// the stop may board. Opened from the schedule registry's stops page for the stop current there.

#include "uBaseDlg.h"

class TFCadHorario;
class TKyDataSource;
class TKyDBGrid;
class TKyZDataSet;

class TFHorarioUnidadeEmbarque : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFHorarioUnidadeEmbarque(QWidget* AOwner = nullptr);

    TFCadHorario* FFormHorario = nullptr;
    TKyZDataSet* dsUnidadeEmbarque = nullptr;
    TKyDataSource* dtsUnidadeEmbarque = nullptr;
    TKyDBGrid* grdUnidadeEmbarque = nullptr;
    // The stop the rows belong to, taken when the screen is prepared.
    int HorarioItem_Id = 0;

    // Describes the dataset and opens it on the registry's current stop.
    void Preparar() override;
    void grdUnidadeEmbarqueEditButtonClick();
};

void AbrirHorarioUnidadeEmbarque(TFCadHorario* Form);
