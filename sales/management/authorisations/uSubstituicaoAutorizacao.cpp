/*
 * Binds the shared ticket authorisation screen to the Substituicao kind; all other behaviour comes
 * from the base form.
 */
#include "uSubstituicaoAutorizacao.h"

TFSubstituicaoAutorizacao::TFSubstituicaoAutorizacao(QWidget* AOwner)
    : TFAutorizacaoPassagem(TTipoAutorizacao::Substituicao, AOwner)
{
    setObjectName(QStringLiteral("FSubstituicaoAutorizacao"));
}

TFSubstituicaoAutorizacao* ExibirSubstituicaoAutorizacao()
{
    return ShowForm<TFSubstituicaoAutorizacao>(nullptr);
}
