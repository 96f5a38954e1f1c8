#include "uRelatoriosGerenciais.h"

#include "uAbridores.h"
#include "uRelPassagemIdoso.h"
#include "uRelPassagemMarcada.h"
#include "uRelRegulatorioPassagemMarcada.h"

void RegistrarRelatoriosGerenciais()
{
    RegistrarAbridor(QStringLiteral("ExibirRelPassagemMarcada"), [] { ExibirRelPassagemMarcada(); });
    RegistrarAbridor(QStringLiteral("ExibirRelRegulatorioPassagemMarcada"),
                     [] { ExibirRelRegulatorioPassagemMarcada(); });
    RegistrarAbridor(QStringLiteral("ExibirRelPassagemIdoso"), [] { ExibirRelPassagemIdoso(); });
}
