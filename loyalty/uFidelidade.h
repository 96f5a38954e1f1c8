#pragma once

// What the loyalty subsystem gives the others: the openers of the loyalty rules registry, the
// digital wallet, the two reports and the digital-agency and marketing statements. The program's entry calls it once,
// with every other subsystem's.

void RegistrarFidelidade();
