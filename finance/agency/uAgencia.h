#pragma once

// What agency finance gives the others: the openers of its screens. The program's entry calls it
// once, with every other subsystem's.

void RegistrarAgencia();
