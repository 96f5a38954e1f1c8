#pragma once

// The parcel registries and the tariff query, reached by their openers' names: the parcel menu
// shows their items once they are registered.

void RegistrarCadastrosEncomenda();
