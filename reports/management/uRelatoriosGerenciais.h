#pragma once

// The ticket, regulatory and management reports' openers, registered once at the program's start.
void RegistrarRelatoriosGerenciais();
