#include "RegistroFixo.h"

#include "Characters.h"
#include "Exception.h"
#include "KyCodePage.h"
#include "KyStrUtils.h"

#include <algorithm>
#include <cstring>

namespace {

bool ascii(const QString& S)
{
    for (QChar c : S)
        if (c.unicode() > 127)
            return false;
    return true;
}

QString semAcentos(const QString& S)
{
    return ascii(S) ? S : oneUnitPerCharacter(RemoveAccents(S));
}

} // namespace

// Every record of a file starts from one line of blanks: the first field written copies it in one
// block, where filling each record afresh went a character at a time.
TRegistroFixo::TRegistroFixo(int Tamanho)
{
    thread_local QString brancos;
    if (brancos.size() != std::max(0, Tamanho))
        brancos = QString(std::max(0, Tamanho), QLatin1Char(' '));
    m_linha = brancos;
}

QChar* TRegistroFixo::Campo(int Inicio, int Largura)
{
    if (Inicio < 1 || Largura < 1 || Inicio + Largura - 1 > m_linha.size())
        throw Exception(QStringLiteral("Campo fora do registro: posição %1, largura %2.").arg(Inicio).arg(Largura));
    return m_linha.data() + Inicio - 1;
}

// Files of thousands of lines: each field is written in place, no text made for it.
TRegistroFixo& TRegistroFixo::Texto(int Inicio, int Largura, const QString& Valor)
{
    QChar* c = Campo(Inicio, Largura);
    const QString v = semAcentos(Valor);
    for (int i = 0; i < Largura; ++i)
        c[i] = i < v.size() ? v[i] : QLatin1Char(' ');
    return *this;
}

TRegistroFixo& TRegistroFixo::TextoDireita(int Inicio, int Largura, const QString& Valor)
{
    QChar* c = Campo(Inicio, Largura);
    const QString v = semAcentos(Valor);
    const int vazio = std::max(0, Largura - int(v.size()));
    for (int i = 0; i < Largura; ++i)
        c[i] = i < vazio ? QLatin1Char(' ') : v[i - vazio];
    return *this;
}

TRegistroFixo& TRegistroFixo::Zeros(int Inicio, int Largura, const QString& Digitos)
{
    QChar* c = Campo(Inicio, Largura);
    const QString d = ascii(Digitos) ? Digitos : oneUnitPerCharacter(Digitos);
    const int vazio = std::max(0, Largura - int(d.size()));
    for (int i = 0; i < Largura; ++i)
        c[i] = i < vazio ? QLatin1Char('0') : d[i - vazio];
    return *this;
}

TRegistroFixo& TRegistroFixo::CodigoNumerico(int Inicio, int Largura, const QString& Valor)
{
    const QString digitos = OnlyDigits(Valor);
    if (digitos.size() > Largura)
        throw Exception(QStringLiteral("Código %1 não cabe no campo da posição %2.").arg(Valor.trimmed()).arg(Inicio));
    return digitos.isEmpty() ? Texto(Inicio, Largura, QString()) : Zeros(Inicio, Largura, digitos);
}

TRegistroFixo& TRegistroFixo::Numero(int Inicio, int Largura, std::int64_t Valor)
{
    if (Valor < 0)
        throw Exception(QStringLiteral("Valor negativo no campo da posição %1.").arg(Inicio));
    QChar* c = Campo(Inicio, Largura);
    std::int64_t v = Valor;
    for (int i = Largura - 1; i >= 0; --i, v /= 10)
        c[i] = QLatin1Char(char('0' + v % 10));
    if (v != 0)
        throw Exception(QStringLiteral("Valor %1 não cabe no campo da posição %2.").arg(Valor).arg(Inicio));
    return *this;
}

TRegistroFixo& TRegistroFixo::Centavos(int Inicio, int Largura, Currency Valor)
{
    return Numero(Inicio, Largura, Valor.raw() / 100);
}

TRegistroFixo& TRegistroFixo::Data(int Inicio, int Largura, const QDate& Valor)
{
    if (Largura != 6 && Largura != 8)
        throw Exception(QStringLiteral("Campo de data de largura %1 na posição %2.").arg(Largura).arg(Inicio));
    if (!Valor.isValid()) {
        QChar* c = Campo(Inicio, Largura);
        std::fill(c, c + Largura, QLatin1Char(' '));
        return *this;
    }
    // One reckoning of the calendar for the three parts.
    int ano = 0, mes = 0, dia = 0;
    Valor.getDate(&ano, &mes, &dia);
    Numero(Inicio, 2, dia);
    Numero(Inicio + 2, 2, mes);
    return Numero(Inicio + 4, Largura - 4, Largura == 8 ? ano : ano % 100);
}

QByteArray BytesArquivoBanco(const QStringList& Linhas)
{
    QByteArray bytes;
    qsizetype tamanho = 0;
    for (const QString& l : Linhas)
        tamanho += l.size() + 2;
    bytes.resize(tamanho);
    char* b = bytes.data();
    for (const QString& l : Linhas) {
        // Copied as ASCII in one pass; a line that turns out not to be is written again converted.
        const char16_t* c = reinterpret_cast<const char16_t*>(l.constData());
        const qsizetype n = l.size();
        char16_t todos = 0;
        qsizetype i = 0;
        // Eight characters at a time through copies of their own, which the compiler narrows
        // together (written straight into the bytes, each could overwrite the characters).
        for (; i + 8 <= n; i += 8) {
            char16_t u[8];
            char o[8];
            std::memcpy(u, c + i, sizeof u);
            for (int k = 0; k < 8; ++k) {
                todos |= u[k];
                o[k] = char(u[k]);
            }
            std::memcpy(b + i, o, sizeof o);
        }
        for (; i < n; ++i) {
            todos |= c[i];
            b[i] = char(c[i]);
        }
        if (todos < 0x80) {
            b += n;
        } else {
            const QByteArray convertida = StringToWin1252(l);
            b = std::copy(convertida.cbegin(), convertida.cend(), b);
        }
        *b++ = '\r';
        *b++ = '\n';
    }
    // A surrogate pair is one byte in the code page: such a line comes out shorter than counted.
    bytes.resize(b - bytes.constData());
    return bytes;
}
