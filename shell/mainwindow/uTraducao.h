#pragma once

// The program shows the platform's own texts in Portuguese: the captions and buttons of the
// message boxes, Qt's standard buttons (QDialogButtonBox, QMessageBox) and the dataset field
// messages. InicializarTraducao puts them in force once per process; it runs from the
// QApplication constructor when this unit is linked in, and the program's start calls it too
// (before the first window), which is harmless.

#include "KyMessageBox.h"
#include "ResourceStrings.h"

#include <QDialogButtonBox>
#include <QString>

#include <vector>

void InicializarTraducao();

// Replaces one platform text: a dataset message, a text of the message boxes, or the text of one
// of Qt's standard buttons (in force for buttons created afterwards).
void SubstituirTextoRecurso(ResText id, const QString& texto);
void SubstituirTextoRecurso(MsgDlgText id, const QString& texto);
void SubstituirTextoRecurso(QDialogButtonBox::StandardButton botao, const QString& texto);

// Portuguese texts of the grid components (navigator hints, dialogs and messages) by setting name,
// e.g. "Navigator.ConfirmDeleteMessage"; the grid and navigator code reads them from here.
struct TTextoGrid {
    const char* propriedade;
    const char* texto;
};
const std::vector<TTextoGrid>& TextosGrid();
// The text of the setting; a null text when there is none.
QString TextoGrid(const QString& propriedade);
