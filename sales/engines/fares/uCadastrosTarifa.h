#pragma once

// The openers of the fare registries of this subsystem, by name: the program's entry calls it
// once, after the sale engines' services.
void RegistrarCadastrosTarifa();
