#pragma once

// Countries with the regions of each one, and the plain country grid the country search opens
// to register a new one.

#include "uBaseAssDBGrid.h"
#include "uBaseAssDBMap.h"

class TFPais : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFPais(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagRegioes = nullptr;
    TKyZDataSet* dsRegioes = nullptr;
    TKyDataSource* dtsRegioes = nullptr;
    TKyDBGrid* grdMestre = nullptr;
    TKyDBGrid* grdRegioes = nullptr;

protected:
    void FormCreate() override;

private:
    void grdRegioesEditButtonClick();
};

class TFCadPais : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadPais(QWidget* AOwner = nullptr);

    void Preparar() override;

protected:
    void FormCreate() override;
};

TFPais* ExibirPais();
TFCadPais* ExibirCadPais();

// The openers of the country and state screens, by name.
void RegistrarPaisesEstados();
