#pragma once

// The operational statements' openers, registered once at the program's start.
void RegistrarDemonstrativosOperacionais();
