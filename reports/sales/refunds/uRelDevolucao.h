#pragma once

// "Relatório de devolução de passagens": the refunding agency, the refund type, the period and
// the state filters, then one row per refunded ticket with the amount paid back, the penalty and
// the net amount, and their total under the grid (RelDevolucao.h). Every call of the opener makes
// a new window.

#include "RelDevolucao.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGridComandos;
class TKyLabel;
class TKyRadioGroup;
class TKyZReadOnlyQuery;

class TFRelDevolucao : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelDevolucao(QWidget* AOwner = nullptr);
    ~TFRelDevolucao() override;

    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtTipo_Id = nullptr;
    TKyEdit* edtTipo_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyRadioGroup* rdgFiltroExtras = nullptr;
    TKyComboEdit* edtUFOrigem_Sigla = nullptr;
    TKyEdit* edtUFOrigem_Nome = nullptr;
    TKyComboEdit* edtUFDestino_Sigla = nullptr;
    TKyEdit* edtUFDestino_Nome = nullptr;
    WizardPage* pagDados = nullptr;
    TKyDBGrid* grdDados = nullptr;
    TKyLabel* lblTotalDevolucao = nullptr;
    TKyGridComandos* popDados = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> Q;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void rdgFiltroExtrasClick();
    TParametrosRelDevolucao Parametros() const;
    void Carregar();

private:
    TKyDataSource* dtsDados = nullptr;
};

TFRelDevolucao* ExibirRelDevolucao();
void RegistrarRelDevolucao();
