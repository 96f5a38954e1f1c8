#pragma once

// The read-only viewer of a dataset (ConsultaDlg) or of the fields of its current record
// (ConsultaRegistroDlg), titled by the caller; the routines create it, run it modally and free it.

#include "uBaseDlg.h"

#include <QString>

class DataSet;
class QShowEvent;
class TKyDataSource;
class TKyDBGrid;

class TFConsultaDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFConsultaDlg(QWidget* AOwner = nullptr);

    TKyDBGrid* Grid = nullptr;
    TKyDataSource* DataSource = nullptr;

    // Finish can be pressed only when there are rows.
    void FormShow() override;
    // While the dialog runs modally over rows, a double click closes it with OK.
    void GridDblClick();

protected:
    // The columns are fitted once the grid has its size on the screen.
    void showEvent(QShowEvent* event) override;
};

// The dataset's rows under the title and subtitle (each shown only when not empty; without both
// the page header goes), in a window Width x Height captioned with the title.
void ConsultaDlg(DataSet* DataSet, int Width, int Height, const QString& Titulo, const QString& SubTitulo);
// The visible fields of the dataset's current record, one row each: "Campo" (the field's display
// name) and "Conteudo" (its display text).
void ConsultaRegistroDlg(DataSet* DataSet, int Width, int Height, const QString& Titulo, const QString& SubTitulo);
