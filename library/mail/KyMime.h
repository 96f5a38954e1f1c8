#pragma once

// The e-mail messages the system sends, as the bytes an SMTP server receives: the headers (names
// and subjects outside plain ASCII as RFC 2047 encoded words), a UTF-8 plain-text body in
// quoted-printable, and each attached file in base64. Names, addresses and subjects come from
// client and user rows, so a line break in any of them is refused rather than written: it would
// let the text add headers of its own.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// A mailbox: the name shown (may be empty) and the address.
struct TKyEnderecoEmail {
    QString Nome{};
    QString Endereco{};
};

struct TKyMensagemEmail {
    TKyEnderecoEmail De{};
    std::vector<TKyEnderecoEmail> Para{};
    QString Assunto{};
    // Plain text; its line breaks become CR LF.
    QString Corpo{};
    // Full paths of the files attached, in order.
    QStringList Anexos{};
};

// What a message may carry in its envelope: a valid address of printable ASCII without angle
// brackets. Raises "Endereço de e-mail inválido: %s" otherwise.
void KyVerificarEnderecoEmail(const QString& Endereco);

// The whole message. Date is the moment stamped in its Date header; Fronteira the multipart
// boundary (a random one when empty). Raises for an invalid address, a line break in a name,
// address or subject, no recipient, or an attachment that cannot be read.
QByteArray KyMontarMensagemEmail(const TKyMensagemEmail& Mensagem, const QDateTime& Data = QDateTime::currentDateTime(),
                                 const QByteArray& Fronteira = QByteArray());

// The pieces, for what reads them back (tests of the peers' side).
// A header value: the text itself when it is printable ASCII, else encoded words of at most 75
// characters each, joined by a folded line (CR LF and a blank).
QByteArray KyCodificarCabecalho(const QString& Texto);
// "Nome <endereco>", the name quoted or encoded as needed; the address alone without a name.
QByteArray KyCodificarEndereco(const TKyEnderecoEmail& Endereco);
// Quoted-printable of UTF-8 text with CR LF line ends and soft breaks before 76 characters.
QByteArray KyQuotedPrintable(const QString& Texto);
QString KyDecodificarQuotedPrintable(const QByteArray& Dados);
