#pragma once

// The fare registries of this subsystem, offered to the main menu and the searches by their
// openers' names.

void RegistrarCadastrosTarifa();
