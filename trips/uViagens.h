#pragma once

// What the trips subsystem gives the lower ones: the trip services the schedule screens call
// (the find dialogs, the trip generation and the schedule restriction wizard), and the opener of the trip registry. The program's entry calls it once,
// with every other subsystem's; so do the tests that use those services.
void RegistrarViagens();
