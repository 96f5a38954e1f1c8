#pragma once

// "Relatório de liberação de cortesia": an optional agency and a sale period, then the courtesy
// tickets priced by the fare engine, those without a fare painted sky blue (LiberacaoCortesia.h).
// The opener brings an open window forward or makes one.

#include "LiberacaoCortesia.h"
#include "uBaseAssMap.h"

class QAction;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFRelCortesia : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelCortesia(QWidget* AOwner = nullptr);
    ~TFRelCortesia() override;

    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    WizardPage* pagDados = nullptr;
    TKyClientDataSet* cdsPassagem = nullptr;
    TKyDBGrid* Grid = nullptr;
    QAction* mniDetalhesPassagem = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosCortesia Parametros() const;
    void Carregar();
    // The background of a row of the grid: sky blue without a fare, none (the grid's) otherwise.
    QColor CorLinha(int Linha) const;

private:
    TKyDataSource* dtsPassagem = nullptr;
};

TFRelCortesia* ExibirRelCortesia();
void RegistrarRelCortesia();
