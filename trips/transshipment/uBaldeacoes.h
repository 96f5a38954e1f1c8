#pragma once

// The openers of the transshipment reasons, groups and query and of the in-transit statistics and
// reports, registered by name for the main menu (the statistics has no item of its own).
void RegistrarBaldeacoes();
void RemoverBaldeacoes();
