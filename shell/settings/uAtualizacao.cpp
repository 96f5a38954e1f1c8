#include "uAtualizacao.h"

#include "Exception.h"
#include "KyQuery.h"
#include "OsProcess.h"
#include "OsSystem.h"

#include <QFile>
#include <QFileInfo>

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
         ORDER BY Func_Digits(Versao.Descricao) DESC
         LIMIT 1)"));
    TVersaoPublicada versao;
    if (!query->IsEmpty()) {
        versao.NumeroVersao = query->FieldByName("NumeroVersao").AsString();
        versao.ArquivoZip = query->FieldByName("ArquivoZip").AsString();
    }
    return versao;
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
    for (QChar c : ArquivoZip) {
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('?')
            || c == QLatin1Char('#') || c == QLatin1Char(':') || c == QLatin1Char('%'))
            return false;
    }
    return true;
}
