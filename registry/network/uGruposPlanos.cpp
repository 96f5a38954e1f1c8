/*
 * Fills the by-name table of window openers for this group of forms. The loop's lambdas hold each
 * table row by reference, so those rows must stay alive and in place while openers can run.
 */
#include "uGruposPlanos.h"

#include "uAbridores.h"
#include "uCadFeriado.h"
#include "uCadPlanoPagto.h"
#include "uCadRegistroSimples.h"
#include "uGrupoLinha.h"
#include "uGrupoVeiculo.h"

void RegistrarGruposPlanos()
{
    RegistrarAbridor(QStringLiteral("ExibirGrupoLinha"), [] { ExibirGrupoLinha(); });
    RegistrarAbridor(QStringLiteral("ExibirGrupoVeiculo"), [] { ExibirGrupoVeiculo(); });
    for (const TRegistroSimples& r : RegistrosSimples())
        RegistrarAbridor(QString::fromLatin1(r.Abridor), [&r] { r.Exibir(); });
    RegistrarAbridor(QStringLiteral("ExibirCadPlanoPagto"), [] { ExibirCadPlanoPagto(); });
    RegistrarAbridor(QStringLiteral("ExibirCadFeriado"), [] { ExibirCadFeriado(); });
}
