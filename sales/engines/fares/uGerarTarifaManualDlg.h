#pragma once

// "Importação e reajuste de tarifas manuais conforme vigência": the fares of the manual fare
// table's itineraries as they stand in another validity of the same authority, raised or lowered
// by a percentage in one direction or both, optionally carried from a base vehicle category to a
// target one; "Calcular" previews old and new values, Ok writes the new ones into the table's grid,
// where they wait for its "Salvar".

#include "TarifasManuais.h"
#include "uBaseGeraCoeficienteTarifaDlg.h"

class TFCadTarifaManual;
class TKyCheckBox;
class TKyComboEdit;

class TFGerarTarifaManualDlg : public TFBaseGeraCoeficienteTarifaDlg {
    Q_OBJECT
public:
    explicit TFGerarTarifaManualDlg(QWidget* AOwner = nullptr);

    TFCadTarifaManual* FormCadTarifaManual() const { return FFormCadTarifaManual; }
    void setFormCadTarifaManual(TFCadTarifaManual* Form) { FFormCadTarifaManual = Form; }
    // "Manual", "Calculada" or "Ambas".
    QString FFiltroTipo = QStringLiteral("Ambas");

    TKyEdit* edtEmpresa = nullptr;
    TKyEdit* edtLinha = nullptr;
    TKyEdit* edtTipoVeiculo = nullptr;
    TKyEdit* edtOrigemDestino = nullptr;
    TKyComboBox* edtTipoReajuste = nullptr;
    TKyComboBox* edtSentido = nullptr;
    TKyCheckBox* chkAplicarReajusteReferenciais = nullptr;
    TKyComboEdit* edtTipoVeiculoOrigem_Id = nullptr;
    TKyEdit* edtTipoVeiculoOrigem_Descricao = nullptr;
    TKyComboEdit* edtTipoVeiculoDestino_Id = nullptr;
    TKyEdit* edtTipoVeiculoDestino_Descricao = nullptr;
    TKyEdit* edtTipoVeiculoDestino_Prefixo = nullptr;
    // The target category's prefix on the line (0: none).
    int FTipoVeiculoDestino_Prefixo_Id = 0;

    void Preparar() override;
    void FormCreate() override;
    void FormShow() override;
    void btnCalcularClick();
    // On Ok: the preview's new fares into the table's grid.
    void FormCloseQuery(bool& CanClose) override;

    TSentidoReajuste Sentido() const;

private:
    TFCadTarifaManual* FFormCadTarifaManual = nullptr;
};

void ExecutarGerarTarifaManualDlg(TFCadTarifaManual* Form, const QString& FiltroTipo);
