#pragma once

// What the look-ups and the field text handlers share.

#include "uEvento.h"

#include "KyStrUtils.h"

#include <QString>

#include <functional>
#include <vector>

// Leading and trailing blanks and control characters removed.
inline QString AparaTexto(const QString& s)
{
    qsizetype i = 0;
    qsizetype f = s.size();
    while (i < f && s[i].unicode() <= 32)
        ++i;
    while (f > i && s[f - 1].unicode() <= 32)
        --f;
    return s.mid(i, f - i);
}

// Left-filled with zeros to the width (a longer text keeps its first characters).
inline std::function<QString(const QString&)> ZerosEsquerda(int largura)
{
    return [largura](const QString& t) { return StrZero(t, largura); };
}

// Every character other than 0 to 9 removed, then left-filled with zeros to the width.
inline std::function<QString(const QString&)> DigitosZerosEsquerda(int largura)
{
    return [largura](const QString& t) { return StrZero(OnlyDigits(t), largura); };
}

// The entries of the lines, vehicles, sales and administration, appended to the table.
void AcrescentarEntradasEvento2(std::vector<TEntradaEvento>& t);
