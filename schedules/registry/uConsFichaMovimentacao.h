#pragma once

// "Ficha de Movimentação": the movement sheet of one trip. The user picks a stretch driven by a
// driver pair or a bridge driver, checks its stops with the driver at the wheel, and prints the
// sheet through its report template, without closing the screen. Created modally by the
// departure lookup for the trip of its selected departure.

#include "FichaMovimentacao.h"
#include "uBaseAssMap.h"

#include <vector>

class QTabWidget;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;

class TFormConsFichaMovimentacao : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFormConsFichaMovimentacao(QWidget* AOwner = nullptr);

    // The template the sheet prints through, looked up in the templates' folder.
    static constexpr const char* SModelo = "FICHA_DE_MOVIMENTACAO.json";

    int vViagem_id = 0;
    TKyClientDataSet* cdsTrecho = nullptr;
    TKyDataSource* dtsTrecho = nullptr;
    TKyDBGrid* grdTrecho = nullptr;
    QTabWidget* pgcMotoristas = nullptr;
    TKyClientDataSet* cdsMotorista = nullptr;
    TKyDataSource* dtsMotorista = nullptr;
    TKyDBGrid* grdMotorista = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsParadas = nullptr;
    TKyDataSource* dtsParadas = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKyClientDataSet* cdsMotoristas = nullptr;

    // Loads the trip's stretches; true when it has at least one.
    bool carregar(int Id);
    // The stops and crew of the selected stretch.
    void CarregarResultado();
    void ImprimirFicha();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void MostrarMotoristas();
    std::vector<TTrechoFicha> FTrechos;
};

// Creates the sheet for the trip and shows it modally when the trip has stretches to print; false
// (nothing shown) otherwise. Freed either way.
bool AbrirFichaMovimentacao(int Viagem_Id);
