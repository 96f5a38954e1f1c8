#pragma once

// What the parameter pages of the ticket queries share: the search buttons and look-ups of their
// company, agency, line, employee and ticket-type codes, the refusal of a code that found nothing,
// the typed dates and times, and a main-menu item's state read as a right.

#include "DateTime.h"

#include <QString>

#include <optional>

class TKyComboBox;
class TKyComboEdit;
class TKyEdit;

namespace parametrosGestao {

// A typed code shows its description (empty when unknown or blank) and the button searches:
// the company's usual name; an agency-type section's name (within the user's sectors when asked); a
// line's origin and destination; an employee's usual name by the employee code.
void LigarEmpresa(TKyComboEdit* Codigo, TKyEdit* Nome);
void LigarAgencia(TKyComboEdit* Codigo, TKyEdit* Nome, bool RestringirSetor);
void LigarLinha(TKyComboEdit* Codigo, TKyEdit* Descricao);
void LigarFuncionario(TKyComboEdit* Codigo, TKyEdit* Nome);

// Mensagem with the code (a "%s"), on the code's editor, when a code is typed and its description
// is empty.
void ExigirCadastrado(TKyComboEdit* Codigo, const TKyEdit* Descricao, const QString& Mensagem);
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
