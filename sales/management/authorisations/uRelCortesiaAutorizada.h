/*
 * Declares the report wizard, whose constructor fills the control pointers and whose page change
 * triggers CarregarDados. Parametros carries the choices of the first page to the query, and
 * FResultado holds what the second page shows.
 */
#pragma once

// The confirmed courtesy authorisations of a period that issued a ticket, with the ticket's value
// and their total; each row opens its authorisation.

#include "CortesiasAutorizacao.h"
#include "uBaseAssMap.h"

class TKyCheckBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyLabel;
class TKywwDBDateTimePicker;
class TKywwNavButton;

class TFRelCortesiaAutorizada : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelCortesiaAutorizada(QWidget* AOwner = nullptr);

    WizardPage* pagRelatorio = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtTipoCortesia_Id = nullptr;
    TKyEdit* edtTipoCortesia_Descricao = nullptr;
    TKyCheckBox* ckbFuncionario = nullptr;
    TKyCheckBox* ckbTerceiro = nullptr;
    TKyDataSource* dtsCortesia = nullptr;
    TKyDBGrid* grdCortesia = nullptr;
    TKyLabel* lblTotal = nullptr;
    TKywwNavButton* navCortesiaDetalhes = nullptr;
    // The reference stays bound to the member, but its rows are replaced by the next
    // CarregarDados.
    const TResultadoCortesias& Resultado() const { return FResultado; }

    TParametrosCortesias Parametros() const;
    void CarregarDados();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void navCortesiaDetalhesClick();

private:
    // Owns the rows that dtsCortesia only points to, so detach the source before replacing them.
    TResultadoCortesias FResultado;
};

TFRelCortesiaAutorizada* ExibirRelCortesiaAutorizada();
