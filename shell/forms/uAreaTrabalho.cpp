/*
 * Limits each side of a window separately: a 1000 by 700 work area against 1120 by 600 gives 1000
 * by 600.
 */
#include "uAreaTrabalho.h"

#include "KySysUtils.h"

#include <QWidget>

#include <algorithm>

void CentrarNaAreaDeTrabalho(QWidget* Janela, QSize Maximo)
{
    const QRect area = WorkAreaRect();
    if (area.isEmpty()) {
        Janela->resize(Maximo);
        return;
    }
    Janela->resize(std::min(area.width(), Maximo.width()), std::min(area.height(), Maximo.height()));
    Janela->move(area.center() - Janela->rect().center());
}
