/*
 * Sets up the series editor purely through the arguments given to its base class, which supplies
 * the grid.
 */
#include "uCadSerieImpresso.h"

#include "KyFormUtils.h"

TFCadSerieImpresso::TFCadSerieImpresso(QWidget* AOwner)
    : TFCadCodigoImpresso(AOwner, "SerieImpresso", "Séries de impresso", "Cadastro de séries de impresso.", 150)
{
    setObjectName(QStringLiteral("FCadSerieImpresso"));
}

TFCadSerieImpresso* ExibirCadSerieImpresso()
{
    return ShowForm<TFCadSerieImpresso>(nullptr);
}
