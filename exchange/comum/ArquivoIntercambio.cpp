/*
 * Encodes lines of text as Windows-1252 bytes, writes bytes to a file directly inside an existing
 * folder, and blanks control characters in text. The three functions share no state and do not
 * call one another, so cleaning a text before it is encoded is left to the caller.
 */
#include "ArquivoIntercambio.h"

#include "KyCodePage.h"
#include "KyMessages.h"
#include "OsFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
QByteArray LinhasWin1252(const QStringList& Linhas)
{
    qsizetype tamanho = 0;
    for (const QString& l : Linhas)
        tamanho += l.size() + 2;
    QByteArray bytes;
    bytes.reserve(tamanho);
    for (const QString& l : Linhas) {
        AppendWin1252(bytes, l);
        bytes += "\r\n";
    }
    return bytes;
}

QString GravarArquivoNaPasta(const QString& Pasta, const QString& Nome, const QByteArray& Bytes)
{
    const QDir pasta(Pasta);
    if (Pasta.isEmpty() || !pasta.exists())
        RaiseError(QStringLiteral("A pasta \"%1\" não existe.").arg(Pasta));
    const QString caminho = QDir::cleanPath(pasta.absoluteFilePath(Nome));
    // The folder comparison catches names made of dots: with folder /a/b, the name ".." has no
    // slash but cleans to /a, whose parent is not /a/b.
    if (Nome.isEmpty() || Nome.contains(QLatin1Char('/')) || Nome.contains(QLatin1Char('\\'))
        || QFileInfo(caminho).absolutePath() != QDir::cleanPath(pasta.absolutePath()))
        RaiseError(QStringLiteral("Nome de arquivo inválido: %1").arg(Nome));
    OsSaveFile arquivo(caminho);
    // The conditions short-circuit, so a partial write never reaches commit.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Bytes) != Bytes.size() || !arquivo.commit())
        RaiseError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    return caminho;
}

QString SemCaracteresControle(const QString& Texto)
{
    // The control characters are U+0000 to U+001F and U+007F to U+009F.
    const auto controle = [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); };
    if (std::none_of(Texto.cbegin(), Texto.cend(), controle))
        return Texto;
    QString s = Texto;
    // Each control character becomes one space, which keeps the length: CR LF turns into two
    // spaces.
    for (QChar& c : s)
        if (controle(c))
            c = QLatin1Char(' ');
    return s;
}
