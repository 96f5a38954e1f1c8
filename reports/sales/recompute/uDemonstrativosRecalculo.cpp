/*
 * Gathers six separate registrations behind one call, so the caller needs no statement's own
 * header; a further statement needs both its include and its call added here.
 */
#include "uDemonstrativosRecalculo.h"

#include "uRelDemoGratuidades.h"
#include "uRelPassePorViagem.h"
#include "uRelViagemEspecialCortesia.h"
#include "uDemoAproveitamentoPoltronasPromocionais.h"
#include "uDemoPasDiferencaTarifaPorLinha.h"
#include "uDemoVendaPasAberta.h"

void RegistrarDemonstrativosRecalculo()
{
    RegistrarRelDemoGratuidades();
    RegistrarRelPassePorViagem();
    RegistrarRelViagemEspecialCortesia();
    RegistrarDemoPasDiferencaTarifaPorLinha();
    RegistrarDemoAproveitamentoPoltronasPromocionais();
    RegistrarDemoVendaPasAberta();
}
