#pragma once

// What the trips subsystem gives the lower ones: the trip services the schedule screens call (the
// find dialogs, trip generation, the schedule restriction wizard and the trip console), and the
// openers of the trip registry and the schedule dates. The program's entry calls it once, with
// every other subsystem's; so do the tests that use those services.
void RegistrarViagens();
// Takes back every service RegistrarViagens registered, for tests that then want the schedule
// screens alone.
void RemoverServicosViagens();
