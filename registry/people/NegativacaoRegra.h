#pragma once

// The negative listing's rules, without widgets. A client is negative when the newest of the
// client's confirmed listings (by date, then time) has no cancellation: a listing never confirmed
// does not count, and a cancelled newest listing clears the client even when an older confirmed
// one was never cancelled. The sales screens of the higher subsystems refuse a negative client
// through PessoaNegativada; statements that need the rule call the database function
// Func_NegativacaoVigente, which this service reads as well, so every screen reads one rule.

#include <QString>

class DataSet;
class SqlConnection;

// The listing that makes the person negative, 0 when the person is not.
int NegativacaoVigente(SqlConnection& Conexao, int Pessoa_Id);
bool PessoaNegativada(SqlConnection& Conexao, int Pessoa_Id);

// Refuses a new confirmation while the person is negative: "Ja existe uma negativação para este
// cliente.\rVerifique a negativação, Id <id>.". The person's row is read under a lock first, so
// that inside a transaction two confirmations of one client are decided one after the other.
void VerificarNegativacaoExistente(SqlConnection& Conexao, int Pessoa_Id);

// Confirmed listings are frozen: refuses changing or deleting a listing whose stored row (read
// under a lock, not the copy on screen) is confirmed.
enum class TOperacaoNegativacao { Alterar, Excluir };
void VerificarNegativacaoAberta(SqlConnection& Conexao, int Negativacao_Id, TOperacaoNegativacao Operacao);

// The listing's cancellation row, 0 when it has none.
int NegativacaoCancelamento(SqlConnection& Conexao, int Negativacao_Id);
// Before a cancellation is written: the listing's row locked, and a cancellation another
// workstation saved meanwhile refused with "Esta Negativação já foi cancelada.".
void VerificarCancelamentoNovo(SqlConnection& Conexao, int Negativacao_Id);

// The client field of the negative listing and of the anti-fraud list (fields Pessoa_Id,
// Pessoa_Nome and CPF_CNPJ of the current record): a typed id is looked up among clients only,
// "Pessoa não cadastrada ou indisponível: %d" when there is none; an empty text clears the three.
void ClienteListaSetText(DataSet& DS, const QString& Texto);
