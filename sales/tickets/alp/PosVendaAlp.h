#pragma once

// What happens to an agency voucher (ALP) after its sale, without widgets beyond the library's
// message, choice, value and date dialogs and the voucher's own small dialogs: the refund and its
// receipt, the counter-entry and its deletion, the validity extension, the card operator's
// contest, and the back-office corrections of the support (the pending/confirmed toggle, the
// agencies, the cash dates, the expense fee, the counter-entry's and the refund's corrections, the
// history print and the web payment's information). The agency screen's commands call them with
// the current voucher's id and re-read it when they answer true:
//
//     if (DevolverAlp(id))          // every dialog, the refund in one transaction and its receipt
//         dsMestre->RefreshRecord();
//
// Each flow asks its questions first and then writes in one transaction that reads the voucher
// again under its row lock and runs its checks again, so that no row lock is held while a dialog
// waits and two workstations cannot both pass a check. Each flow also has its write as a function
// of its own (Gravar...), which takes the answers and raises the refusals. A refusal raises its
// message; a cancelled dialog answers false with nothing written.

#include "AlpModelo.h"

#include "DateTime.h"
#include "uRegistros.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

// The texts of the operations (those the screen or its tests compare with).
inline const QString SNoCaixa = QStringLiteral("Esta Alp foi para o caixa, não é possivel ser alterada.");
inline const QString SOperacaoConcluida = QStringLiteral("Operação concluída com sucesso.");

// ---- Refund

inline const QString SConfirmarSenhaDevolucao = QStringLiteral("Confirmando sua senha, esta ALP será devolvida.");
inline const QString SCobrarDespesa = QStringLiteral("COBRAR DESPESA?");
inline const QString SDevolucaoEfetuada = QStringLiteral("Devolução efetuada com sucesso.");
// The refund receipt.
constexpr int RelatorioDevolucaoAlp = 146;

// The refund checks in their order: a card-product partner as the logged-in section or the issuing
// agency; then, the voucher read again and today being the logged-in section's local date, not
// confirmed, refunded already, a ticket issued against it still valid, a counter-entry, and a
// validity not later than today.
void VerificarDevolucaoAlp(int Alp_Id);
void VerificarDevolucaoAlp(const alpModelo::TAlp& Alp);

// What the refund dialogues answered.
struct TDevolucaoAlpDados {
    QString Motivo;
    TDateTime DataOperacao;
    bool CobrarDespesa = false;
};
// In one transaction: the voucher under its lock, the web-credit refusal and the checks again, every
// reservation of its lines still holding its seat cancelled, and the refund row (audited) of the
// logged-in section, or of the issuing agency on an "Internet" voucher. The refund's id.
int GravarDevolucaoAlp(int Alp_Id, const TDevolucaoAlpDados& Dados);
// "Devolver": the web-credit refusal, the checks, the refund dialog, the password, the expense
// question ("SIM" or "NÃO", "NÃO" pre-selected), the write, the success box and the receipt.
bool DevolverAlp(int Alp_Id);
// "Imprimir devolução": report 146 with Alp_Id, for a voucher that is there and refunded.
void ImprimirDevolucaoAlp(int Alp_Id);

// ---- Counter-entry

inline const QString SDesejaContraPartida = QStringLiteral("Deseja efeturar a contra partida desta Alp?");
inline const QString SContraPartida = QStringLiteral("Contra partida");
inline const QString SContraPartidaInformatizada = QStringLiteral("Informatizada");
inline const QString SContraPartidaManual = QStringLiteral("Manual");
inline const QString SDataDaOperacao = QStringLiteral("Data da operação");
inline const QString SContraPartidaEfetuada = QStringLiteral("Contra partida efetuada com sucesso.");
inline const QString SDesejaExcluirContraPartida = QStringLiteral("Deseja excluir a contra partida desta Alp?");
inline const QString SProblemasExcluirContraPartida = QStringLiteral("Problemas ao excluir a contra partida.");

// Refunded, not confirmed, a counter-entry already, and on a voucher of kind "Agência" or
// "Internet" a line with tickets still to issue.
void VerificarContraPartidaAlp(const alpModelo::TAlp& Alp);
// The manual counter-entry's date: not after the workstation's moment, not before the voucher's
// operation date.
void VerificarDataContraPartidaManual(const alpModelo::TAlp& Alp, TDateTime Data);
// Whether the printed-form picker of the stock subsystem is there: without it the "Manual"
// counter-entry is not offered.
bool ContraPartidaManualDisponivel();

struct TContraPartidaAlpDados {
    bool Informatizada = true;
    // The manual counter-entry's operation date (a computerised one takes the workstation's date).
    TDateTime DataOperacao;
    // The manual counter-entry's printed form, as the picker gave it.
    TImpresso Impresso;
    // The checks of another kind of voucher in place of VerificarContraPartidaAlp (the tele-sale's),
    // run under the voucher's lock like them.
    std::function<void(const alpModelo::TAlp&)> Verificar;
};
// In one transaction: the voucher under its lock and the checks again (Dados.Verificar's when
// given), the counter-entry of the logged-in agent and section (audited), and for a manual one its
// date checked, its form looked up again under the form's lock, checked against the destination
// agency, its row written and the form marked used. The counter-entry's id.
int GravarContraPartidaAlp(int Alp_Id, const TContraPartidaAlpDados& Dados);
// "Gerar": the checks, the question (default No), the kind, for a manual one the date and the form,
// the write and the success box.
bool GerarContraPartidaAlp(int Alp_Id);

// Deleting a counter-entry: its cash date, then a refunded voucher (in its kind's words), refused;
// false when there is no counter-entry.
bool VerificarExclusaoContraPartidaAlp(const alpModelo::TAlp& Alp);
// In one transaction: the refusals again under the voucher's lock, then its manual row and the
// counter-entry deleted through their datasets (audited); a failure of the deletion raises
// "Problemas ao excluir a contra partida." and the server's text. The form stays used.
void ApagarContraPartidaAlp(int Alp_Id);
// "Excluir": the refusals, the question (default No) and the deletion.
bool ExcluirContraPartidaAlp(int Alp_Id);

// ---- Validity extension

inline const QString SProrrogarValidadeDica =
    QStringLiteral("Prorroga data de validade para  emissão da contra partida");
inline const QString SConfirmarProrrogacao =
    QStringLiteral("Antes de confirmar esta liberação, confira os dados da ALP.\rVerifique principalmente a data do "
                   "caixa.\rTem certeza "
                   "que deseja liberar a impressão da contra partida desta ALP?");
inline const QString SNaoVencida = QStringLiteral("Esta ALP ainda não esta vencida.");
inline const QString SValidadeProrrogada =
    QStringLiteral("Contra partida liberada com sucesso!\rDentro de um dia será expirada novamente!");

// In one transaction: the voucher under its lock; without a counter-entry and with its validity
// before the logged-in section's local date (on the server's clock), the extension row and the
// validity both set to that date plus one day. Answers the new validity, or a zero date when the
// voucher has a counter-entry (nothing written).
TDateTime GravarProrrogacaoValidadeAlp(int Alp_Id);
// "Prorrogar validade": nothing with a counter-entry; the question (default No), the refusal of a
// voucher not yet expired, the write and the success box.
bool ProrrogarValidadeAlp(int Alp_Id);
// The same in another kind's words (the tele-sale's).
struct TTextosProrrogacao {
    QString Confirmar = SConfirmarProrrogacao;
    QString NaoVencida = SNaoVencida;
};
TDateTime GravarProrrogacaoValidadeAlp(int Alp_Id, const TTextosProrrogacao& Textos);
bool ProrrogarValidadeAlp(int Alp_Id, const TTextosProrrogacao& Textos);

// ---- Contest

inline const QString SJaContestada = QStringLiteral("ALP já contestada!");
inline const QString SInformeMotivo = QStringLiteral("Informe o motivo");
inline const QString SMotivo = QStringLiteral("Motivo:");
inline const QString SInformarMotivoContestacao = QStringLiteral("Favor informar o motivo da contestação!");
inline const QString SContestarComEmitidas = QStringLiteral(
    "Existe passagens emitidas nessa ALP, ao realizar a constestação, as mesmas serão canceladas.\r\rDeseja realmente "
    "contestar essa compra?");
inline const QString SContestarSemEmitidas =
    QStringLiteral("Ao contestar essa ALP, não será possível realizar a emissão dos bilhetes.\r\rDeseja realmente "
                   "contestar essa compra?");
inline const QString SPassagensEmitidas = QStringLiteral("Passagens emitidas");
inline const QString SPassagensCanceladas = QStringLiteral("Passagens que serão canceladas.");
inline const QString SCancelamentoPassagemContestacao = QStringLiteral("Cancelamento de passagem (Contestação de ALP)");
inline const QString SCancelamentoReservaContestacao = QStringLiteral("Cancelamento de reserva (Contestação de ALP)");

// The history text of a cancellation: the operation, the logged-in section, the logged-in employee
// (legacy code and short name) and the server's moment, each line ended by CR LF.
QString TextoCancelamentoPassagem(const QString& Operacao, TDateTime DataHoraServidor);
// Cancels the legacy ticket and appends that text to its history (the server's moment read now).
void CancelarPassagemComHistorico(int Passagem_Id, const QString& Operacao);
// The same for many tickets with one statement, all at the same server moment.
void CancelarPassagensComHistorico(const QList<int>& Passagens, const QString& Operacao, TDateTime DataHoraServidor);

// The tickets issued against the voucher's lines that are still valid ("N"): Id and "Detalhes da
// passagem" (company, model, series and number joined by three blanks), in ticket order.
std::unique_ptr<TKyZReadOnlyQuery> PassagensEmitidasAlp(SqlConnection& Conexao, int Alp_Id);
// In one transaction: the voucher under its lock (refused when contested meanwhile), its issued
// tickets and the reservations of its lines still valid cancelled with their history texts, the
// contest row with the reason and the server's moment, the flag and its audit row. Answers the
// tickets cancelled (issued and reserved).
int GravarContestacaoAlp(int Alp_Id, const QString& Motivo);
// "Contestar compra": a contested voucher only told so; the reason, then the question for the case
// (with the issued tickets listed for the user's OK), the write and the success box.
bool ContestarAlp(int Alp_Id);

// ---- Support toggle and corrections

inline const QString SSuportePendente =
    QStringLiteral("OPÇÃO SUPORTE TÉCNICO\rEsta opção fará com que a ALP fique pendente, confirma?");
inline const QString SSuporteConfirmada =
    QStringLiteral("OPÇÃO SUPORTE TÉCNICO\rDeseja voltar a situação desta ALP para confirmada?");
inline const QString SConfirmarEmFechamento = QStringLiteral("Esta ALP deve ser confirmada em Fechamento > Confirmar");
inline const QString SOrigemWeb = QStringLiteral("Não é permitido alterar a origem de passagem WEB");
inline const QString SAlterarAgenciaOrigem = QStringLiteral("Alterar agência de origem");
inline const QString SAlterarAgenciaDestino = QStringLiteral("Alterar agência de destino");
inline const QString SAlterarDataCaixa = QStringLiteral("Alterar data de caixa");
inline const QString SAlterarDataOperacao = QStringLiteral("Alterar data da operação");
inline const QString SDigiteNovoValor = QStringLiteral("Digite o novo valor");
inline const QString SValorDaDespesa = QStringLiteral("Valor da despesa");
inline const QString SDevolucaoNoCaixa =
    QStringLiteral("Esta devolução ja foi para o caixa, não é possível ser alterada.");
inline const QString SDevolucaoParceiroKyCard =
    QStringLiteral("Não é possível alterar a agência destino para um parceiro KyCard. Use o Tramela PDV!");
inline const QString SSomenteInternet =
    QStringLiteral("Recurso disponível somente para ALP do tipo Internet emitidas pelo site ");
// The voucher's history.
constexpr int RelatorioHistoricoAlp = 145;

// The single-column update of the support: a dataset over the table with the key Id and the one
// column flagged to be written and audited, filtered on the row's id (bound), given the value and
// posted, so that the audit row is written; inside the caller's transaction when one is open.
// A row that is not there raises "Nenhum registro encontrado.".
void AtualizarColunaAuditada(SqlConnection& Conexao, const QString& Tabela, int Id, const QString& Coluna,
                             TFieldType Tipo, const Variant& Valor);

// The toggle's write: a confirmed voucher back to pending (not requisitioned, not in a cash
// closing), or a pending one back to confirmed (not requisitioned, a total, the change guard, the
// operator's checks when it has a number, then the validity push); its number, plan and payment
// rows stay as they are, and none is created. One transaction under the voucher's lock.
void GravarVoltarPendenteAlp(int Alp_Id);
void GravarVoltarConfirmadaAlp(int Alp_Id);
// "Voltar pendente/Confirmar": the refusals and the question of the voucher's state, then the
// write and the success box.
bool VoltarPendenteConfirmarAlp(int Alp_Id);

// The issuing agency (not in a cash closing, not an "Internet" voucher) or the destination agency
// set to the section of the code (zero-filled to 4): refused when it is the other agency of the
// voucher; the section's contract checked at the workstation's date. One transaction under the
// voucher's lock.
void GravarAgenciaEmitenteAlp(int Alp_Id, const QString& Codigo);
void GravarAgenciaDestinoAlp(int Alp_Id, const QString& Codigo);
// "Alterar origem" and "Alterar destino": the refusals, the agency dialog from the current code,
// the write.
bool AlterarOrigemAlp(int Alp_Id);
bool AlterarDestinoAlp(int Alp_Id);

// The voucher's cash date (a zero date clears it); "Alterar data caixa": the date dialog from the
// current cash date, empty clearing it.
void GravarDataCaixaAlp(int Alp_Id, TDateTime Data);
bool AlterarDataCaixaAlp(int Alp_Id);
// The expense fee of a confirmed voucher not in a cash closing (a pending one is left alone:
// false, nothing written).
bool GravarTaxaDespesaAlp(int Alp_Id, Currency Valor);
// "Alterar tx. depesa": a pending voucher left alone; the cash-closing refusal, the value dialog
// from the current fee, the write and the success box.
bool AlterarTaxaDespesaAlp(int Alp_Id);

// The counter-entry's corrections (false when the voucher has none): its agency (a refunded
// voucher and a counter-entry in a cash closing refused), its operation date and its cash date,
// each posted through the counter-entry's dataset (audited). A zero date clears the cash date.
bool GravarAgenciaContraPartidaAlp(int Alp_Id, const QString& Codigo);
bool GravarDataOperacaoContraPartidaAlp(int Alp_Id, TDateTime Data);
bool GravarDataCaixaContraPartidaAlp(int Alp_Id, TDateTime Data);
bool AlterarAgenciaContraPartidaAlp(int Alp_Id);
bool AlterarDataOperacaoContraPartidaAlp(int Alp_Id);
bool AlterarDataCaixaContraPartidaAlp(int Alp_Id);

// The refund's corrections (false when the voucher has none): its agency (a refund in a cash
// closing and a card-product partner refused) and its cash date, posted through the refund's
// dataset (audited). A zero date clears the cash date.
bool GravarAgenciaDevolucaoAlp(int Alp_Id, const QString& Codigo);
bool GravarDataCaixaDevolucaoAlp(int Alp_Id, TDateTime Data);
bool AlterarAgenciaDevolucaoAlp(int Alp_Id);
bool AlterarDataCaixaDevolucaoAlp(int Alp_Id);

// "Histórico": report 145 with Alp_Id, for a voucher that is there and confirmed.
void ImprimirHistoricoAlp(int Alp_Id);
// "Comprovante": only for a voucher issued by the web site ("9999") or a partner ("9993"); the
// refusal names the operator's web-site address (the home page of the group company of parameter
// "CodigoEmpresaDORVALE"). Then the payment information window.
void VerificarComprovanteAlp(const alpModelo::TAlp& Alp);
void ComprovanteAlp(int Alp_Id);
