#pragma once

// The registry of the rules by travel date: a rule of a type, for the north, the south or both
// regions of the selling agency, switched on for the periods listed under it. The sales screens
// ask the data module whether a rule is in force (TDM::VerificaRegraPorDataVigente).

#include "uBaseAssDB.h"

class TKyDBComboBox;
class TKyDBGrid;

class TRegrasPorData : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TRegrasPorData(QWidget* AOwner = nullptr);

    void Preparar() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    // Refuses a second rule of the rule's type and region.
    void VerificarDuplicacao();
    // The current period exists and is cancelled.
    bool VigenciaCancelada() const;
    void navVigenciaCancelarClick();
    void grdVigenciaDblClick();

    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBComboBox* cbxTipoBloqueio = nullptr;
    TKyZDataSet* dsVigencia = nullptr;
    TKyDataSource* dtsVigencia = nullptr;
    TKywwDBNavigator* navVigencia = nullptr;
    TKywwNavButton* navVigenciaCancelar = nullptr;
    TKyDBGrid* grdVigencia = nullptr;

protected:
    void FormCreate() override;

private:
    int RegraAtual() const;
    void GravarVigencia(TUpdateKind Kind);
    void AtualizarCancelar();
};

// Opens the registry, or brings the open one forward.
TRegrasPorData* ExibirRegrasPorData();
