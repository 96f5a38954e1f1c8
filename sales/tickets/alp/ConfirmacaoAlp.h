#pragma once

// The confirmation of an agency voucher (ALP) and its receipt, without widgets beyond the library's
// message and value dialogs: the checks, the expense fee of the confirmation, which payment
// dialogue applies, the confirmation transaction and the receipt's print by stored report 144.
// The agency screen's finish button runs them in this order:
//
//     VerificarConfirmacaoAlp(id, false);
//     VerificarAgenciaCartaoAlp(alp);
//     if (alp.Informatizada) VerificarConfirmacaoOperador(alp);
//     ... "Deseja realmente confirmar esta Alp?" ...
//     const auto despesa = PerguntarDespesaConfirmacao(alp);   // nullopt: cancelled
//     ... the fee posted, then by PagamentoConfirmacaoAlp(alp) ...
//     const TAlpConfirmada c = ConfirmarAlp(id, cartao, exigirItinerario);
//     InfoMsg(c.Mensagem);
//     ImprimirAlp(id);

#include "AlpModelo.h"

#include "Variant.h"

#include <QString>

#include <optional>
#include <vector>

class SqlConnection;

// The texts of the confirmation dialogue the screen shows.
inline const QString SDesejaConfirmarAlp = QStringLiteral("Deseja realmente confirmar esta Alp?");
inline const QString SConfirmacaoDespesa = QStringLiteral("Confirmação de despesa");
inline const QString SValorDespesa = QStringLiteral("Valor da despesa");
inline const QString SFormaPagamento = QStringLiteral("Forma de pagamento");
inline const QString SPagamentoDinheiro = QStringLiteral("Dinheiro");
inline const QString SPagamentoOutrasFormas = QStringLiteral("Outras formas");
inline const QString SConfirmarSomenteDinheiro =
    QStringLiteral("Confirmar a ALP somente com valor em Dinheiro? \r\rALP com valor somente em dinheiro será fechada "
                   "\rcom pagamento a vista.");
inline const QString SRemessaConfirmada = QStringLiteral("ALP de Remessa confirmada com sucesso.");
inline const QString SAlpConfirmada = QStringLiteral("ALP confirmada com sucesso.");
inline const QString SRegistroNaoConfirmado = QStringLiteral("Este registro não foi confirmado.");

// ---- Checks (each raises its message)

// Requisitioned, refunded, confirmed, a manual voucher without its form row, no value, and (when
// ExigirItinerario) no line. The second form reads the voucher again first.
void VerificarConfirmacaoAlp(const alpModelo::TAlp& Alp, bool ExigirItinerario);
void VerificarConfirmacaoAlp(int Alp_Id, bool ExigirItinerario);
// Lines and cash together; without the right to confirm later, a registration date before the
// logged-in section's local date on a voucher without a number; without the right to confirm for
// others, another issuing agency or agent than the session's.
void VerificarConfirmacaoOperador(const alpModelo::TAlp& Alp);
// The logged-in section or the issuing agency is a card-product partner.
void VerificarAgenciaCartaoAlp(const alpModelo::TAlp& Alp);

// ---- Expense fee

// The greatest fee of the tiers whose threshold the total reaches; 0 when none does.
Currency DespesaSugerida(SqlConnection& Conexao, Currency Total);

// What the confirmation does with the fee: set it to 0 (no cash on the voucher), ask it in the
// dialog "Confirmação de despesa" / "Valor da despesa" starting from the suggested fee (kinds
// "Agência" and "Remessa"), or leave it as it is (the other kinds, which have no such dialog).
enum class TAcaoDespesa { Zerar, Perguntar, Manter };
struct TRegraDespesa {
    TAcaoDespesa Acao = TAcaoDespesa::Manter;
    Currency Sugerida;
    // The dialog refuses less than the suggested fee, unless the user may change the fee.
    bool MinimoObrigatorio = false;
};
TRegraDespesa RegraDespesaConfirmacao(SqlConnection& Conexao, const alpModelo::TAlp& Alp);
// Runs the rule, asking when it says so: the fee to post, or nothing when the dialog was cancelled
// (the confirmation then ends with nothing changed).
std::optional<Currency> PerguntarDespesaConfirmacao(const alpModelo::TAlp& Alp);

// ---- Payment dialogue

enum class TPagamentoAlp {
    Escolher,        // with lines: "Forma de pagamento" with "Dinheiro" (pre-selected) and "Outras formas"
    SomenteDinheiro, // a kind "Agência" without lines: the cash-only question (default No)
    Dinheiro,        // a kind "Remessa" without lines: cash, without a question
    Nenhum,          // any other kind without lines: nothing to confirm from the agency screen
};
TPagamentoAlp PagamentoConfirmacaoAlp(const alpModelo::TAlp& Alp);

// ---- Confirmation

struct TAlpConfirmada {
    int Numero = 0;
    TDateTime DataHoraRegistro; // the database server's moment of the confirmation
    int PlanoAcerto_Id = 0;
    bool ValidadeEmpurrada = false;
    QString Mensagem; // the success text for the voucher's kind
};

// One transaction on the main connection: the voucher re-read under lock and checked again (with
// the operator checks for a computerised one), a manual voucher's form looked up, checked and marked
// used, then (Cartao) the card-terminal program, then the server's moment, the number, the
// registration moment and the flag, the settlement plan of the total and the validity push. Every
// check runs before the card program, so nothing it refuses can roll back a charged card.
TAlpConfirmada ConfirmarAlp(int Alp_Id, bool Cartao, bool ExigirItinerario);

// ---- Receipt

// The card receipt of a voucher: its AlpRecebimento text, else its settlement's receipt, else the
// second copy of the settlement of its settlement plan (SegundaVia), empty when none.
struct TComprovanteAlp {
    QString Texto;
    bool SegundaVia = false;
};
TComprovanteAlp LerComprovanteAlp(SqlConnection& Conexao, int Alp_Id);
// The receipt text as report 144 takes it: "{" and "}" blank, "2a VIA-ESTABELECIMENTO" (any case)
// 17 blanks.
QString PrepararComprovanteAlp(const QString& Texto);

struct TParametroRelatorio {
    QString Nome;
    Variant Valor;
};
// Alp_Id, then a second copy's lines as P0, P1, ...; any other text cut at each "\" into P1, P2, ...
// upper-cased.
std::vector<TParametroRelatorio> ParametrosReciboAlp(int Alp_Id, const TComprovanteAlp& Comprovante);
// Prints the receipt of a confirmed voucher by report 144 on the main connection; refuses a voucher
// that is not there ("Nenhum registro encontrado.") or not confirmed.
void ImprimirAlp(int Alp_Id);
