#pragma once

// The models of the printed fiscal forms, and (with uCadSerieImpresso.h) their series: a code and a
// description each, by which the stock of printed forms and the ticket documents name them. Both
// registries are one grid over their table, ordered by code; the database refuses a repeated code.

#include "uBaseAssDBGrid.h"

// The grid of a code and a description over Tabela.
class TFCadCodigoImpresso : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    void Preparar() override;

protected:
    TFCadCodigoImpresso(QWidget* AOwner, const char* Tabela, const char* Titulo, const char* SubTitulo,
                        int ContextoAjudaPagina);
    void FormCreate() override;

private:
    const char* FTabela;
};

class TFCadModeloImpresso : public TFCadCodigoImpresso {
    Q_OBJECT
public:
    explicit TFCadModeloImpresso(QWidget* AOwner = nullptr);
};

TFCadModeloImpresso* ExibirCadModeloImpresso();
