#pragma once

// The implementations this subsystem gives the lower ones: the fare engine, the discount search
// and the seat verifier as the sale engines the data module calls. The program's entry calls it
// once, with every other subsystem's; so do the tests that use the data module's fare and seat
// services.
void RegistrarServicosMotoresVenda();
