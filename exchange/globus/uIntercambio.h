#pragma once

// What the outside-system files give the others: the openers of their screens. The program's
// entry calls it once, with every other subsystem's.

void RegistrarIntercambio();
