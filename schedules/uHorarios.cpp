#include "uHorarios.h"

#include "uAbridores.h"
#include "uCadHorario.h"
#include "uCadProgVendaPorDataViagem.h"
#include "uRegrasPorData.h"
#include "uCadHorarioVerao.h"
#include "uConsHorarioDlg.h"
#include "uConsConexaoDlg.h"

void RegistrarHorarios()
{
    RegistrarAbridor(QStringLiteral("ExibirCadHorario"), [] { ExibirCadHorario(); });
    RegistrarAbridor(QStringLiteral("ExibirRegrasPorData"), [] { ExibirRegrasPorData(); });
    // Reached by name only: no menu item is bound to it.
    RegistrarAbridor(QStringLiteral("ExibirProgVendaPorDataViagem"), [] { ExibirProgVendaPorDataViagem(); });
    RegistrarAbridor(QStringLiteral("ExibirCadHorarioVerao"), [] { ExibirCadHorarioVerao(); });
    RegistrarAbridor(QStringLiteral("AbrirConsHorarioRodoviario"), [] { AbrirConsHorarioRodoviario(); });
    RegistrarAbridor(QStringLiteral("AbrirConsHorarioEncomenda"), [] { AbrirConsHorarioEncomenda(); });
    // The connection console: opened from the connection registry, no menu item of its own.
    RegistrarAbridor(QStringLiteral("ExibirConsConexao"), [] { ExibirConsConexao(); });
}
