#pragma once

// The openers of the code tables, the printed-form registries, the document types, the vehicle
// types and the vehicles, by name (the main menu's items and the searches' register buttons).
void RegistrarTabelasVeiculos();
