#pragma once

// What the parameter pages of the ticket queries share beside their codes' bindings (LigarCodigo):
// a required edit, the typed dates and times, and a main-menu item's state read as a right.

#include "DateTime.h"

#include <QString>

#include <optional>

class TKyComboBox;
class TKyEdit;

namespace parametrosGestao {

// "O campo '%s' não pode ficar em branco." with the edit's caption, on it, when it is empty.
void ExigirPreenchido(TKyEdit* Edit);

// A date edit's date (0: empty) and a time edit's time (none: empty).
TDateTime Data(const TKyEdit* Edit);
std::optional<TDateTime> Hora(const TKyEdit* Edit);
// Selects the item equal to the text (ignoring case); no item when none is.
void SelecionarItem(TKyComboBox* Combo, const QString& Texto);

// The main window's item of that name: shown, and shown and enabled (the user's right).
bool ItemPrincipalVisivel(const char* Nome);
bool ItemPrincipalPermitido(const char* Nome);

} // namespace parametrosGestao
