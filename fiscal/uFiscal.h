#pragma once

// What the electronic fiscal documents subsystem gives the others: the openers of its registries
// and the ALP attendance in BP-e contingency of the main menu. The program's entry calls it once,
// with every other subsystem's.

void RegistrarFiscal();
