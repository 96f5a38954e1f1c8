#pragma once

// Section groups: a named set of sections that reports, rules and the users' section restriction
// take as one. A state's sections are added all at once ("Por UF"), or not at all.

#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFGrupoSeccionamento : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFGrupoSeccionamento(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagSeccionamentos = nullptr;
    TKyZDataSet* dsItens = nullptr;
    TKyDataSource* dtsItens = nullptr;
    TKyDBGrid* grdItens = nullptr;
    TKywwDBNavigator* navItens = nullptr;
    TKywwNavButton* navItensPorUF = nullptr;
    TKywwNavButton* navItensLimpar = nullptr;

    void navItensPorUFClick();
    void navItensLimparClick();
    void grdItensEditButtonClick();

protected:
    void FormCreate() override;
};

TFGrupoSeccionamento* ExibirGrupoSeccionamento();
