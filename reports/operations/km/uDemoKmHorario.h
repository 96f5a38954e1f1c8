#pragma once

// "Demonstrativo de quilometragem por horário": trips and kilometres per schedule, planned,
// realised or both with the difference, commercial or operational, narrowed by a driver or a fleet
// and by vehicle groups; on the per-schedule form base.

#include "DemoKmHorario.h"
#include "uBaseDemoHorario.h"

class TFDemoKmHorario : public TFBaseDemoHorario {
    Q_OBJECT
public:
    explicit TFDemoKmHorario(QWidget* AOwner = nullptr);
    ~TFDemoKmHorario() override;

    TKyComboBox* cbxKm_Tipo = nullptr;
    TKyComboBox* cbxTipoRelatorio = nullptr;
    TKyComboBox* cbxTipoFrota = nullptr;
    TKyComboEdit* edtMotorista_Codigo = nullptr;
    TKyEdit* edtMotorista_Nome = nullptr;
    TKyEdit* edtViagemNormal = nullptr;
    TKyEdit* edtViagemCancelada = nullptr;
    TKyEdit* edtViagemBloqueada = nullptr;
    TKyEdit* edtViagemConcluida = nullptr;

    WizardPage* pagGrupoVeiculo = nullptr;
    TKyClientDataSet* cdsGrupoVeiculo = nullptr;
    TKywwDBNavigator* navGrupoVeiculo = nullptr;
    TKyDBGrid* grdGrupoVeiculo = nullptr;

    void Preparar() override;
    void HabilitarControles() override;
    void ValidarParametros() override;
    void ProcessarDemonstrativo() override;
    void cbxTipoRelatorioChange();
    void edtMotorista_CodigoButtonClick();
    void edtMotorista_CodigoValidate();

    TParametrosKmHorario Parametros() const;
    // The driver held (person id), 0 for none.
    int Motorista_Id() const { return FMotorista_Id; }

protected:
    bool ListasLimpasAoVoltar(WizardPage* Destino) const override;
    void LimparListas() override;

private:
    int FMotorista_Id = 0;
    TKyDataSource* dtsGrupoVeiculo = nullptr;
};

TFDemoKmHorario* ExibirDemoKmHorario();
