#pragma once

// "Adicionais da tarifa": the fare add-ons of one voucher line, read-only.

#include "uBaseDlg.h"

#include <memory>

class TKyDataSource;
class TKyDBGrid;
class TKyZReadOnlyQuery;

class TFAlpAgenciaAdicionalTarifa : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFAlpAgenciaAdicionalTarifa(QWidget* AOwner = nullptr);
    ~TFAlpAgenciaAdicionalTarifa() override;

    TKyDataSource* dtsAdicional = nullptr;
    TKyDBGrid* grdAdicional = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> qryAdicional;

    // The add-on rows of the line into the grid.
    void Carregar(int AlpPassagem_Id);
};

int ExibirAlpAgenciaAdicionalTarifa(int AlpPassagem_Id);
