#pragma once

// The requisition's rules, apart from its screens: the contract's remaining balance (one reading of
// its figures, from which the requisitions' balance and the itineraries' room are both taken), the
// confirmation against it and its reversal, the numbering of generated requisitions, the contract
// looked up by its typed number, and the tickets a requisition issued. Each write runs in one
// transaction (the caller's when one is open) with its checks reading current data under a lock.

#include "Currency.h"
#include "DateTime.h"
#include "KyZQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DataSet;
class SqlConnection;
class TKyClientDataSet;

inline const QString SRequisicaoNormal = QStringLiteral("Normal");
inline const QString SRequisicaoCancelada = QStringLiteral("Cancelada");
inline const QString STipoRequisicaoOutros = QStringLiteral("Outros");
inline const QString STipoRequisicaoPassagens = QStringLiteral("Passagens");

inline const QString SMsgNaoPermitidoAlterar = QStringLiteral("Não é permitido alterar.");
inline const QString SMsgNaoPermitidoExcluir = QStringLiteral("Não é permitido excluir.");
inline const QString SMsgNaoPermitidoIncluir = QStringLiteral("Não é permitido incluir");
inline const QString SMsgSaldoInsuficienteContrato = QStringLiteral("Saldo insuficiente para este contrato.");
inline const QString SMsgContratoNaoCadastrado = QStringLiteral("Contrato não cadastrado ou não disponível: %s");
inline const QString SMsgNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
// What a generation, a processing or a transfer that failed half-way says, all of it undone.
inline const QString SMsgProblemasCriacao = QStringLiteral("Problemas na criação dos registros. Tente novamente!");

// The figures of a contract's balance as they stand.
struct TSaldoContrato {
    bool Existe = false;
    // Contrato.TotalContrato.
    Currency TotalContrato;
    // Quantity × value of each itinerary, rounded to 2 decimals, summed; and whether it has any.
    Currency TotalItinerarios;
    bool TemItinerarios = false;
    // The confirmed, numbered and not refunded vouchers of the contract's requisitions.
    Currency TotalAlps;
    // The items of the contract's confirmed requisitions that have no voucher.
    Currency RequisicoesAvulsas;
    // The fares of the contract's requisitioned tickets on no itinerary, each rounded to 2 decimals.
    Currency PassagensAvulsas;

    // What the requisitions may still use: the itineraries' total (the contract's total when it has
    // none) less the vouchers and the loose requisitions.
    Currency Restante() const;
};

// Read in one statement; with Bloquear the rows read are share-locked until the open transaction
// ends, so that a write guarded by the figures cannot race another workstation's.
TSaldoContrato LerSaldoContrato(SqlConnection& Conexao, int Contrato_Id, bool Bloquear = false);
// The contract's remaining balance (the invoices read it too).
Currency SaldoRestanteContrato(SqlConnection& Conexao, int Contrato_Id);

// The requisition's items, quantity × unit value summed.
Currency TotalItensRequisicao(SqlConnection& Conexao, int Requisicao_Id);

// A generated requisition (its number filled) is frozen; raises "Não é permitido alterar.".
void VerificarRequisicaoAlteravel(SqlConnection& Conexao, int Requisicao_Id);

// Confirms against the contract's balance: at once when the contract's total is 0 or less, else
// when the balance less the requisition's items stays at 0 or more. Confirmed and checked are then
// set (with their audit rows); false, with nothing changed, when the balance falls short. The
// contract's row is locked first, so that two workstations confirm one after the other.
bool ConfirmarRequisicao(SqlConnection& Conexao, int Requisicao_Id);
// Clears confirmed and checked; refused with "Não é possivel estornar a requisição. \rExiste
// vinculo com fatura." when an approved invoice holds the requisition.
void EstornarRequisicao(SqlConnection& Conexao, int Requisicao_Id);

// The number of a generated requisition: the section's code followed by its sequence of six digits.
QString FormatarNumeroRequisicao(const QString& Secao_Codigo, std::int64_t Sequencia);
struct TRequisicaoGerada {
    int Id = 0;
    QString Numero;
};
// A new numbered requisition of the contract (today's date, "Normal", neither confirmed nor
// checked) holding the requisitioned tickets given (those still without a requisition); the
// number is the highest of the section plus one, taken under the section's numbering lock, and a
// deadlock starts it all over. All or nothing: a failure raises "Problemas na criação dos
// registros. Tente novamente!".
TRequisicaoGerada GerarRequisicao(SqlConnection& Conexao, int Contrato_Id, const QString& Secao_Codigo,
                                  const QList<int>& PassagensTemp);

// The contracts of a typed number (no row for a text that is not a whole number), with their client,
// company, approval, total, responsible section, situation and type: Id, Numero, Cliente_Id,
// Cliente_Nome, Cliente_NomeUsual, Empresa_Id, Empresa_Codigo, Empresa_Nome, Empresa_NomeUsual,
// AprovadoEm, AprovadoPor_Id, AprovadoPor_Nome, TotalContrato, Responsavel_Nome, StatusContrato,
// TipoContrato. Empty lists do not filter; Filtro (the user's sectors) joins the conditions.
std::unique_ptr<TKyZReadOnlyQuery> ContratosPorNumero(SqlConnection& Conexao, const QString& Numero,
                                                      const QStringList& Tipos, const QStringList& Situacoes,
                                                      const QString& Filtro = QString());
// The same columns for the contract of that id.
std::unique_ptr<TKyZReadOnlyQuery> ContratoPorId(SqlConnection& Conexao, int Contrato_Id);

// The tickets a requisition issued, from its four sources: the BP-e tickets and the online items
// of the sales linked to it, its requisitioned tickets and the tickets issued from its vouchers.
// Columns: Passagem_Id, Codigo, Empresa, Modelo, Serie, Bilhete, DataVenda (text "yyyy-mm-dd"),
// Tipo, Situacao, Venda_Id, TotalPassagem, TotalDevolvido.
std::unique_ptr<TKyZReadOnlyQuery> AbrirPassagensRequisicao(SqlConnection& Conexao, int Requisicao_Id);
// The in-memory list of the page "Passagens" (its fields as the columns above).
void CriarListaPassagensRequisicao(TKyClientDataSet& Lista);
// The rows copied into the list, those of no positive ticket id left out; Passo runs between rows
// (it may raise the silent abort). A row that cannot be copied stops the load with "Problemas ao
// inserir dados: " and its error.
void CopiarPassagensRequisicao(DataSet& Origem, DataSet& Lista, const std::function<void()>& Passo = {});
