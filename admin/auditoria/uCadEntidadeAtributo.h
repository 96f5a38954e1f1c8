#pragma once

// The descriptions of the audited tables and of their columns, which the audit browser with
// descriptions shows beside the raw names. One entity at a time, picked among the tables the audit
// table holds rows of; saving an entity creates the rows of its columns, whose descriptions the
// user then fills in the grid.

#include "uBaseAssDBMap.h"

class TKyDBComboEdit;
class TKyDBGrid;

class TFCadEntidadeAtributo : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadEntidadeAtributo(QWidget* AOwner = nullptr);

    TKyZDataSet* dsAtributo = nullptr;
    TKyDataSource* dtsAtributo = nullptr;
    TKyDBComboEdit* edtEntidade = nullptr;
    TKyDBGrid* grdAtributo = nullptr;

    void Preparar() override;
    void edtEntidadeButtonClick();
    // The attribute grid of the current entity, by its name.
    void AtualizarAtributos();
    void dtsMestreStateChange() override;

protected:
    void FormCreate() override;

private:
    void entidadeSetText(Field& Sender, const QString& Text);
    void habilitarEntidade();
};

TFCadEntidadeAtributo* ExibirCadEntidadeAtributo();
