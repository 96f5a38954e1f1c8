#pragma once

// "Horários com datas alternadas": the dated runs of one schedule in a period, kept on the dates
// page, from which the trips of those dates are generated or consulted.

#include "uBaseAss.h"

class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyEdit;
class TKywwNavButton;
class TKyZDataSet;

class TFHorarioData : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFHorarioData(QWidget* AOwner = nullptr);

    void Preparar() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtHoraSaida = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    WizardPage* pagData = nullptr;
    TKyZDataSet* dsData = nullptr;
    TKyDataSource* dtsData = nullptr;
    TKywwNavButton* navDataGerar = nullptr;
    TKywwNavButton* navDataConsultar = nullptr;

    // The schedule found on leaving the parameters page.
    int Horario_Id = 0;

    void edtLinha_CodigoValidate();
    void ValidarParametros();
    // The smallest and greatest departure dates listed, as texts (today for both when none).
    std::pair<QString, QString> Periodo();
    void navDataGerarClick();
    void navDataConsultarClick();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;
};

// The open screen brought to the front, or a new one.
TFHorarioData* ExibirHorarioData();
