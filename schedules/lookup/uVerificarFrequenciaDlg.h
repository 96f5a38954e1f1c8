#pragma once

// The frequency check of a schedule: for a line, departure time and direction and a period, each
// day with its weekday, whether it is a holiday (red) and whether the schedule runs on it (on the
// "Está na frequência" colour), so that the user can see how the frequencies, their periods and the
// dated runs combine. The list is rebuilt every time the result page is entered.

#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFVerificarFrequenciaDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFVerificarFrequenciaDlg(QWidget* AOwner = nullptr);

    void Preparar() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtHorario_HoraSaida = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    WizardPage* pagFrequencia = nullptr;
    TKyDBGrid* grdFrequencia = nullptr;
    TKyClientDataSet* cdsFrequencia = nullptr;
    TKyDataSource* dtsFrequencia = nullptr;

    // Fills the parameters from the schedule (one read by id).
    void CarregarHorario(int Horario_Id);
    void ValidarParametros();
    void VerificarFrequencia();

    void edtLinha_CodigoValidate();
    void edtLinha_CodigoButtonClick();
    void edtHorario_HoraSaidaButtonClick();

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
};

// With a schedule id: the open check (or a new one) on its parameters page, filled from that
// schedule; with 0 the open check, or a new one empty.
TFVerificarFrequenciaDlg* AbrirVerificarFrequencia(int Horario_Id);
