#include "uHorarios.h"

#include "uAbridores.h"
#include "uCadHorario.h"
#include "uCadProgVendaPorDataViagem.h"
#include "uRegrasPorData.h"
#include "uCadHorarioVerao.h"
#include "uConsHorarioDlg.h"

void RegistrarHorarios()
{
    RegistrarAbridor(QStringLiteral("ExibirCadHorario"), [] { ExibirCadHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirRegrasPorData"), [] { ExibirRegrasPorData(); });
    // Reached by name only: no menu item is bound to it.
    RegistrarAbridor(QStringLiteral("ExibirProgVendaPorDataViagem"), [] { ExibirProgVendaPorDataViagem(); });
    RegistrarAbridor(QStringLiteral("ExibirCadHorarioVerao"), [] { ExibirCadHorarioVerao(); });
    RegistrarAbridor(QStringLiteral("AbrirConsHorarioRodoviario"), [] { AbrirConsHorarioRodoviario(); });
    RegistrarAbridor(QStringLiteral("AbrirConsHorarioEncomenda"), [] { AbrirConsHorarioEncomenda(); });
}
