/*
 * Builds the fixed-width texts that identify a ticket, in C++ for a single key and as SQL text for
 * matching many rows. De sends each part through its own padding function, and Binds hands the
 * four results to a statement. Each C++ function and its SQL twin must keep the same width and
 * fill character, or keys built on one side stop matching the other.
 */
#include "ChavePassagem.h"

#include "KyStrUtils.h"

QString ChavePassagemEmpresa(const QString& Empresa)
{
    // "12" becomes "00012".
    return StrZero(Empresa.trimmed(), 5);
}

QString ChavePassagemModelo(const QString& Modelo)
{
    // "63" becomes eight blanks followed by "63".
    return PadLeft(Modelo.trimmed(), 10);
}

QString ChavePassagemSerie(const QString& Serie)
{
    return PadLeft(Serie.trimmed(), 5);
}

QString ChavePassagemBilhete(const QString& Bilhete)
{
    return StrZero(Bilhete.trimmed(), 10);
}

QString ChavePassagemBilhete(std::int64_t Bilhete)
{
    // Goes through the text overload so that number and text give the same key: 123 becomes
    // "0000000123".
    return ChavePassagemBilhete(QString::number(qint64(Bilhete)));
}

// LPAD keeps the first characters of a longer text, as the padding above does.
QString SqlChavePassagemEmpresa(const QString& Expressao)
{
    // Expressao enters the statement as it stands, so it must be SQL, not a raw value.
    return QStringLiteral("LPAD(TRIM(%1), 5, '0')").arg(Expressao);
}

QString SqlChavePassagemModelo(const QString& Expressao)
{
    return QStringLiteral("LPAD(TRIM(%1), 10, ' ')").arg(Expressao);
}

QString SqlChavePassagemSerie(const QString& Expressao)
{
    return QStringLiteral("LPAD(TRIM(%1), 5, ' ')").arg(Expressao);
}

QString SqlChavePassagemBilhete(const QString& Expressao)
{
    return QStringLiteral("LPAD(TRIM(%1), 10, '0')").arg(Expressao);
}

QString PoltronaPassagem(int Poltrona)
{
    return Poltrona > 0 ? IntToStrZero(Poltrona, 2) : QString();
}

QString PoltronaPassagem(const QString& Poltrona)
{
    const QString t = Poltrona.trimmed();
    return t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9') ? QLatin1Char('0') + t : t;
}

TChavePassagem TChavePassagem::De(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                  const QString& Bilhete)
{
    return {ChavePassagemEmpresa(Empresa), ChavePassagemModelo(Modelo), ChavePassagemSerie(Serie),
            ChavePassagemBilhete(Bilhete)};
}

TChavePassagem TChavePassagem::De(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                  std::int64_t Bilhete)
{
    return De(Empresa, Modelo, Serie, QString::number(qint64(Bilhete)));
}

SqlBinds TChavePassagem::Binds(const char* NomeCodigo, const char* NomeModelo, const char* NomeSerie,
                               const char* NomeBilhete) const
{
    return {{NomeCodigo, Codigo}, {NomeModelo, Modelo}, {NomeSerie, Serie}, {NomeBilhete, Bilhete}};
}
