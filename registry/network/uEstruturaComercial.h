#pragma once

// The openers of the commercial structure's registries (CEEM cells, poles and sales goals), by
// name: the main menu's items and the goals' search register button.
void RegistrarEstruturaComercial();
