#pragma once

// The back office's grant of the permission to change a ticket's holder.

#include "uAutorizacaoPassagem.h"

class TFTrocaTitularAutorizacao : public TFAutorizacaoPassagem {
    Q_OBJECT
public:
    explicit TFTrocaTitularAutorizacao(QWidget* AOwner = nullptr);
};

TFTrocaTitularAutorizacao* ExibirTrocaTitularAutorizacao();
