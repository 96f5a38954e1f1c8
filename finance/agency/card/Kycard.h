#pragma once

// The card product's registries without their screens: a due-date configuration confirmed and
// reopened on its Confirmado flag alone, and a manual entry confirmed into one card transaction of
// the agency's card link. Each write runs in one transaction with its checks under the row's lock,
// so that a second workstation or a failure never leaves a second transaction or half a write.

#include <QString>

class SqlConnection;

extern const QString SMsgKycardNenhumRegistro; // "Nenhum registro encontrado."
extern const QString SMsgKycardConfirmado;     // "Este registro já foi confirmado."
extern const QString SMsgKycardNaoConfirmado;  // "Este registro não foi confirmado."
extern const QString SMsgKycardSemValor;       // "Nenhum valor foi informado!"
extern const QString SMsgKycardSemLink;        // "Seccionamento Kycard não identificado para a agência informada."
extern const QString SPerguntaConfirmarVencimento;
extern const QString SPerguntaConfirmarLancamento;

// The row's Confirmado as stored now ("Nenhum registro encontrado." without the row); the table is
// one of the two registries'.
int ConfirmadoKycard(SqlConnection& Conexao, const char* Tabela, int Id);
// "Este registro já foi confirmado." when the row is confirmed.
void VerificarPendenteKycard(SqlConnection& Conexao, const char* Tabela, int Id);

// The configuration confirmed (its flag audited) when still pending.
void ConfirmarKycardVencimento(SqlConnection& Conexao, int Id);
// The configuration back to pending: refused when pending, the flag written without audit; a
// failure rolls back and is raised.
void VoltarPendenteKycardVencimento(SqlConnection& Conexao, int Id);

// The id of the agency's card link (the first, active or not), 0 without one.
int LinkKycard(SqlConnection& Conexao, int Seccionamento_Id);
// "Seccionamento Kycard não identificado para a agência informada." for an agency without a link.
void VerificarCartaoAgencia(SqlConnection& Conexao, int Seccionamento_Id);
// The confirmation's checks on the stored entry in their order (none, value, flag, link); the
// link's id. With Bloquear the entry's row is locked, in the caller's transaction.
int ValidarConfirmacaoLancamento(SqlConnection& Conexao, int Id, bool Bloquear = false);
// The entry's card transaction ("Venda" for "Entrada", "Devolução" for "Saída", its value and the
// note "Inclusão manual ID <id> - <note>") and its flag set, both or neither; the transaction's id.
int ConfirmarLancamentoManual(SqlConnection& Conexao, int Id);
