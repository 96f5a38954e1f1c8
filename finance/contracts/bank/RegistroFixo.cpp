#include "RegistroFixo.h"

#include "Exception.h"
#include "KyCodePage.h"
#include "KyStrUtils.h"

TRegistroFixo::TRegistroFixo(int Tamanho) : m_linha(Tamanho, QLatin1Char(' ')) {}

void TRegistroFixo::Colocar(int Inicio, int Largura, const QString& Valor)
{
    if (Inicio < 1 || Largura < 1 || Inicio + Largura - 1 > m_linha.size() || Valor.size() != Largura)
        throw Exception(QStringLiteral("Campo fora do registro: posição %1, largura %2.").arg(Inicio).arg(Largura));
    m_linha.replace(Inicio - 1, Largura, Valor);
}

TRegistroFixo& TRegistroFixo::Texto(int Inicio, int Largura, const QString& Valor)
{
    Colocar(Inicio, Largura, PadRight(RemoveAccents(Valor), Largura));
    return *this;
}

TRegistroFixo& TRegistroFixo::TextoDireita(int Inicio, int Largura, const QString& Valor)
{
    const QString v = RemoveAccents(Valor);
    Colocar(Inicio, Largura, v.size() > Largura ? v.left(Largura) : PadLeft(v, Largura));
    return *this;
}

TRegistroFixo& TRegistroFixo::Zeros(int Inicio, int Largura, const QString& Digitos)
{
    Colocar(Inicio, Largura,
            Digitos.size() > Largura ? Digitos.left(Largura) : PadLeft(Digitos, Largura, QLatin1Char('0')));
    return *this;
}

TRegistroFixo& TRegistroFixo::Numero(int Inicio, int Largura, std::int64_t Valor)
{
    if (Valor < 0)
        throw Exception(QStringLiteral("Valor negativo no campo da posição %1.").arg(Inicio));
    const QString t = QString::number(Valor);
    if (t.size() > Largura)
        throw Exception(QStringLiteral("Valor %1 não cabe no campo da posição %2.").arg(t).arg(Inicio));
    Colocar(Inicio, Largura, PadLeft(t, Largura, QLatin1Char('0')));
    return *this;
}

TRegistroFixo& TRegistroFixo::Centavos(int Inicio, int Largura, Currency Valor)
{
    return Numero(Inicio, Largura, Valor.raw() / 100);
}

TRegistroFixo& TRegistroFixo::Data(int Inicio, int Largura, const QDate& Valor)
{
    const QString formato = Largura == 8 ? QStringLiteral("ddMMyyyy") : QStringLiteral("ddMMyy");
    Colocar(Inicio, Largura, Valor.isValid() ? Valor.toString(formato) : QString(Largura, QLatin1Char(' ')));
    return *this;
}

QByteArray BytesArquivoBanco(const QStringList& Linhas)
{
    QByteArray bytes;
    for (const QString& l : Linhas)
        bytes += StringToWin1252(l) + "\r\n";
    return bytes;
}
