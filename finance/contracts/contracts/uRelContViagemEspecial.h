#pragma once

// "Relatório de contratos de viagens especiais": the charter contracts' stored report (73) by
// situation, period of issue, responsible section and section group, each parameter passed only
// when given.

#include "uRelFaturas.h"

class TFRelContViagemEspecial : public TFRelFaturaBase {
    Q_OBJECT
public:
    explicit TFRelContViagemEspecial(QWidget* AOwner = nullptr);

    TKyRadioGroup* rgpSituacao = nullptr;
    TKyComboEdit* edtResponsavel_Codigo = nullptr;
    TKyEdit* edtResponsavel_Nome = nullptr;
    TKyComboEdit* edtGrupo_Id = nullptr;
    TKyEdit* edtGrupo_Descricao = nullptr;

    // An empty date counts as the earliest: a final date before the initial one is refused.
    Params Parametros() override;
    void FormShow() override;
};

TFRelContViagemEspecial* ExibirRelContViagemEspecial();
