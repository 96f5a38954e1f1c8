#pragma once

// "Demonstrativo de atendimentos": the vouchers sold by tele-sales and on the internet, one row
// per voucher with its customer, passenger, attendant, agencies, amounts, voucher and payment
// situations, whether its tickets were issued, its chat protocol and whether it holds a return
// trip, for one issuing agency or a list of agencies, with the totals panel for the users granted
// it and the voucher opened in the tele-sale screen.

#include "uBaseDemonstrativo.h"

class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGridComandos;
class TKyGroupBox;
class TKyRadioGroup;
class TKywwDBDateTimePicker;
class TKywwNavButton;
struct TParametrosAtendimentos;

class TFAgenciaDigitalDemonstrativoAtendimentos : public TFBaseDemonstrativo {
    Q_OBJECT
public:
    explicit TFAgenciaDigitalDemonstrativoAtendimentos(QWidget* AOwner = nullptr);

    TKyComboBox* cbxTipo = nullptr;
    TKyEdit* edtNumero = nullptr;
    TKyComboBox* cbxSituacao = nullptr;
    TKyComboBox* cbxSituacaoPagamento = nullptr;
    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyComboEdit* edtAgenteEmitente_Codigo = nullptr;
    TKyEdit* edtAgenteEmitente_Nome = nullptr;
    TKyComboEdit* edtAgenciaDestino_Codigo = nullptr;
    TKyEdit* edtAgenciaDestino_Nome = nullptr;
    TKyComboEdit* edtCliente_Documento = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    TKyEdit* edtPassageiro = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyRadioGroup* rgpVendasRetorno = nullptr;
    TKyCheckBox* chkVendasEscuras = nullptr;
    WizardPage* pagAgencias = nullptr;
    WizardPage* pagResultado = nullptr;
    TKyClientDataSet* cdsAgencias = nullptr;
    TKyClientDataSet* cdsDados = nullptr;
    TKyDBGrid* grdAgencias = nullptr;
    TKyDBGrid* cxGridDados = nullptr;
    TKyGridComandos* popDados = nullptr;
    TKywwNavButton* navAgenciasNova = nullptr;
    TKywwNavButton* navAgenciasGrupo = nullptr;
    TKywwNavButton* navAgenciasLimpar = nullptr;
    TKywwNavButton* navDetalheAlp = nullptr;
    TKywwNavButton* navExportar = nullptr;
    TKywwNavButton* navAtualizar = nullptr;
    TKyGroupBox* grpTotais = nullptr;
    TKyEdit* edtPassagensEmitidas = nullptr;
    TKyEdit* edtPassagensPendentes = nullptr;
    TKyEdit* edtTotalPassagens = nullptr;
    TKyEdit* edtQuantidadeVendas = nullptr;

    void edtAgenciaEmitente_CodigoValidate();
    void edtAgenteEmitente_CodigoValidate();
    void edtAgenciaDestino_CodigoValidate();
    void edtCliente_DocumentoValidate();
    void navAgenciasNovaClick();
    void navAgenciasGrupoClick();
    void navAgenciasLimparClick();
    void navDetalheAlpClick();
    void Informacoes();
    // Runs the query again with the current parameters (the totals stay as they were).
    void Atualizar();

protected:
    void EntrarResultado(WizardPage* Pagina) override;

private:
    TParametrosAtendimentos Parametros() const;
    int m_cliente_Id = 0;
    TKyDataSource* dtsAgencias = nullptr;
    TKyDataSource* dtsDados = nullptr;
};

TFAgenciaDigitalDemonstrativoAtendimentos* ExibirAgenciaDigitalDemonstrativoAtendimentos();
