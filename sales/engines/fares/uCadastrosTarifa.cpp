#include "uCadastrosTarifa.h"

#include "uAbridores.h"

void RegistrarCadastrosTarifa()
{
}
