/*
 * Builds a complete e-mail as bytes: headers, a quoted-printable text and, when there are
 * attachments, a multipart body with each file in base64. KyMontarMensagemEmail checks sender,
 * recipients and subject before it writes any header, because a line break inside one of them
 * would start a header of its own. The helpers then bring each value into plain ASCII by quoting,
 * encoded words or percent signs. Problems are raised as Exception, so a caller gets either the
 * whole message or nothing.
 */
#include "KyMime.h"

#include "Exception.h"
#include "KyValidation.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QUuid>

namespace {

// Encoded words carry at most this many bytes of text each: base64 of 39 bytes is 52 characters,
// which with "=?UTF-8?B?", "?=" and the longest header name keeps a line under 78.
constexpr int PalavraBytes = 39;
// Longest line of quoted-printable text, counting the "=" of a soft break but not the CR LF.
constexpr int LinhaQP = 76;

bool temQuebra(const QString& texto)
{
    return texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n'));
}

void semQuebra(const QString& texto, const char* campo)
{
    if (temQuebra(texto))
        throw Exception(QStringLiteral("Quebra de linha não permitida no %1 do e-mail.").arg(QString::fromUtf8(campo)));
}

// An empty text passes; a tab or line break does not, which sends such a text to the encoded
// forms.
bool asciiImprimivel(const QString& texto)
{
    for (QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// The text's UTF-8 bytes cut into pieces that never split a character.
QList<QByteArray> pedacosUtf8(const QString& texto, int maximo)
{
    QList<QByteArray> pedacos;
    QByteArray atual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A surrogate pair is taken as one unit, since neither half alone has a valid UTF-8 form.
        qsizetype n = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QByteArray ch = texto.mid(i, n).toUtf8();
        i += n - 1;
        // Tested before adding: with a maximum of 39, nineteen two-byte characters make 38 bytes
        // and the twentieth would make 40, so it opens the next piece.
        if (atual.size() + ch.size() > maximo && !atual.isEmpty()) {
            pedacos << atual;
            atual.clear();
        }
        atual += ch;
    }
    if (!atual.isEmpty())
        pedacos << atual;
    return pedacos;
}

QByteArray palavrasCodificadas(const QString& texto)
{
    QByteArrayList palavras;
    for (const QByteArray& p : pedacosUtf8(texto, PalavraBytes))
        palavras << "=?UTF-8?B?" + p.toBase64() + "?=";
    // CR LF and a blank fold the header. Readers drop the white space between neighbouring encoded
    // words, so the pieces join up again without a gap.
    return palavras.join("\r\n ");
}

QByteArray textoCitado(const QString& texto)
{
    QByteArray r = "\"";
    // The caller has already ruled out anything but printable ASCII, so the conversion loses
    // nothing. A quote or backslash inside gets a backslash before it.
    for (char c : texto.toLatin1()) {
        if (c == '"' || c == '\\')
            r += '\\';
        r += c;
    }
    return r + '"';
}

// A display name as a phrase: atoms as they are, other ASCII quoted, the rest encoded.
QByteArray frase(const QString& nome)
{
    if (!asciiImprimivel(nome))
        return palavrasCodificadas(nome);
    static const QString especiais = QStringLiteral("()<>[]:;@\\,.\"");
    // One special character is enough to quote the whole name: the comma in "Vendas, Sul" would
    // otherwise separate two recipients.
    for (QChar c : nome)
        if (especiais.contains(c))
            return textoCitado(nome);
    return nome.toLatin1();
}

QByteArray base64EmLinhas(const QByteArray& dados)
{
    const QByteArray b = dados.toBase64();
    QByteArray r;
    // Room for the data and the line ends: 100 bytes become 136 characters, in lines of 76 and 60,
    // and 136 + 2 + 2 = 140 is just what they take.
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + "\r\n";
    return r;
}

// The text with every kind of line end made CR LF.
QString linhasCrLf(const QString& texto)
{
    QString t = texto;
    // The pairs go first; if lone CRs were replaced before them, each CR LF would turn into two
    // line ends.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

QByteArray dataRfc5322(const QDateTime& data)
{
    // The header needs English day and month names whatever the user's language.
    const QLocale c = QLocale::c();
    const int offset = data.offsetFromUtc() / 60;
    // Sign and digits are written apart: an offset of -210 minutes gives 210 / 60 = 3 and 210 % 60
    // = 30, hence "-0330".
    const int a = std::abs(offset);
    return c.toString(data, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() + (offset < 0 ? '-' : '+')
           + QByteArray::number(a / 60).rightJustified(2, '0') + QByteArray::number(a % 60).rightJustified(2, '0');
}

QByteArray nomeDeArquivo(const QString& nome)
{
    if (asciiImprimivel(nome) && !nome.contains(QLatin1Char('"')) && !nome.contains(QLatin1Char('\\')))
        return "filename=\"" + nome.toLatin1() + '"';
    // The extended form carries the character set and percent-encoded bytes: "relatório.pdf"
    // becomes filename*=UTF-8''relat%C3%B3rio.pdf.
    return "filename*=UTF-8''" + nome.toUtf8().toPercentEncoding();
}

QByteArray parametroNome(const QString& nome)
{
    // The same test as in nomeDeArquivo, so a name is plain in both headers of a part or encoded
    // in both.
    if (asciiImprimivel(nome) && !nome.contains(QLatin1Char('"')) && !nome.contains(QLatin1Char('\\')))
        return "name=\"" + nome.toLatin1() + '"';
    return "name=\"" + palavrasCodificadas(nome) + '"';
}

} // namespace

void KyVerificarEnderecoEmail(const QString& Endereco)
{
    bool ok = ValidEmail(Endereco);
    // Stricter than ValidEmail alone: the address is later written as Latin-1 and may stand
    // between "<" and ">", so blanks, non-ASCII characters and angle brackets are refused.
    for (QChar c : Endereco)
        if (c.unicode() <= 0x20 || c.unicode() > 0x7E || c == QLatin1Char('<') || c == QLatin1Char('>'))
            ok = false;
    if (!ok) {
        QString mostrado = Endereco;
        mostrado.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        throw Exception(QStringLiteral("Endereço de e-mail inválido: %1").arg(mostrado));
    }
}

QByteArray KyCodificarCabecalho(const QString& Texto)
{
    // Short ASCII goes out on one unfolded line; 900 characters and the header name stay under the
    // 998 that mail allows. Longer text takes the encoded words for their folds.
    if (asciiImprimivel(Texto) && Texto.size() <= 900)
        return Texto.toLatin1();
    return palavrasCodificadas(Texto);
}

QByteArray KyCodificarEndereco(const TKyEnderecoEmail& Endereco)
{
    const QString nome = Endereco.Nome.trimmed();
    // A name made only of blanks counts as none, and the address then stands without angle
    // brackets.
    if (nome.isEmpty())
        return Endereco.Endereco.toLatin1();
    return frase(nome) + " <" + Endereco.Endereco.toLatin1() + '>';
}

QByteArray KyQuotedPrintable(const QString& Texto)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray r;
    const QList<QString> linhas = linhasCrLf(Texto).split(QStringLiteral("\r\n"));
    for (qsizetype l = 0; l < linhas.size(); ++l) {
        const QByteArray bytes = linhas[l].toUtf8();
        QByteArray linha;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            const bool ultimo = i + 1 == bytes.size();
            QByteArray pedaco;
            // A blank or tab at the end of a line is encoded because it could be stripped on the
            // way: "a " becomes "a=20". Other bytes become "=" and two hex digits, so "=" itself
            // is "=3D".
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !ultimo))
                pedaco = QByteArray(1, char(c));
            else
                pedaco = QByteArray("=") + hex[c >> 4] + hex[c & 15];
            // A soft break keeps every line under the limit, the "=" included.
            if (linha.size() + pedaco.size() > LinhaQP - 1) {
                // An escape is never cut in two: with 74 characters on the line, the three of
                // "=C3" would make 77, over the 75 allowed, so the whole escape opens the next
                // line.
                r += linha + "=\r\n";
                linha.clear();
            }
            linha += pedaco;
        }
        r += linha;
        // The last line gets no break here; KyMontarMensagemEmail adds the one that ends the text.
        if (l + 1 < linhas.size())
            r += "\r\n";
    }
    return r;
}

QString KyDecodificarQuotedPrintable(const QByteArray& Dados)
{
    QByteArray r;
    for (qsizetype i = 0; i < Dados.size(); ++i) {
        const char c = Dados[i];
        if (c != '=') {
            r += c;
            continue;
        }
        // A "=" before a line end is a soft break, and both vanish. The loop's own step moves past
        // the last character taken.
        if (Dados.mid(i + 1, 2) == "\r\n") {
            i += 2;
            continue;
        }
        // Soft breaks with a bare LF are accepted too.
        if (Dados.mid(i + 1, 1) == "\n") {
            i += 1;
            continue;
        }
        bool ok = false;
        // Each escape yields one byte, not one character: "=C3=A9" gives two bytes that only the
        // final fromUtf8 joins into "é". A "=" without a hex number after it is kept as it stands.
        const int v = Dados.mid(i + 1, 2).toInt(&ok, 16);
        if (ok) {
            r += char(v);
            i += 2;
        } else {
            r += c;
        }
    }
    return QString::fromUtf8(r).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QByteArray KyMontarMensagemEmail(const TKyMensagemEmail& Mensagem, const QDateTime& Data, const QByteArray& Fronteira)
{
    semQuebra(Mensagem.De.Nome, "nome do remetente");
    KyVerificarEnderecoEmail(Mensagem.De.Endereco);
    if (Mensagem.Para.empty())
        throw Exception(QStringLiteral("Nenhum destinatário foi escolhido."));
    QByteArrayList para;
    for (const TKyEnderecoEmail& d : Mensagem.Para) {
        semQuebra(d.Nome, "nome do destinatário");
        KyVerificarEnderecoEmail(d.Endereco);
        para << KyCodificarEndereco(d);
    }
    semQuebra(Mensagem.Assunto, "assunto");

    // The part after the last "@" becomes the right side of the Message-ID.
    const QString dominio = Mensagem.De.Endereco.section(QLatin1Char('@'), -1);
    QByteArray m;
    m += "Date: " + dataRfc5322(Data) + "\r\n";
    m += "From: " + KyCodificarEndereco(Mensagem.De) + "\r\n";
    m += "To: " + para.join(",\r\n ") + "\r\n";
    m += "Subject: " + KyCodificarCabecalho(Mensagem.Assunto) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + dominio.toLatin1()
         + ">\r\n";
    m += "MIME-Version: 1.0\r\n";

    // Holds its own headers, the empty line and the text, so it serves either as the rest of a
    // simple message or as the first part of a multipart one.
    const QByteArray texto =
        "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
        + KyQuotedPrintable(Mensagem.Corpo) + "\r\n";
    if (Mensagem.Anexos.isEmpty())
        return m + texto;

    QByteArray fronteira = Fronteira;
    // The boundary must not occur inside a part. "=_" cannot: quoted-printable follows "=" with
    // hex digits or a line end, and base64 has no "_". A caller's own Fronteira has to meet the
    // same rule.
    if (fronteira.isEmpty())
        fronteira = "=_ky_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "_"
                    + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    m += "Content-Type: multipart/mixed; boundary=\"" + fronteira + "\"\r\n\r\n";
    m += "--" + fronteira + "\r\n" + texto;
    for (const QString& arquivo : Mensagem.Anexos) {
        QFile f(arquivo);
        // One file that cannot be opened fails the whole message.
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Arquivo não encontrado.\r\r%1").arg(arquivo));
        const QString nome = QFileInfo(arquivo).fileName();
        m += "--" + fronteira + "\r\n";
        m += "Content-Type: application/octet-stream; " + parametroNome(nome) + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; " + nomeDeArquivo(nome) + "\r\n\r\n";
        // The file is held in memory whole, and its base64 form is about a third larger.
        m += base64EmLinhas(f.readAll());
    }
    // The two closing hyphens end the multipart body. A boundary must begin a line, which holds
    // because the text and every base64 line end in CR LF.
    m += "--" + fronteira + "--\r\n";
    return m;
}
