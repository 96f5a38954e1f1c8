#pragma once

// "Demonstrativo de desempenho e efetividade": the trips' running and stop times per schedule with
// their effectiveness, on the per-schedule form base; a trip opened stop by stop or in the
// vehicle-in-transit query.

#include "DemoTempoHorario.h"
#include "uBaseDemoHorario.h"

class TKyRadioGroup;

class TFDemoTempoHorario : public TFBaseDemoHorario {
    Q_OBJECT
public:
    explicit TFDemoTempoHorario(QWidget* AOwner = nullptr);
    ~TFDemoTempoHorario() override;

    TKyRadioGroup* rdgFiltroViagem = nullptr;
    TKyRadioGroup* rdgFiltroViagemAtrasadas = nullptr;
    TKyCheckBox* chkViagemConcluida = nullptr;
    TKyCheckBox* chkViagemBloqueada = nullptr;
    TKyCheckBox* chkViagemCancelada = nullptr;
    TKyComboBox* cbxOperacao_Tipo = nullptr;
    TKyCheckBox* chkConsiderar_PartidasChegadas = nullptr;
    TKyCheckBox* chkConsiderar_EfetividadeAgencia = nullptr;
    TKyCheckBox* chkConsiderar_CompensacaoSeccInativos = nullptr;
    TKywwNavButton* navViagemTempos = nullptr;
    TKywwNavButton* navCarroEmTransito = nullptr;

    void Preparar() override;
    void HabilitarControles() override;
    void ValidarParametros() override;
    void ProcessarDemonstrativo() override;
    void rdgFiltroViagemClick();
    // "Tempos trecho a trecho": the stops of the current trip only.
    void navViagemTemposClick();
    void navCarroEmTransitoClick();

    TParametrosTempoHorario Parametros() const;
};

TFDemoTempoHorario* ExibirDemoTempoHorario();
