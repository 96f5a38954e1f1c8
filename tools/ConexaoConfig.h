#pragma once

// The set-up programs connect to the main server that the program's settings file names.

#include "SqlConnection.h"
#include "uConfigLocal.h"

#include <QString>

inline void ConectarPelaConfiguracao(SqlConnection& Conexao, const QString& Arquivo)
{
    TConfigLocal settings(nullptr, Arquivo);
    Conexao.setParams(settings.Conexao(TServidor::Principal).Aplicar(SqlConnectionParams{}));
    Conexao.Connect();
}
