#pragma once

// The free and benefit tickets of a sale period that were unmarked as not boarded, with a count
// per kind; each ticket opens in the ticket detail.

#include "GratuidadesNaoEmbarcadas.h"
#include "uBaseAssMap.h"

#include <array>

class TKyCheckBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKywwNavButton;

class TFRelGratuidadeNaoEmbarcadas : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelGratuidadeNaoEmbarcadas(QWidget* AOwner = nullptr);
    ~TFRelGratuidadeNaoEmbarcadas() override;

    WizardPage* pagRelatorio = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    // By TGratuidade.
    std::array<TKyCheckBox*, QtdGratuidades> ckbTipos{};
    TKyDataSource* dtsPassagem = nullptr;
    TKyDataSource* dtsTotais = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    TKyDBGrid* grdTotais = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;
    const TResultadoGratuidades& Resultado() const { return FResultado; }

    TParametrosGratuidades Parametros() const;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void navPassagemDetalhesClick();

private:
    void Carregar();

    TResultadoGratuidades FResultado;
};

TFRelGratuidadeNaoEmbarcadas* ExibirRelGratuidadeNaoEmbarcadas();
