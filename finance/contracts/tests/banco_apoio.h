#pragma once

// What the bank-file tests share: the case folders under tests/golden/banco/, each a "caso.txt"
// with the fixture (one "chave: valor" a line) beside the files the case must write, byte for byte.

#include "financeiro_apoio.h"

#include "KyGolden.h"

#include <QDir>
#include <QFile>
#include <QMultiMap>

namespace financeiro {

inline QString pastaCasos(const QString& Grupo)
{
    return KyTestDb::sourceDir() + QStringLiteral("/finance/contracts/tests/golden/banco/") + Grupo;
}

// The case folders of a group, by name.
inline QStringList casos(const QString& Grupo)
{
    return QDir(pastaCasos(Grupo)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The lines of caso.txt by key, in file order; blank lines and "#" lines are skipped.
struct TCaso {
    QString Pasta;
    QList<std::pair<QString, QString>> Linhas;

    QString Valor(const QString& chave, const QString& padrao = QString()) const
    {
        for (const auto& [c, v] : Linhas)
            if (c == chave)
                return v;
        return padrao;
    }
    QList<QStringList> Todos(const QString& chave) const
    {
        QList<QStringList> r;
        for (const auto& [c, v] : Linhas)
            if (c == chave)
                r << v.split(QLatin1Char('|'));
        return r;
    }
};

inline TCaso lerCaso(const QString& Grupo, const QString& Nome)
{
    TCaso caso;
    caso.Pasta = pastaCasos(Grupo) + QLatin1Char('/') + Nome;
    QFile f(caso.Pasta + QStringLiteral("/caso.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Nome.toStdString();
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (linha.trimmed().isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        const int dois = linha.indexOf(QStringLiteral(": "));
        caso.Linhas.append({linha.left(dois), dois < 0 ? QString() : linha.mid(dois + 2)});
    }
    return caso;
}

inline QByteArray lerBytes(const QString& Caminho)
{
    QFile f(Caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace financeiro
