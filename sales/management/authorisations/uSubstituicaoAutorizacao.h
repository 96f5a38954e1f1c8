#pragma once

// The back office's grant of the permission to substitute or rebook a ticket.

#include "uAutorizacaoPassagem.h"

class TFSubstituicaoAutorizacao : public TFAutorizacaoPassagem {
    Q_OBJECT
public:
    explicit TFSubstituicaoAutorizacao(QWidget* AOwner = nullptr);
};

TFSubstituicaoAutorizacao* ExibirSubstituicaoAutorizacao();
