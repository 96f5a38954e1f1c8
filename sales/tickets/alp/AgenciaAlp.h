#pragma once

// The rules of the agency voucher screen that need no widget, each working on the screen's master
// dataset (or on plain values) so that the screen only wires them to its controls: the opener's
// id, the new remittance's right, the locate refusal of an expired voucher, the computerised flag
// with the agency and agent it fills, the issuing and destination agencies and the agent typed or
// searched, the cash and discount limits, the checks before the voucher is posted, and the line an
// issued ticket is linked to.
//
// Master fields read and written: Tipo, Informatizada, DataOperacao, AgenciaEmitente_Id/_Codigo/
// _Nome, AgenciaDestino_Id/_Codigo/_Nome, AgenteEmitente_Id/_Codigo/_Nome. A refusal raises its
// message; a look-up that fails leaves its code and name empty.

#include "Currency.h"
#include "DateTime.h"
#include "uRegistros.h"

#include <QString>

#include <optional>

class DataSet;
class Field;
class SqlConnection;

namespace agenciaAlp {

inline const QString SIdInvalido = QStringLiteral("Id de ALP inválido: %s");
inline const QString SSemPermissaoRemessa = QStringLiteral("Você não tem permissão para emitir ALP tipo \"Remessa\"");
inline const QString STipoAlp = QStringLiteral("Tipo ALP");
inline const QString SLocalizarVencida = QStringLiteral("Não é permitido localizar uma alp vencida.");
inline const QString SDestinoCartao =
    QStringLiteral("Agência Destino com vínculo \"Kycard\" não é possível enviar ALP para agência destino!");
inline const QString SSeccionamentoNaoCadastrado = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");
inline const QString SSemPermissao = QStringLiteral("Usuário sem permissão para esta operação:\r%s");
inline const QString SDinheiroMaior = QStringLiteral("Valor em dinheiro maior do que R$ ");
inline const QString SDescontoInvalido =
    QStringLiteral("Valor inválido para o desconto!\rFaixa de desconto permitida: 0% até 100% do valor");
inline const QString SDescontoLimite = QStringLiteral("Desconto Não permitido!\rLimite máximo excedido.");
inline const QString SDesconto = QStringLiteral("Desconto");
inline const QString SPercentual = QStringLiteral("Percentual");
inline const QString SDataOperacaoMaior = QStringLiteral("Data de operação não pode ser maior do que a data atual.");
inline const QString SAgenciasIguais = QStringLiteral("A agência de destino não pode ser igual a agência de origem.");
inline const QString STodasEmitidas = QStringLiteral("Todas as passagens já foram emitidas.");
inline const QString SSim = QStringLiteral("SIM");
inline const QString SNao = QStringLiteral("NÃO");

// ---- Opening and creating

// The voucher an opener names: nothing for an empty text, else its whole number; a text that is
// no whole number, or a negative one, is refused ("Id de ALP inválido: %s").
std::optional<int> IdAlp(const QString& Texto);
// A new voucher of kind "Remessa" needs the right "Permitir emissão de remessa em dinheiro.".
void VerificarNovaRemessa();
// A voucher whose validity lies before the logged-in section's local moment is found only with
// the right "Permitir localizar ALP vencida".
void VerificarLocalizar(TDateTime DataValidade);

// ---- The computerised flag, agencies and agent

// "SIM"/"NÃO" for 1/0, nothing for null.
QString SimNao(const Field& Campo);
// The flag typed or chosen ("SIM"/"NÃO", or the yes/no texts of the system): 0 empties the
// issuing agency; 1 sets it to the logged-in section and the agent to the logged-in employee.
void InformatizadaSetText(Field& Sender, const QString& Texto);

// The issuing agency by its code (the user's sectors only), then its contract at its local
// moment; on any refusal its id, code and name are left empty.
void AgenciaEmitenteSetText(DataSet& Mestre, const QString& Texto);
void AgenciaEmitenteEscolhida(DataSet& Mestre, const TSeccionamento& Agencia);
// The agent by its employee code; the search picks among active employees.
void AgenteEmitenteSetText(DataSet& Mestre, const QString& Texto);
void AgenteEmitenteEscolhido(DataSet& Mestre, const TFuncionario& Agente);
inline const QString SFiltroAgenteAtivo = QStringLiteral("PessoaFuncionario.Ativo");
// The destination agency by its code, its contract, then the card-product refusal of the newest
// section of that code; on any refusal its id, code and name are left empty.
void AgenciaDestinoSetText(DataSet& Mestre, const QString& Texto);
void AgenciaDestinoEscolhida(DataSet& Mestre, const TSeccionamento& Agencia);
void VerificarDestinoCartao(const QString& Codigo);

// ---- Cash and discount

// The cash typed: empty is 0; above parameter "ALPMaximoEntradaEmDinheiro" only with the right
// "Liberar uma entrada de dinheiro maior". A negative value is refused as out of range.
Currency DinheiroDoTexto(const QString& Texto);

// The discount as a percentage of the tickets' total, to four decimals (halves away from zero);
// 0 when the tickets' total is 0, so that nothing is ever divided by it.
Currency PercentualDesconto(Currency Valor, Currency TotalPassagens);
// A percentage above parameter "LimiteDescontoALP" needs the right "Emitir desconto acima do valor
// permitido".
void VerificarLimiteDesconto(Currency Percentual);
// The discount typed: empty is 0; from 0 to the tickets' total (only 0 when that is 0), then the
// limit of its percentage.
Currency DescontoDoTexto(const QString& Texto, Currency TotalPassagens);
// A percentage of a value to cents (halves away from zero), reckoned once from the exact product.
Currency PercentualEmCentavos(Currency Valor, Currency Percentual);
// The discount of a percentage from 0 to 100 of the tickets' total, to cents; with a total of 0
// only 0 % is accepted. The limit applies to the percentage.
Currency DescontoDoPercentual(Currency Percentual, Currency TotalPassagens);

// ---- Before the voucher is posted

// An operation date after today, and equal issuing and destination agencies except on an
// "Internet" voucher, are refused on their fields.
void VerificarGravacao(DataSet& Mestre);

// ---- Issued tickets

// The line an issued ticket is linked to: the last of the voucher's pending lines (kinds
// "Agência" and "Internet", fewer normal tickets issued than their quantity) with the ticket's
// origin, destination, boarding and alighting codes; the line given when there is none.
// A tele-sale's ticket goes to its first line of those codes that still waits for tickets (its
// quantity above its issued tickets in situation "N"), else to the line given while that one still
// waits; a fully issued line takes no more ("Todas as passagens já foram emitidas.").
enum class TVinculoEmitida { UltimaLinhaAgencia, PrimeiraLinhaTelevenda };
int LinhaDaPassagemEmitida(SqlConnection& Conexao, int Alp_Id, int MVDQA50_Id, int AlpPassagem_Id,
                           TVinculoEmitida Vinculo = TVinculoEmitida::UltimaLinhaAgencia);

} // namespace agenciaAlp
