#pragma once

// "Relatório de pontos fidelidade": the tickets of the sales of a period on which loyalty points
// were redeemed, optionally of one customer, with each ticket's share of the points value, its
// totals, the ticket detail and the grid's commands.

#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TKywwDBDateTimePicker;
class TKywwNavButton;

class TFormRelPontosFidelidade : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFormRelPontosFidelidade(QWidget* AOwner = nullptr);

    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtCliente_CPF = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDBGrid* cxGridDados = nullptr;
    TKyDBGridFooter* cxGridDadosRodape = nullptr;
    TKyGridComandos* popDados = nullptr;
    TKywwNavButton* navBPeDetalhes = nullptr;

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void ValidarParametros();
    void CarregarResultado();
    void edtCliente_CPFButtonClick();
    void edtCliente_CPFValidate();
    void navBPeDetalhesClick();

private:
    TKyDataSource* dtsDados = nullptr;
};

TFormRelPontosFidelidade* ExibirRelPontosFidelidade();
