/*
 * Binds the shared ticket authorisation screen to the TrocaTitular kind and leaves the rest to the
 * base form.
 */
#include "uTrocaTitularAutorizacao.h"

TFTrocaTitularAutorizacao::TFTrocaTitularAutorizacao(QWidget* AOwner)
    : TFAutorizacaoPassagem(TTipoAutorizacao::TrocaTitular, AOwner)
{
    setObjectName(QStringLiteral("FTrocaTitularAutorizacao"));
}

TFTrocaTitularAutorizacao* ExibirTrocaTitularAutorizacao()
{
    return ShowForm<TFTrocaTitularAutorizacao>(nullptr);
}
