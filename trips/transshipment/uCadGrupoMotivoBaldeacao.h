#pragma once

// "Grupos de motivos de baldeação": named groups of transshipment reasons (the transshipment
// report by direction selects its reasons by group). Every group is listed when the screen opens;
// the reasons of a group are picked on the second page with the search of active reasons.

#include "uBaseAssDBMap.h"

class TKyDBGrid;

class TFCadGrupoMotivoBaldeacao : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadGrupoMotivoBaldeacao(QWidget* AOwner = nullptr);

    void Preparar() override;
    void navMestreLocalizarClick();
    // The reason chosen in the search written into the current item (a first item of an empty
    // group is started); in browse state it replaces the current item's reason.
    void grdItemEditButtonClick();

    WizardPage* pagMotivos = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyDBGrid* grdItem = nullptr;

protected:
    void FormCreate() override;
};

TFCadGrupoMotivoBaldeacao* ExibirCadGrupoMotivoBaldeacao();
