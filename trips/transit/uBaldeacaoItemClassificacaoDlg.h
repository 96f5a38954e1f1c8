#pragma once

// "Classificação técnica da baldeação": the technical team's evaluation of one recorded vehicle
// change. The reason given when the change was recorded (the pre-evaluation) stays as it was; the
// team adds the reasons it finds and classifies each one with the technical sub-types of its
// reason, each sub-type at most once per reason.

#include "uBaseDlg.h"

class TKyDataSource;
class TKyDBGrid;
class TKyZDataSet;

class TFBaldeacaoItemClassificacaoDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFBaldeacaoItemClassificacaoDlg(QWidget* AOwner = nullptr);

    // Fixed for the dialog's life; set before Preparar.
    int Baldeacao_Id = 0;

    TKyZDataSet* dsBaldeacaoItem = nullptr;
    TKyZDataSet* dsClassificacaoTecnica = nullptr;
    TKyDataSource* dtsBaldeacaoItem = nullptr;
    TKyDataSource* dtsClassificacaoTecnica = nullptr;
    TKyDBGrid* grdBaldeacaoItem = nullptr;
    TKyDBGrid* grdClassificacaoTecnica = nullptr;

    void Preparar() override;
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;

private:
    void VerificarMotivoAlteravel();
    void grdBaldeacaoItemEditButtonClick();
    void grdClassificacaoTecnicaEditButtonClick();
};

// The dialog over that transshipment, modally.
void ExibirClassificacaoTecnica(int Baldeacao_Id);
