#pragma once

// The edit dialog of a validity period (start and end with their reasons, and the cancellation
// when there is one). The after-insert or after-edit event of a validity dataset runs it over
// the record being inserted or edited:
//   ds->AfterInsert = [](DataSet& d) { VigenciaDataDlg(&d); };
// OK posts the record, any other close cancels it; a cancelled period is only shown.

#include "uBaseDlg.h"

class DataSet;
class TKyDataSource;
class TKyDBEdit;
class TKyGroupBox;
class TKywwDBDateTimePicker;

class TFVigenciaDataDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFVigenciaDataDlg(QWidget* AOwner = nullptr);

    TKyDataSource* DataSource = nullptr;
    TKyGroupBox* grpInicio = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKyDBEdit* edtObsInicial = nullptr;
    TKyGroupBox* grpFim = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyDBEdit* edtObsFinal = nullptr;
    TKyGroupBox* grpCancelamento = nullptr;
    TKywwDBDateTimePicker* edtDataCancel = nullptr;
    TKyDBEdit* edtHoraCancel = nullptr;
    TKyDBEdit* edtObsCancel = nullptr;
    TKyDBEdit* edtUsuarioCancel = nullptr;

    // The validity dataset: fields DataInicial, DataFinal, ObsInicial, ObsFinal, DataCancel,
    // HoraCancel, ObsCancel and UsuarioCancel.
    ::DataSet* DataSet() const;
    void setDataSet(::DataSet* DataSet);

    // The caption tells insert from edit; a cancelled period opens read-only, the focus on "&Ok".
    void FormShow() override;
    // With the record in edit: OK posts it (a failing post keeps the dialog), any other close
    // cancels it.
    void FormCloseQuery(bool& CanClose) override;
    // A reason can be typed only beside a date.
    void edtObsInicialEnter();
    void edtObsFinalEnter();

    bool Cancelada() const;

private:
    void TornarSomenteLeitura();
};

void VigenciaDataDlg(DataSet* DataSet);
