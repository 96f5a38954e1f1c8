#pragma once

// The choice of poles of one commercial cell (CEEM): the cell's poles listed with a check box
// each, all checked at first, and the ids of the checked ones handed back as "3,7,9". Reports
// limit themselves to the sections of those poles.

#include "uBaseDlg.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;

class TFPoloSeccionamentoDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFPoloSeccionamentoDlg(QWidget* AOwner = nullptr);

    TKywwDBNavigator* navPrincipal = nullptr;
    TKywwNavButton* navMarcarTodos = nullptr;
    TKywwNavButton* navDesmarcarTodos = nullptr;
    TKyDBGrid* grdPrincipal = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDataSource* dtsDados = nullptr;

    // The cell whose poles are listed, and the result: the checked poles' ids joined by ",".
    int FCEEM_Id = 0;
    QString FListaPolo_Id;

    // The poles of FCEEM_Id into cdsDados (emptied first), every one checked, the first current.
    void CarregarPolos();

    void FormCreate() override;
    virtual void navMarcarTodosClick();
    virtual void navDesmarcarTodosClick();
    // "Nenhum registro encontrado." without poles (the dialog stays); else the list is built from
    // the checked poles and the dialog closes with OK.
    virtual void AssistenteFinishButtonClick();

private:
    void marcarTodos(bool selecao);
};

// Lists the poles of the cell and, when the user finishes with OK, writes the checked poles' ids
// to ListaPolo_Id (left as it was otherwise). The dialog is freed in every case.
void ExecutarPoloSeccionamentoDlg(int CEEM_Id, QString& ListaPolo_Id);
