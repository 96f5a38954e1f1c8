#pragma once

// The profiles a user may delegate: the user found on the first page, the profiles on the second.

#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFCadPerfilDelegavel : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadPerfilDelegavel(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagPerfis = nullptr;
    TKyZDataSet* dsPerfis = nullptr;
    TKyDataSource* dtsPerfis = nullptr;
    TKyDBGrid* grdPerfis = nullptr;

    void navMestreLocalizarClick();
    void grdPerfisEditButtonClick();

protected:
    void FormCreate() override;
};

TFCadPerfilDelegavel* ExibirCadPerfilDelegavel();
