#pragma once

// The departure a voucher screen's schedule-and-seat dialog shows as current, with the stretch
// typed in it, as the lines' engines take it (LinhasAlp.h).

#include "LinhasAlp.h"

class TFConsHorarioDlg;

// The dialog has a departure row to read.
bool TemPartidaConsHorario(const TFConsHorarioDlg& Dialogo);
// The current departure row and the four codes of its edits.
linhasAlp::TPartidaLinha PartidaConsHorario(const TFConsHorarioDlg& Dialogo);
