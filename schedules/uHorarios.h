#pragma once

// What the schedules subsystem gives the lower ones: the openers of its screens by name. The
// program's entry calls it once, with every other subsystem's.
void RegistrarHorarios();
