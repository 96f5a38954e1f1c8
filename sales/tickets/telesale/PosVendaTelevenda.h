#pragma once

// What happens to a tele-sale from its confirmation on, without widgets beyond the library's
// message and date dialogs and the voucher's own small dialogs: the checks around the card
// confirmation and what follows it (the settlement read back, the validity pushed), the
// counter-entry with its balance of tickets per stretch, the refunds (through the card program, or
// later through the database routine), the support toggle and the validity extension. The writes
// the agency voucher shares are PosVendaAlp's; this unit holds the tele-sale's own rules and words.
//
//     if (televenda::DevolverCartao(id))   // every dialog, the card program, the receipt
//         tela->AtualizarTela();
//
// As in PosVendaAlp, each flow asks first and writes after, in one transaction that reads the
// tele-sale again under its row lock and runs its checks again; a refusal raises its message and a
// cancelled dialog answers false with nothing written.

#include "AlpModelo.h"
#include "PagamentoTEF.h"

#include <QString>

class SqlConnection;

namespace televenda {

// ---- Confirmation

inline const QString SSemItinerario = QStringLiteral("Televenda sem itinerario.");
inline const QString SLimiteConfirmacao = QStringLiteral("Valor limite de televenda excedido.\rLimite: R$ ");
inline const QString STelevendaConfirmadaSucesso = QStringLiteral("Televenda confirmada com sucesso.");
inline const QString SEmailNaoCadastrado =
    QStringLiteral("E-mail do cliente não cadastrado. Deseja efetuar o cadastro agora?");

// Before the card payment, in order: the right that keeps tele-sales to the point-of-sale program,
// refunded, confirmed, no line, and a tickets' total above parameter "ValorLimiteTelevenda" (the
// limit itself passes).
void VerificarConfirmacao(const alpModelo::TAlp& Alp);
// After the card hand-off: the program ran and left the tele-sale confirmed with a settlement (else
// "Problema ao confirmar a Televenda.", nothing written; an older settlement of a tele-sale set back
// to pending does not count), then the validity pushed to the day after the last departure when
// that lies beyond the term. Answers the settlement. A connection lost after the program ran is
// opened again and the reads and the push run once more.
PagamentoTEF::TAcertoTelevenda ConcluirConfirmacao(SqlConnection& Conexao, int Alp_Id, bool ProgramaExecutado);
// The screen's steps after the card program (validity, purchase e-mail, receipt) are marked to do
// before the program runs and unmarked once done: a confirmed tele-sale still marked had them cut
// short by a lost connection, and the screen runs them when it shows the tele-sale again.
void MarcarConclusaoPendente(SqlConnection& Conexao, int Alp_Id, bool Pendente);
bool ConclusaoPendente(SqlConnection& Conexao, int Alp_Id);

// ---- Counter-entry

inline const QString SContraPartidaNaoConfirmada = QStringLiteral(
    "Esta Televenda não esta confirmada,\ré necessário confirmar primeiro\rpara depois efetuar a contra partida.");
inline const QString SContraPartidaEmitida = QStringLiteral("A contra partida desta Televenda ja foi emitida.");
inline const QString SItinerariosPendentes = QStringLiteral("Existem itinerários pendentes nesta Televenda.");
inline const QString SDesejaContraPartida = QStringLiteral("Deseja efeturar a contra partida desta Televenda?");
inline const QString SDesejaExcluirContraPartida = QStringLiteral("Deseja excluir a contra partida desta Televenda?");

// A stretch (origin, destination, boarding and alighting) of the tele-sale's lines whose tickets
// are not all issued yet: the lines' tickets of the stretch less the tickets of that stretch linked
// to any of its lines, whatever became of them later.
bool ItinerarioPendente(SqlConnection& Conexao, int Alp_Id);
// Refunded, not confirmed, a counter-entry already, a stretch still waiting for tickets.
void VerificarContraPartida(const alpModelo::TAlp& Alp);
// "Gerar": the checks, the question (default No), the computerised counter-entry of the logged-in
// agent and section in one transaction with the checks again, the success box.
bool GerarContraPartida(int Alp_Id);
// "Excluir": its cash date and a refunded tele-sale refused, the question (default No), the
// deletion in one transaction. False when there is none or the user said No.
bool ExcluirContraPartida(int Alp_Id);

// ---- Refunds

inline const QString SDevolucaoNaoConfirmada =
    QStringLiteral("Para efetuar uma devolução é necessário que a Televenda esteja confirmada.");
inline const QString SJaDevolvida = QStringLiteral("Esta Televenda ja foi devolvida.");
inline const QString SPassagensVinculadas =
    QStringLiteral("Para efetuar a devolução é necessário que\rnão exista passagens vinculadas a esta Televenda.");
inline const QString SDevolucaoComContraPartida =
    QStringLiteral("Não é possivel efetuar a devolução desta Televenda.\rA contra partida ja foi emitida.");
inline const QString SChamarProgramaCartao =
    QStringLiteral("Deseja chamar o programa de cartão para efetuar a devolução agora?");
inline const QString SConfirmarSenhaDevolucao = QStringLiteral("Confirmando sua senha, esta Televenda será devolvida.");
inline const QString SDevolucaoPosteriorRecusada =
    QStringLiteral("Esta opção não pode ser usada para devolver esta televenda.");
inline const QString SDesejaDevolucaoPosterior = QStringLiteral("Deseja realizar a devolução posterior agora?");

// The refund checks in order: the logged-in section a card-product partner ("Módulo não habilitado
// para este seccionamento!"); then not confirmed, refunded, a linked ticket still valid, a
// counter-entry.
void VerificarDevolucao(const alpModelo::TAlp& Alp);
void VerificarDevolucao(int Alp_Id);
// The later refund's own condition: the sale was made before the workstation's date.
void VerificarDevolucaoPosterior(const alpModelo::TAlp& Alp);

// "Devolver": the checks, the question (default No), the refund dialog's reason, the password, the
// checks again, the card program with the refund's operation text behind the wait window, its
// refund row (none: "Problema ao devolver Televenda"), the success box and receipt 151.
bool DevolverCartao(int Alp_Id);

// The receipt code the routine finds the tele-sale by: the code of its card settlement as a whole
// number (0 when there is none or it is no number), else its receipt's code (0 without one).
qint64 CodigoRecebimento(SqlConnection& Conexao, int Alp_Id);
// The later refund's write in one transaction: the tele-sale under its lock, the checks again, then
// Proc_AlpTelevenda_Devolucao with the receipt code, the session's user, employee and section, the
// issuing agency's local date and time, the reason and the tele-sale's id; a NULL message raises
// "Problema ao devolver Televenda" and nothing stays written.
void GravarDevolucaoPosterior(int Alp_Id, const QString& Motivo);
// "Devolução posterior": the checks with the sale's date, the question (default No), the reason, the
// password, the write and the success box; no receipt.
bool DevolverPosterior(int Alp_Id);

// ---- Support toggle

inline const QString SSuportePendente =
    QStringLiteral("OPÇÃO SUPORTE TÉCNICO\rEsta opção fará com que a Televenda fique pendente, confirma?");
inline const QString SSuporteConfirmada =
    QStringLiteral("OPÇÃO SUPORTE TÉCNICO\rDeseja voltar a situação desta Televenda para confirmada?");
inline const QString SSemRecebimento = QStringLiteral(
    "Não existe recebimento para esta televenda. \rPara confirmar é necessário que tenha feito o recebimento.");
inline const QString SConfirmarEmFechamento =
    QStringLiteral("Esta Televenda deve ser confirmada em Fechamento > Confirmar");

// The screen's total of a tele-sale: cash, tickets and expense (no discount).
Currency TotalTelevenda(const alpModelo::TAlp& Alp);
// In one transaction under the tele-sale's lock, with the refusals again, the flag through an
// audited dataset: a confirmed tele-sale not in a cash closing back to pending, or a pending one
// with a card settlement and a total back to confirmed. Neither renumbers nor pushes the validity.
void GravarVoltarPendente(int Alp_Id);
void GravarVoltarConfirmada(int Alp_Id);
// "Voltar pendente/Confirmar": the refusals and the question of the tele-sale's state, the write
// and the success box.
bool VoltarPendenteConfirmar(int Alp_Id);

// ---- Validity extension

inline const QString SConfirmarProrrogacao = QStringLiteral(
    "Antes de confirmar esta liberação, confira os dados da Televenda.\rVerifique principalmente a data de caixa.\r"
    "Tem certeza que deseja liberar a impressão da contra partida desta Televenda?");
inline const QString SNaoVencida = QStringLiteral("Esta Televenda ainda não esta vencida.");

// "Prorrogar validade": the agency voucher's extension in the tele-sale's words.
bool ProrrogarValidade(int Alp_Id);

} // namespace televenda
