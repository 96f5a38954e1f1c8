#pragma once

// The benefit registrations report: the benefit situations recorded in a period, by agency, state
// and commercial cell, with who recorded them and where.

#include "uBaseAssMap.h"

#include <memory>

class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKyZReadOnlyQuery;
struct TParametrosCadBeneficios;

class TFRelCadBeneficios : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelCadBeneficios(QWidget* AOwner = nullptr);
    ~TFRelCadBeneficios() override;

    WizardPage* pagResultado = nullptr;
    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyComboEdit* edtCEEMEmitente_Codigo = nullptr;
    TKyEdit* edtCEEMEmitente_Descricao = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboBox* cbxTipoBeneficio = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    // The rows loaded (none before the first search).
    TKyZReadOnlyQuery* Resultado() const { return FResultado.get(); }

    TParametrosCadBeneficios Parametros() const;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void CarregarDados();

    std::unique_ptr<TKyZReadOnlyQuery> FResultado;
};

TFRelCadBeneficios* ExibirRelCadBeneficios();
