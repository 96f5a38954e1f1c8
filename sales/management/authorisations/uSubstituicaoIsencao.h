#pragma once

// The back office's grant of exemptions on a substitution or rebooking of a ticket (the fine, the stretch difference, a
// change of stretch).

#include "uAutorizacaoPassagem.h"

class TFSubstituicaoIsencao : public TFAutorizacaoPassagem {
    Q_OBJECT
public:
    explicit TFSubstituicaoIsencao(QWidget* AOwner = nullptr);
};

TFSubstituicaoIsencao* ExibirSubstituicaoIsencao();
