#pragma once

// "Relatório de comportamento de compras de clientes": the valid tickets of identified customers
// in a period, each with the customer's contact data and purchase profile (count, recency,
// average and, on request, the frequency the database computes), with the ticket detail, the
// person registry and the grid's commands.

#include "uBaseDemonstrativo.h"

class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGridComandos;
class TKyRadioGroup;
class TKywwDBDateTimePicker;
class TKywwNavButton;

class TFRelComportamentoComprasCliente : public TFBaseDemonstrativo {
    Q_OBJECT
public:
    explicit TFRelComportamentoComprasCliente(QWidget* AOwner = nullptr);

    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtCliente_Id = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKyRadioGroup* rgpFiltrarPor = nullptr;
    TKyCheckBox* chkCalcularFrequencia = nullptr;
    TKyComboBox* cbxFrequenciaMinima = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDBGrid* cxGridDados = nullptr;
    TKyGridComandos* popDados = nullptr;
    TKywwNavButton* navDetalhesPassagem = nullptr;
    TKywwNavButton* navCadastro = nullptr;
    TKywwNavButton* navExportar = nullptr;
    TKywwNavButton* navEnviarPromocao = nullptr;

    void edtCliente_IdValidate();
    void edtLinha_CodigoValidate();
    void edtUF_SiglaValidate();
    void navDetalhesPassagemClick();
    void navCadastroClick();

protected:
    void EntrarResultado(WizardPage* Pagina) override;

private:
    TKyDataSource* dtsDados = nullptr;
};

TFRelComportamentoComprasCliente* ExibirRelComportamentoComprasCliente();
