#pragma once

// "Produtos": the stock products (printed forms and numbered pouches) with their company, package
// and flags; for a printed form its model, series, type and valid number range, and the
// continuous-form layouts that print its number ranges. The registry opens empty; "Localizar"
// finds any product. "Relatório de produtos" of the master's menu opens the products report.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFCadProduto : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadProduto(QWidget* AOwner = nullptr);

    WizardPage* pagImpresso = nullptr;
    WizardPage* pagFormularios = nullptr;
    TKyZDataSet* dsImpresso = nullptr;
    TKyDataSource* dtsImpresso = nullptr;
    TKyZDataSet* dsFormulario = nullptr;
    TKyDataSource* dtsFormulario = nullptr;
    TKyDBGrid* grdFormulario = nullptr;

    void Preparar() override;
    // The printed form's pages only for a current product of Tipo "Impresso".
    void HabilitarPaginas() override;
    void navMestreLocalizarClick();
    void edtEmpresa_CodigoButtonClick();
    void edtResponsavel_IdButtonClick();
    void edtEmbalagem_IdButtonClick();
    void edtModelo_CodigoButtonClick();
    void edtSerie_CodigoButtonClick();
    void grdFormularioEditButtonClick();

    // The checks before a printed form's row and a layout range are written: the range, then
    // (under the product's or the model's lock, in the post's transaction) the duplicates.
    void dsImpressoBeforePost();
    void dsImpressoBeforeUpdate();
    void dsFormularioBeforePost();
    void dsFormularioBeforeUpdate();

protected:
    void FormCreate() override;

private:
    int produtoAtual() const;

    TKyEventos FEventos;
};

TFCadProduto* ExibirCadProduto();
