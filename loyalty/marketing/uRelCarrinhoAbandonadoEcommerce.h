#pragma once

// "Relatório de carrinhos abandonados do e-commerce": the seats the web shop's customers left in
// the cart in a period, one row per customer and e-mail, whether the cart was won back, with the
// grid's commands and the five-format "Exportar TXT".

#include "uBaseDemonstrativo.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyGridComandos;
class TKywwDBDateTimePicker;

class TFRelCarrinhoAbandonadoEcommerce : public TFBaseDemonstrativo {
    Q_OBJECT
public:
    explicit TFRelCarrinhoAbandonadoEcommerce(QWidget* AOwner = nullptr);

    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDBGrid* cxGridDados = nullptr;
    TKyDBGridFooter* cxGridDadosRodape = nullptr;
    TKyGridComandos* popDados = nullptr;

protected:
    void EntrarResultado(WizardPage* Pagina) override;

private:
    TKyDataSource* dtsDados = nullptr;
};

TFRelCarrinhoAbandonadoEcommerce* ExibirRelCarrinhoAbandonadoEcommerce();

// The period's pickers: an empty one "O campo '%s' não pode ficar em branco." (its label), a start
// after the end "Período inválido.", each on its picker.
void VerificarDatasPreenchidas(TKywwDBDateTimePicker* Inicial, TKywwDBDateTimePicker* Final);
