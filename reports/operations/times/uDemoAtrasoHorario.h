#pragma once

// "Demonstrativo de atrasos por horário [ Ranking ]": the schedules ranked by their late trips, on
// the per-schedule form base; a trip opened in the registry or in the vehicle-in-transit query.

#include "DemoAtrasoHorario.h"
#include "uBaseDemoHorario.h"

class TKyRadioGroup;

class TFDemoAtrasoHorario : public TFBaseDemoHorario {
    Q_OBJECT
public:
    explicit TFDemoAtrasoHorario(QWidget* AOwner = nullptr);
    ~TFDemoAtrasoHorario() override;

    TKyCheckBox* chkViagemConcluida = nullptr;
    TKyCheckBox* chkViagemBloqueada = nullptr;
    TKyCheckBox* chkViagemCancelada = nullptr;
    TKyCheckBox* chkViagemSuprimida = nullptr;
    TKyRadioGroup* rdgTipoOrdenacao = nullptr;
    TKyCheckBox* chkConsiderarGaragem = nullptr;
    TKywwNavButton* navDigitacaoDetalhes = nullptr;

    void Preparar() override;
    void ValidarParametros() override;
    void ProcessarDemonstrativo() override;
    void navDigitacaoDetalhesClick();

    TParametrosAtrasoHorario Parametros() const;
};

TFDemoAtrasoHorario* ExibirDemoAtrasoHorario();
