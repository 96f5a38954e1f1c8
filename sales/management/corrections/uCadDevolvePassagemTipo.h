#pragma once

// The ticket refund types: a description, kept in upper case, and whether the type applies to the
// agency ("Sim"/"Não").

#include "KyEventos.h"
#include "uBaseAssDBGrid.h"

class TFCadDevolvePassagemTipo : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    explicit TFCadDevolvePassagemTipo(QWidget* AOwner = nullptr);

    void Preparar() override;

protected:
    void FormCreate() override;
    void dsMestreAfterOpen();
    void dsMestreBeforePost();

private:
    TKyEventos FEventos;
};

TFCadDevolvePassagemTipo* ExibirCadDevolvePassagemTipo();
