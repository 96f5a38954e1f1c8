#pragma once

// What the contracts, invoicing and receivables subsystem gives the others: the openers of its
// screens. The program's entry calls it once, with every other subsystem's.

void RegistrarContratos();
