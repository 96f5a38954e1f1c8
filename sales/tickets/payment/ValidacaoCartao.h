#pragma once

// The checks of a tele-sale's card and card holder before the anti-fraud analysis, without
// widgets: the brand, the check digit, the expiry as MMYYYY, the security code, the holder's
// document and telephones; the masked form in which alone a card number reaches the database, and
// the attempt rows of AlpTransacao, one per analysis sent.
//
//     if (!DigitoCartaoValido(numero)) RaiseError(SCartaoInvalido);
//     const int id = RegistrarTransacao(conexao, alp, MascararNumeroCartao(numero));

#include <QString>
#include <QStringList>

class SqlConnection;

namespace validacaoCartao {

inline const QString SCartaoInvalido = QStringLiteral("Número de Cartão inválido.");
inline const QString SValidadeInvalida = QStringLiteral(
    "A Data de validade informada é inválida.\r\nA Data deve conter o mês e o ano de vencimento do cartão. "
    "\r\nExemplo: 122025 (Dezembro de 2025)");
inline const QString SMinimoDigitos = QStringLiteral("O campo '%s' precisa ter no mínimo 3 dígitos.");
inline const QString SCelularInvalido = QStringLiteral("O número de Celular não é válido.");
inline const QString STelefoneInvalido = QStringLiteral("O número de Telefone não é válido.");
inline const QString SDocumentoInvalido = QStringLiteral("Número de CPF ou CNPJ inválido: %s");

} // namespace validacaoCartao

// The brands of the list, in its order.
const QStringList& Autorizadoras();
// The code the analysis takes for a brand: 1 Visa, 2 Mastercard, 3 American Express, 5 Hipercard,
// 6 Aura, 33 Diners, 41 Elo; 0 for none (or a text of no brand).
int CodigoAutorizadora(const QString& Autorizadora);

// The digits among the first 20 characters, in order.
QString DigitosCartao(const QString& Numero);
// The check digit (modulus 10) of those digits; false when there is none.
bool DigitoCartaoValido(const QString& Numero);
// The brand the first of those digits names: 3 "American Express", 4 "Visa", 5 "Mastercard"; empty
// for any other (the brand chosen stays). Apart from the check: a valid number of another series
// is a valid number.
QString AutorizadoraDoNumero(const QString& Numero);

// Exactly six characters, month and year (MMYYYY) of a real month; a month in the past passes.
bool ValidadeCartaoValida(const QString& Validade);

// Characters 1 to 6 as typed, "******" and characters 13 to 16; characters 1 to 6 alone for a
// number of fewer than 13 characters.
QString MascararNumeroCartao(const QString& Numero);

// A land line: exactly 10 digits.
bool TelefoneValido(const QString& Digitos);
// A mobile number, tested by the database's regular expressions: an optional 0, the area code (its
// first digit 1 to 9), 9 and eight digits.
bool CelularValido(SqlConnection& Conexao, const QString& Digitos);

// ---- The attempts of AlpTransacao

// A new attempt of the ALP with an empty status and message, dated by the server; its id.
int RegistrarTransacao(SqlConnection& Conexao, int Alp_Id, const QString& CartaoMascarado);
// The reply's status and message into the attempt with that id of that ALP (the message cut to
// the column's 500 characters).
void AtualizarTransacao(SqlConnection& Conexao, int Transacao_Id, int Alp_Id, const QString& Status,
                        const QString& Mensagem);
// An earlier attempt of the ALP with the same masked card whose status let the payment proceed:
// "APA", "PAV", "ERR" or "APQ" ("NVO" does not count).
bool VerificarTransacaoAprovada(SqlConnection& Conexao, int Alp_Id, const QString& CartaoMascarado);
