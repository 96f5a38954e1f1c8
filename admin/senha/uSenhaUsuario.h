#pragma once

// The password operations of the logged-in user's dialogs, on the data module's write connection
// and with the stored-password settings of the user-control component.

#include "KySenhas.h"
#include "KyUserControl.h"

// The logged-in user: the component's, or the session's when there is no component.
TUserDef UsuarioAtual();
// The installation's stored-password settings (the component's; none without it).
TConfigSenhas ConfigSenhas();
// True when Senha is the stored password of the user.
bool ConferirSenhaUsuario(int IdUser, const QString& Senha);
// True when Senha is the password before the current one (the second newest history row).
bool SenhaAnteriorRepetida(int IdUser, const QString& Senha);
// Stores the user's new password, appends its history row and queues the user's terminal-server
// account, in one transaction (any error undoes all three).
void GravarNovaSenhaUsuario(const TUserDef& Usuario, const QString& Senha);
