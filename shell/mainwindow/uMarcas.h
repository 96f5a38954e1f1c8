#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QString>

// The colours of the operator's and the maker's marks, drawn by the main and the login windows.
inline const QColor CorMarca(0, 84, 147);
inline const QColor CorDestaque(242, 146, 0);

// The font at the largest pixel size, from `maior` down to `menor`, at which the name fits the
// width beside a mark; the smallest when none does.
inline void AjustarFonteNome(QFont& fonte, const QString& nome, int largura, int maior, int menor)
{
    for (int tamanho = maior; tamanho >= menor; --tamanho) {
        fonte.setPixelSize(tamanho);
        if (QFontMetrics(fonte).boundingRect(nome).width() <= largura)
            return;
    }
}
