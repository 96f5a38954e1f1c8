/*
 * Ties text names to the functions that open the fare screens, so that a screen can be started
 * from its name alone. A single call registers them all: first the fixed names, each the same as
 * the function it runs, then one name per entry of DefsRelTarifa(), built from the entry's Nome
 * and opening the dialog with its Tipo.
 */
#include "uCadastrosTarifa.h"

#include "uAbridores.h"
#include "uCadClasseTarifaria.h"
#include "uCadPoderConcedente.h"
#include "uCadSistemaIntegrado.h"
#include "uCadTarifaManual.h"
#include "uCadTipoAdicionalTarifa.h"
#include "uCadVigenciaTarifa.h"
#include "uCadVizoPoltrona.h"
#include "uConsRecursoLinha.h"
#include "uRelClasseTarifaria.h"
#include "uConsTabelaTarifa.h"
#include "uRelTarifa.h"
#include "uRelTarifaDlg.h"
#include "uRelTarifaGrade.h"

// The names are matched as text, so renaming a function here without its string leaves the old
// name in force. In the final loop the lambda copies def.Tipo, so what is registered does not
// depend on the loop's reference.
void RegistrarCadastrosTarifa()
{
    RegistrarAbridor(QStringLiteral("ExibirCadVizoPoltrona"), [] { ExibirCadVizoPoltrona(); });
    RegistrarAbridor(QStringLiteral("ExibirCadPoderConcedente"), [] { ExibirCadPoderConcedente(); });
    RegistrarAbridor(QStringLiteral("ExibirCadTipoAdicionalTarifa"), [] { ExibirCadTipoAdicionalTarifa(); });
    RegistrarAbridor(QStringLiteral("ExibirCadVigenciaTarifa"), [] { ExibirCadVigenciaTarifa(); });
    RegistrarAbridor(QStringLiteral("ExibirCadClasseTarifaria"), [] { ExibirCadClasseTarifaria(); });
    RegistrarAbridor(QStringLiteral("ExibirConsRecursoLinha"), [] { ExibirConsRecursoLinha(); });
    RegistrarAbridor(QStringLiteral("ExibirRelClasseTarifaria"), [] { ExibirRelClasseTarifaria(); });
    RegistrarAbridor(QStringLiteral("ExibirCadSistemaIntegrado"), [] { ExibirCadSistemaIntegrado(); });
    RegistrarAbridor(QStringLiteral("ExibirRelTarifa"), [] { ExibirRelTarifa(); });
    RegistrarAbridor(QStringLiteral("ExibirRelTarifaGrade"), [] { ExibirRelTarifaGrade(); });
    RegistrarAbridor(QStringLiteral("ExibirConsTabelaTarifa"), [] { ExibirConsTabelaTarifa(); });
    RegistrarAbridor(QStringLiteral("ExibirCadTarifaManual"), [] { ExibirCadTarifaManual(); });
    // One opener per report type, named with its type as the menu table names such openers.
    for (const TDefRelTarifa& def : DefsRelTarifa())
        RegistrarAbridor(QStringLiteral("AbrirRelTarifaDlg(%1)").arg(QLatin1String(def.Nome)),
                         [tipo = def.Tipo] { AbrirRelTarifaDlg(tipo); });
}
