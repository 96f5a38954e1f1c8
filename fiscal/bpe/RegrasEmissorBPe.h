#pragma once

// What keeps the rules of the BP-e issuers consistent: a section that is an exception of an issuer
// (it may not emit for it) takes no agency rule of that issuer, and a section that has an agency
// rule of any issuer takes no exception. Each check locks the section's row first, in the caller's
// transaction (the post's), so that a rule and an exception written at once from two workstations
// cannot both pass.

#include "SqlConnection.h"

#include <QString>

// "Não é possível adicionar exceção!..." when an agency rule of any issuer names the section.
void VerificarExcecaoEmissorBPe(SqlConnection& Conexao, int Seccionamento_Id, const QString& Seccionamento_Codigo);
// "Não é possível adicionar uma regra de emissão para esta agência e empresa!..." when the issuer
// has the section among its exceptions.
void VerificarRegraAgenciaEmissorBPe(SqlConnection& Conexao, int Seccionamento_Id, int BPeEmpresa_Id);
