#pragma once

// "Relatório de venda embarcada": the vouchers sold on board in a period per agency and agent, with
// the value paid and the ticket issued, each opened in the ticket detail; the grid exports.

#include "uBaseAssMap.h"

#include <memory>

class QMenu;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKywwNavButton;

class TFRelVendaEmbarcada : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelVendaEmbarcada(QWidget* AOwner = nullptr);
    ~TFRelVendaEmbarcada() override;

    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtAgente_Codigo = nullptr;
    TKyEdit* edtAgente_Nome = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKyDBGridFooter* grdResultadoRodape = nullptr;
    TKywwNavButton* navResultadoDetalhes = nullptr;
    QMenu* popResultado = nullptr;

    TKyClientDataSet* Resultado() const { return FResultado.get(); }
    void Executar();
    void Exportar();
    void Detalhes();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    std::unique_ptr<TKyClientDataSet> FResultado;
};

TFRelVendaEmbarcada* ExibirRelVendaEmbarcada();
