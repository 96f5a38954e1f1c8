/*
 * Creates the styled route map, which both the plain wizard form below and the registry form with
 * a map attach to their wizard.
 */
#include "uBaseAssMap.h"

#include <QApplication>
#include <QStyle>

TKyJvWizardRouteMapNodes* CriarMapaRota(TKyJvWizard* wizard)
{
    auto* map = new TKyJvWizardRouteMapNodes(wizard);
    map->setObjectName(QStringLiteral("Vizo"));
    map->setFixedWidth(135);
    map->setColor(QColor(0, 121, 112));
    QFont font(QStringLiteral("Tahoma"));
    // The size is in pixels, so the text keeps its proportion to the fixed width of 135.
    font.setPixelSize(11);
    map->setFont(font);
    map->setFontColor(Qt::white);
    map->setIndent(4);
    map->setSelectedColor(QColor(255, 194, 0));
    map->setLineColor(QColor(89, 89, 89));
    // The picture comes from the running application's style, so the QApplication must already
    // exist.
    map->setPicture(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
    return map;
}

TFBaseAssMap::TFBaseAssMap(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    Vizo = CriarMapaRota(Assistente);
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Back, K::Finish, K::Cancel});
}
