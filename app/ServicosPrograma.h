#pragma once

// What each subsystem gives the lower ones (openers, services, engines), registered once at the
// program's start, before any screen asks for them; the screen tests of the whole program
// register the same.
void RegistrarServicosPrograma();
