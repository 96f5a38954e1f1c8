#include "uDemonstrativosRecalculo.h"

#include "uRelDemoGratuidades.h"
#include "uRelPassePorViagem.h"
#include "uRelViagemEspecialCortesia.h"

void RegistrarDemonstrativosRecalculo()
{
    RegistrarRelDemoGratuidades();
    RegistrarRelPassePorViagem();
    RegistrarRelViagemEspecialCortesia();
}
