#include "uRelatoriosGerenciais.h"

#include "uAbridores.h"

void RegistrarRelatoriosGerenciais() {}
