#pragma once

// The poles of the CEEM cells with their sections: a section belongs to at most one pole, checked
// on every save of a section row (the row itself left out); "Por UF" adds a state's sections all
// together or none, "Limpar" empties the pole.

#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFCadPoloSeccionamento : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadPoloSeccionamento(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagItem = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyDBGrid* grdMestre = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKywwNavButton* navItemUF = nullptr;
    TKywwNavButton* navItemLimpar = nullptr;

    // The sections of the state (UF.Id) that the current pole lacks, behind the wait window with
    // its Cancel; all of them or, on an error or a cancel, none.
    void AdicionarSeccionamentos(int UF_Id);

    void navItemUFClick();
    void navItemLimparClick();
    void grdMestreEditButtonClick();
    void grdItemEditButtonClick();

protected:
    void FormCreate() override;
};

TFCadPoloSeccionamento* ExibirCadPoloSeccionamento();
