#pragma once

// The queries of stock shipments: a parameters page each query fills with its filters, and the
// shipments found with "Atualizar", "Itens" and "Detalhes" (a double click acts as "Detalhes"
// while it is shown and enabled). A query checks its parameters in VerificarParametros and opens
// QRemessa when the result page is entered.

#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <memory>
#include <vector>

class TKyDataSource;
class TKyEdit;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFBaseConsRemessaEstoque : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFBaseConsRemessaEstoque(QWidget* AOwner = nullptr);
    ~TFBaseConsRemessaEstoque() override;

    WizardPage* pagRemessa = nullptr;
    TKywwDBNavigator* navRemessa = nullptr;
    TKywwNavButton* navRemessaAtualizar = nullptr;
    TKywwNavButton* navRemessaItem = nullptr;
    TKywwNavButton* navRemessaDetalhe = nullptr;
    TKyDBGrid* grdRemessa = nullptr;
    TKyDataSource* dtsRemessa = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QRemessa;

    // Every code edit of the parameters runs its look-up; a query raises its own errors after.
    virtual void VerificarParametros();
    // Opens the result again.
    virtual void Consultar() = 0;
    void grdRemessaDblClick();
    // Shows the opened result (after its columns are labelled).
    void MostrarResultado(std::unique_ptr<TKyZReadOnlyQuery> Resultado);

protected:
    // The code edits of the parameters, in their order, which VerificarParametros validates.
    std::vector<TKyEdit*> FCodigos;
    TKyEventos FEventos;
};
