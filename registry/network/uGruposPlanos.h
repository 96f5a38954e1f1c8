#pragma once

// The openers of the line and vehicle groups, the special-trip reasons, the card-terminal (TEF)
// tables, the payment plans and the holidays, by name (the main menu's items and the searches'
// register buttons).
void RegistrarGruposPlanos();
