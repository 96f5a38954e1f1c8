#pragma once

// The rules of a person's employee and partner rows that need no screen: the employee's code in
// the legacy sales-terminal system, which shares one code space with the partner-site users'
// "P" codes, the reason a blocked partner must give, and the situation a new partner starts in.

#include <QString>

class SqlConnection;

// The ZVD code as it is stored: trimmed and left-filled with zeros to six characters; empty
// when nothing but blanks was typed.
QString CodigoZVDArmazenado(const QString& Texto);

// Refuses, in this order, a ZVD code that a partner-site user has as its code (read under a lock
// in the caller's transaction, so a user saved meanwhile is seen) and one beginning with the
// capital letter "P", which the partner users' codes use. An empty code passes.
void VerificarCodigoZVD(SqlConnection& Conexao, const QString& CodigoZVD);

// A blocked partner without the reason of the block is refused.
void VerificarBloqueioParceiro(bool Bloqueado, const QString& Situacao);

// Appends the "Normal" situation of a new partner's person, stamped with the server's date and
// time and the user, in the caller's transaction.
void RegistrarSituacaoNovoParceiro(SqlConnection& Conexao, int Pessoa_Id, int Usuario_Id);
