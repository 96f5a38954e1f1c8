#pragma once

// "Relatório de horários integrados": the schedules marked for the regulator's trip monitoring,
// written to a spreadsheet the user names.

#include "Monitriip.h"
#include "uBase.h"

#include <memory>

class TKyButton;
class TKyDataSource;
class TKyDBGrid;

class TFRelHorarios : public TFBase {
    Q_OBJECT
public:
    explicit TFRelHorarios(QWidget* AOwner = nullptr);

    TKyButton* btnGerar = nullptr;
    TKyDBGrid* grdHorarios = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QHorarios;

    void btnGerarClick();
    void FormShow() override;

private:
    TKyDataSource* dtsHorarios = nullptr;
};

TFRelHorarios* ExibirRelHorarios();
