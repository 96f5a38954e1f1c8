#pragma once

// One resource of a line (a boarding-to-alighting journey sold as an origin-to-destination one),
// edited on the current row of its caller's dataset: OK posts that row and refreshes it, Cancel
// cancels it. An existing resource keeps its line and sections; a new one from the line registry
// keeps its line.

#include "uBaseDlg.h"

class TKyDataSource;
class TKyDBComboEdit;
class TKyZDataSet;

class TFLinhaRecursoDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFLinhaRecursoDlg(QWidget* AOwner = nullptr);

    TKyDataSource* DataSource = nullptr;
    TKyZDataSet* DataSet() const;
    TKyDBComboEdit* edtLinha_Codigo = nullptr;
    TKyDBComboEdit* edtOrigem_Codigo = nullptr;
    TKyDBComboEdit* edtDestino_Codigo = nullptr;
    TKyDBComboEdit* edtEmbarque_Codigo = nullptr;
    TKyDBComboEdit* edtDesembarque_Codigo = nullptr;
    // The code edit of a role ("Origem", "Destino", "Embarque", "Desembarque").
    TKyDBComboEdit* CodigoDoPapel(const QString& Papel) const;

    void FormCloseQuery(bool& CanClose) override;
    // The line of the typed code (refused when none), or the section of a role's code (0 and no
    // name when none).
    void ValidarLinha();
    void ValidarSecao(const QString& Papel);
    void BuscarLinha();
    void BuscarSecao(const QString& Papel);
};

void ExecutarLinhaRecursoDlg(TKyZDataSet* DataSet);
