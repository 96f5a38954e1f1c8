#pragma once

// "Configurações de emissão do BP-e": which issuer emits a company's BP-e, by state and by agency
// section, each list on a tab of its own with its navigator. An agency rule for a section that is
// an exception of the issuer is refused.

#include "uBase.h"

class QTabWidget;
class TKyDataSource;
class TKyDBGrid;
class TKyZDataSet;

class TFConfigEmissaoBPe : public TFBase {
    Q_OBJECT
public:
    explicit TFConfigEmissaoBPe(QWidget* AOwner = nullptr);

    void FormCreate() override;
    void Preparar() override;
    void grdUFEditButtonClick();
    void grdSeccionamentoEditButtonClick();

    TKyZDataSet* dsUF = nullptr;
    TKyDataSource* dtsUF = nullptr;
    TKyZDataSet* dsSeccionamento = nullptr;
    TKyDataSource* dtsSeccionamento = nullptr;
    QTabWidget* pgcRegras = nullptr;
    TKyDBGrid* grdUF = nullptr;
    TKyDBGrid* grdSeccionamento = nullptr;
};

TFConfigEmissaoBPe* ExibirConfigEmissaoBPe();
