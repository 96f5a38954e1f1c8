#pragma once

// The titles registry's rules, apart from its screen: which titles may be edited, deactivated or
// deleted, the changes of their dates and the reversal of a receipt. Each write is one transaction
// (the caller's when one is open) whose checks read the title under a lock first, so a title paid
// meanwhile at another workstation is refused.

#include <QDate>
#include <QString>

class SqlConnection;

// The document type of the bank slip, whose titles only the bank changes.
inline constexpr int kTipoDocumentoBoleto = 3;

inline const QString SMsgTituloPago = QStringLiteral("Conta à receber com pagamento registrado!");
inline const QString SMsgTituloDaFatura = QStringLiteral("Conta à receber gerada a partir da fatura %1.");
inline const QString SMsgTituloDoContrato = QStringLiteral("Conta à receber gerada a partir do contrato: %1!");
inline const QString SMsgTituloBoleto = QStringLiteral("Operação não permitida para boleto bancário.");
inline const QString SMsgTituloInativo = QStringLiteral("Conta à receber não ativa!");
inline const QString SMsgTituloAtivo = QStringLiteral("Conta à receber ainda ativa!");
inline const QString SMsgTituloSemPagamento = QStringLiteral("Conta à receber sem pagamento registrado!");
inline const QString SMsgTituloNaoEncontrado = QStringLiteral("Nenhum registro encontrado.");
inline const QString SMsgProblemaEstorno = QStringLiteral("Problema ao baixar o título: ");
inline const QString SObsAlteracaoManual = QStringLiteral("Alteração manual do recebimento.");

// Refuses, in this order, a paid title, one of an invoice (by its number) and one of a contract
// (by its id): only hand-typed, unpaid titles are edited in the registry.
void VerificarTituloEditavel(SqlConnection& Conexao, int ContaReceber_Id);
// Refuses a paid title (its differences may change while it is unpaid).
void VerificarTituloSemPagamento(SqlConnection& Conexao, int ContaReceber_Id);

void DesativarTitulo(SqlConnection& Conexao, int ContaReceber_Id);
// Only an inactive hand-typed title goes, with its differences.
void ExcluirTitulo(SqlConnection& Conexao, int ContaReceber_Id);

enum class TDataTitulo { Vencimento, Lancamento };
void AlterarDataTitulo(SqlConnection& Conexao, int ContaReceber_Id, TDataTitulo Data, QDate Nova);
// The paid title's receipt and cash dates, its receipt's date and time and every document's date.
void AlterarDataCaixa(SqlConnection& Conexao, int ContaReceber_Id, QDate Nova, int Usuario_Id);

// The title's receipt undone through the finance routine, which acts on the one title of that
// number and refuses a number several titles share; any answer but "Título estornado." rolls back.
void EstornarRecebimento(SqlConnection& Conexao, int ContaReceber_Id);
