/*
 * Adds the route map to a registry whose first page shows Back but disables it.
 */
#include "uBaseAssDBMap.h"

TFBaseAssDBMap::TFBaseAssDBMap(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    using K = TKyJvWizardButtonKind;
    Vizo = CriarMapaRota(Assistente);
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Next, K::Cancel});
}
