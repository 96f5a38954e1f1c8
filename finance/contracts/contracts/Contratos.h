#pragma once

// The contract's rules, apart from its screens: its types and situations, its number within its
// type, its total, the default number of its titles, the pending check and the life-cycle
// transitions, and its billing schedule. Each transition runs in one transaction (the caller's
// when one is open) and reads the situation it checks under a lock on the contract's row, so that
// two workstations cannot both pass it; audited columns get their audit rows as a post writes them.

#include "Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class SqlConnection;

inline const QString SContratoPendente = QStringLiteral("Pendente");
inline const QString SContratoAprovado = QStringLiteral("Aprovado");
inline const QString SContratoFinalizado = QStringLiteral("Finalizado");
inline const QString SContratoCancelado = QStringLiteral("Cancelado");

inline const QString STipoPassagemRequisitada = QStringLiteral("Passagem Requisitada");
inline const QString STipoTerceiros = QStringLiteral("Terceiros");
inline const QString STipoVendasParceiros = QStringLiteral("Vendas Parceiros");
inline const QString STipoViagemEspecial = QStringLiteral("Viagem Especial");
inline const QString STipoVendaVeiculo = QStringLiteral("Venda de Veiculo");
inline const QString STipoClienteDesconto = QStringLiteral("Cliente com desconto");
// In the order of the column's enumeration (the schema's), whose 1-based position starts the
// titles' default number.
const QStringList& TiposContrato();

// SubTotal plus the surcharge less the discount (percentages), each kept at 4 decimals, the total
// rounded to 2 decimals with halves away from zero; 0 when SubTotal is not above 0.
Currency CalcularTotalContrato(Currency SubTotal, Currency Acrescimo, Currency Desconto);

// The position of the contract's type, a point and its number ("2.15"); empty for no contract.
QString NumeroPadraoContrato(SqlConnection& Conexao, int Contrato_Id);

// Numbers the stored contract within its type: the highest number of the type plus one, 0 for the
// first, taken under the type's numbering lock in the caller's transaction (or one of its own)
// and written into the contract. Returns the number.
std::int64_t NumerarContrato(SqlConnection& Conexao, int Contrato_Id, const QString& Tipo);

// The stored situation (empty for no contract); with Bloquear, the row is locked until the open
// transaction ends.
QString SituacaoContrato(SqlConnection& Conexao, int Contrato_Id, bool Bloquear = false);

// The pending check: "Cancelado", "Finalizado" and "Aprovado" (letter case ignored) raise their
// messages; "Pendente" passes.
void VerificarSituacaoPendente(const QString& Situacao);

enum class TComandoContrato { Cancelar, Finalizar, VoltarPendente, ExportarTitulos };
// The check before a command on the stored situation: "Cancelado" and "Pendente" raise for all,
// "Finalizado" for all but finishing (the titles are exported only from an approved contract). Returns whether the
// command goes on with that situation (back to pending only from "Aprovado"; finishing from "Aprovado" or,
// reactivating, "Finalizado").
bool VerificarComandoContrato(TComandoContrato Comando, const QString& Situacao);
// A contract with requisitions is finished, never cancelled.
void VerificarRequisicoesContrato(SqlConnection& Conexao, int Contrato_Id);

// "Pendente" → "Aprovado", with the server's moment and the approving user.
void AprovarContrato(SqlConnection& Conexao, int Contrato_Id, int Usuario_Id);
// "Aprovado" → "Cancelado" with the reason's note before the former notes.
void CancelarContrato(SqlConnection& Conexao, int Contrato_Id, const QString& Motivo);
// "Aprovado" → "Finalizado" with the reason's note before the former notes.
void FinalizarContrato(SqlConnection& Conexao, int Contrato_Id, const QString& Motivo);
// "Finalizado" → "Aprovado".
void ReativarContrato(SqlConnection& Conexao, int Contrato_Id);
// "Aprovado" → "Pendente" (approval moment and user kept); the ids of the contract's active titles
// as they stand in that transaction, for their withdrawal from the finance system afterwards.
QList<int> VoltarContratoPendente(SqlConnection& Conexao, int Contrato_Id);

// ---- The billing schedule.

inline const QString SOpcaoDataFixa = QStringLiteral("Data fixa");
inline const QString SOpcaoDiaMes = QStringLiteral("Dia x de cada mês");
inline const QString SOpcaoCadaXDias = QStringLiteral("A cada x dias");
inline const QString SMsgFaturamentoAusente =
    QStringLiteral("É necessário registrar os dados para faturamento do contrato antes de aprová-lo.");

// The stored contract's schedule is present for its option (compared exactly): billing dates,
// days of the month or days after a requisition above 0; and it names a payment plan and a
// document type.
bool FaturamentoRegistrado(SqlConnection& Conexao, int Contrato_Id);
// Removes the schedule data of the options the contract did not choose.
void LimparOutrasOpcoes(SqlConnection& Conexao, int Contrato_Id, const QString& Opcao);
