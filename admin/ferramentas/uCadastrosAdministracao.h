#pragma once

// Registers the openers of the user registry, the users' sections and section groups, the
// parameter screens, the administration tools and the permission queries, and the HTML view the
// main menu's version history asks for.
void RegistrarCadastrosAdministracao();
