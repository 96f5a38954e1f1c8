#pragma once

// The search of the SQL editor over its plain text: where a search starts from the editor's
// selection, so that repeating it moves on past the selected match, and the match it finds.

#include <QString>

// The 1-based position a search starts at: the selection's start (the caret when nothing is
// selected) plus the selection's length, plus 1 more when fewer than 2 characters are selected.
int RsInicioBusca(int inicioSelecao, int tamanhoSelecao);

// The 0-based start of the first occurrence of `busca` in `texto`, compared upper-cased, at or
// after the 1-based position `inicio`; -1 when there is none (also for a start past the end).
int RsLocalizarTexto(const QString& texto, const QString& busca, int inicio);
