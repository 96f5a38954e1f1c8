#pragma once

// The validity periods of one line of an integrated system, modal: a period is typed in the shared
// period dialog, a cancelled one stays in grey and is only shown; the periods of a line never
// share a day unless one is cancelled.

#include "uBaseAss.h"

class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZDataSet;

class TFSistemaIntegradoVigencia : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFSistemaIntegradoVigencia(QWidget* AOwner = nullptr);

    // The line of the system whose periods are shown (SistemaIntegradoLinha.Id).
    int SistemaIntegradoLinha_Id = 0;

    TKyZDataSet* dsMestre = nullptr;
    TKyDataSource* dtsMestre = nullptr;
    TKywwDBNavigator* navMestre = nullptr;
    TKywwNavButton* navMestreCancelar = nullptr;
    TKyDBGrid* grdMestre = nullptr;

    // Describes the periods and opens them for SistemaIntegradoLinha_Id.
    void Preparar() override;
    // The current period is cancelled.
    bool Cancelada() const;

    void navMestreCancelarClick();
    void grdMestreDblClick();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
};

// The periods of the system's line, modal.
void ExecutarSistemaIntegradoVigencia(int SistemaIntegradoLinha_Id);
