#pragma once

// The benefit registrations of a period without widgets: every situation row of a person that
// is a benefit kind (anything but "Normal"), with the user and the agency that recorded it.

#include "DateTime.h"
#include "KyZQuery.h"

#include <QString>

#include <memory>

class SqlConnection;

struct TParametrosCadBeneficios {
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    // Empty: every agency, state or cell.
    QString Agencia_Codigo{};
    QString UF_Sigla{};
    QString CEEM_Codigo{};
    // "Todos" or empty: every benefit kind.
    QString Tipo{};
};

// The period must be whole ("Parâmetros insuficientes para esta operação.") and in order
// ("Período inválido.").
void VerificarParametrosCadBeneficios(const TParametrosCadBeneficios& P);

// DataHoraCadastro, UsuarioNome_Cadastro, Agencia_Cadastro, CEEM, UF_Nome, Passageiro_Nome and
// Situacao, with their captions; one row per matching situation and per pole of the agency.
std::unique_ptr<TKyZReadOnlyQuery> AbrirCadBeneficios(SqlConnection& Conexao, const TParametrosCadBeneficios& P);
