/*
 * Binds the shared ticket authorisation screen to the SubstituicaoIsencao kind and adds no
 * behaviour of its own.
 */
#include "uSubstituicaoIsencao.h"

TFSubstituicaoIsencao::TFSubstituicaoIsencao(QWidget* AOwner)
    : TFAutorizacaoPassagem(TTipoAutorizacao::SubstituicaoIsencao, AOwner)
{
    setObjectName(QStringLiteral("FSubstituicaoIsencao"));
}

TFSubstituicaoIsencao* ExibirSubstituicaoIsencao()
{
    return ShowForm<TFSubstituicaoIsencao>(nullptr);
}
