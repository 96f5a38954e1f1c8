#pragma once

// What the line and vehicle groups share: a group is saved when its first page is left, and its
// members are kept on a page of their own under a navigator with "Limpar" (every member deleted at
// once, or none), in a grid whose code column runs the member's search; the members refresh as a
// whole.

#include "uBaseAssDBMap.h"
#include "uLayoutPagina.h"

#include <vector>

class TKyDBGrid;

class TFCadGrupo : public TFBaseAssDBMap {
    Q_OBJECT
public:
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    WizardPage* pagItem = nullptr;
    TKywwDBNavigator* navItem = nullptr;
    TKywwNavButton* navItemLimpar = nullptr;
    TKyDBGrid* grdItem = nullptr;

    // "Deseja excluir todos registros?": Yes deletes every member of the group in one transaction.
    void navItemLimparClick();
    // The ellipsis of the grid: the member's search, on the code column only.
    void grdItemEditButtonClick();
    // The member's search; a picked one is written into the current row.
    virtual void EscolherItem() = 0;

protected:
    // CampoGrupo: the member's column naming its group; CampoCodigo: the member's code field.
    TFCadGrupo(const char* CampoGrupo, const char* CampoCodigo, QWidget* AOwner);
    // The members' page, named Nome, with the rows of Antes above its navigator and grid.
    WizardPage* MontarPaginaItem(const char* Nome, const char* Titulo, const char* SubTitulo,
                                 std::vector<TKyLayoutRow> Antes = {});
    void FormCreate() override;

private:
    QString FCampoCodigo;
};
