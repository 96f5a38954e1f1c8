#pragma once

// Window placement shared by the statement and wizard windows that open sized to the desktop.

#include <QSize>

class QWidget;

// Sizes Janela to the primary screen's work area, at most Maximo, and centres it there; without a
// screen it takes Maximo and stays where it is.
void CentrarNaAreaDeTrabalho(QWidget* Janela, QSize Maximo = QSize(1120, 600));
