/*
 * Supplies the decisions and data of one update run, without fetching or installing anything
 * itself. LerVersaoPublicada picks the newest published row by comparing version numbers,
 * VersaoMaisNova decides whether a version replaces the running one, and NomePacoteValido vets a
 * package name. Padrao gathers the running program's side: its folder, version, restart call and
 * public key, taken from the build or else from a file in the program folder.
 */
#include "uAtualizacao.h"

#include "Exception.h"
#include "KyQuery.h"
#include "OsProcess.h"
#include "OsSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cctype>
#include <tuple>

#ifndef KY_UPDATE_PUBLIC_KEY
#define KY_UPDATE_PUBLIC_KEY ""
#endif
#ifndef KY_UPDATE_TEST_TRANSPORT
#define KY_UPDATE_TEST_TRANSPORT 0
#endif

namespace {

constexpr int ChaveBytes = 32;

// Exactly 2 * bytes hexadecimal digits (QByteArray::fromHex skips what it does not know).
QByteArray hexExato(const QByteArray& text, int bytes)
{
    if (text.size() != 2 * bytes)
        return {};
    // The cast is needed because isxdigit is undefined for the negative values a signed char can
    // hold.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return QByteArray::fromHex(text);
}

} // namespace

TVersaoPublicada LerVersaoPublicada(SqlConnection* Connection)
{
    auto query = KyOpenQuery(RequireConnection(Connection), QStringLiteral(R"(
        SELECT Versao.Descricao As NumeroVersao, Versao.ArquivoZip
          FROM Versao
         WHERE Versao.Publicada=1
           AND Versao.Ativo=1
           AND Versao.Sistema_Id=1
           AND Versao.TipoAtualizacao = 'Todos'
         ORDER BY Func_Digits(Versao.Descricao) DESC)"));
    TVersaoPublicada versao;
    for (query->First(); !query->Eof(); query->Next()) {
        const QString numero = query->FieldByName("NumeroVersao").AsString();
        // The strict comparison keeps the earlier row on a tie. From "2.9.15" to "2.10.0" the row
        // changes, since 2 equals 2 and 10 exceeds 9.
        if (versao.NumeroVersao.isEmpty() || CompararNumerosVersao(numero, versao.NumeroVersao) > 0) {
            versao.NumeroVersao = numero;
            versao.ArquivoZip = query->FieldByName("ArquivoZip").AsString();
        }
    }
    return versao;
}

// Other characters only separate the numbers, so "v2.3" equals "2.03"; "2.3" is below "2.3.0", and
// a text without digits is below one that has them.
int CompararNumerosVersao(const QString& A, const QString& B)
{
    static const QRegularExpression digitos(QStringLiteral("[0-9]+"));
    QList<qulonglong> a, b;
    for (const auto& [lista, texto] : {std::pair{&a, &A}, std::pair{&b, &B}}) {
        auto it = digitos.globalMatch(*texto);
        while (it.hasNext())
            // Beyond 19 digits a number is read as its first 19, still above every shorter one.
            lista->append(it.next().captured().left(19).toULongLong());
    }
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool VersaoMaisNova(const TFileVersion& Publicada, const TFileVersion& Programa)
{
    const bool regra = Publicada.Major() >= Programa.Major() && Publicada.Build() > Programa.Build();
    const auto numeros = [](const TFileVersion& v) { return std::tuple(v.Major(), v.Minor(), v.Release(), v.Build()); };
    return regra && numeros(Publicada) > numeros(Programa);
}

TAtualizacaoContexto TAtualizacaoContexto::Padrao()
{
    TAtualizacaoContexto c;
    c.PastaPrograma = AppPath();
    c.ArquivoPrograma = osExecutablePath();
    ReadAppVersion(c.VersaoPrograma);
    // Needs PastaPrograma, so it must come after that assignment.
    c.ChavePublica = ChavePublicaAtualizacao(c.PastaPrograma);
    c.TransporteTeste = KY_UPDATE_TEST_TRANSPORT != 0;
    c.Reiniciar = [](const QString& programa, const QString& antigo) { return osRestartProgram(programa, antigo); };
    return c;
}

QByteArray ChavePublicaAtualizacao(const QString& PastaPrograma)
{
    const QByteArray compilada = hexExato(QByteArrayLiteral(KY_UPDATE_PUBLIC_KEY), ChaveBytes);
    if (!compilada.isEmpty())
        return compilada;
    return LerChavePublicaArquivo(PastaPrograma + QStringLiteral("update.pub"));
}

QByteArray LerChavePublicaArquivo(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.read(4096);
    // Tested before trimming: a raw key may start or end with a byte that counts as blank.
    if (data.size() == ChaveBytes)
        return data;
    return hexExato(data.trimmed(), ChaveBytes);
}

QString PastaUpdateAtualizacao(const QString& PastaPrograma)
{
    return PastaPrograma + QStringLiteral("Update/");
}

QString ArquivoHistoricoAtualizacao(const QString& PastaPrograma)
{
    return PastaPrograma + QStringLiteral("historico.log");
}

bool NomePacoteValido(const QString& ArquivoZip)
{
    if (ArquivoZip.isEmpty() || ArquivoZip == QLatin1String(".") || ArquivoZip == QLatin1String(".."))
        return false;
    // "%" is refused because an address could decode "%2F" to a folder separator.
    for (QChar c : ArquivoZip) {
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('?')
            || c == QLatin1Char('#') || c == QLatin1Char(':') || c == QLatin1Char('%'))
            return false;
    }
    return true;
}
