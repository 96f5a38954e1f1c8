#pragma once

// Registers the fare engine, the discount search and the seat verifier as the sale engines the
// data module calls (the program's entry, and the tests that use the data module's fare and seat
// services, call it once).
void RegistrarMotoresVendaTS();
