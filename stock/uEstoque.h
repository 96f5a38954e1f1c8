#pragma once

// What the stock subsystem gives the others: the openers of its screens, the printed-form picker
// of the ticket sales and the entry's details. The program's entry calls it once, with every other
// subsystem's.

void RegistrarEstoque();
