#pragma once

// "Empresa BP-e": the legal entities in whose name BP-e are emitted, with their registration,
// address and tax regime, and the sections that may not emit for each (a section that an agency
// rule names may not be one). The screen opens empty; "Localizar" finds a company.

#include "uBaseAssDBMap.h"

class TKyDBComboEdit;
class TKyDBGrid;

class TFCadEmpresaBPe : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadEmpresaBPe(QWidget* AOwner = nullptr);

    void Preparar() override;
    void navMestreLocalizarClick();
    // The locality search, filling the locality's name, state and country, and its postal code.
    void edtLocalidade_IdButtonClick();
    // The section search of the exceptions' code column.
    void grdExcecaoEditButtonClick();

    // The items of the tax regime, whose first character is the stored number.
    static const QStringList& ItensCRT();

    WizardPage* pagExcecao = nullptr;
    TKyZDataSet* dsExcecao = nullptr;
    TKyDataSource* dtsExcecao = nullptr;
    TKyDBGrid* grdExcecao = nullptr;
    TKyDBComboEdit* edtLocalidade_Id = nullptr;

protected:
    void FormCreate() override;

private:
    // The section of the exception row at hand; a section an agency rule names cancels the row
    // and is refused.
    void excecaoSeccionamento(int Id, const QString& Codigo, const QString& Nome);
};

TFCadEmpresaBPe* ExibirCadEmpresaBPe();
