#pragma once

// "Consulta de cupom de desconto": the confirmed coupons, once per ticket that used them (a coupon
// without use once), filtered by emission, agencies, user, use date, code and emitter, with the
// totals paid and discounted. It only reads; "Detalhes da passagem" opens a row's ticket.

#include "Cupons.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyAgrupamentoGrade;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;

class TFConsCupomDesconto : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsCupomDesconto(QWidget* AOwner = nullptr);

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    TParametrosConsultaCupom Parametros() const;
    // The period checks, then the search into the result list and its totals.
    void Consultar();
    void navDetalhesPassagemClick();
    void navExportarClick();

    TKywwDBDateTimePicker* edtDataEmissao_Inicial = nullptr;
    TKywwDBDateTimePicker* edtDataEmissao_Final = nullptr;
    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyComboEdit* edtUsuarioEmitente_Codigo = nullptr;
    TKyEdit* edtUsuarioEmitente_Nome = nullptr;
    TKyComboEdit* edtAgenciaEmitentePassagem_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitentePassagem_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataUtilizacao_inicial = nullptr;
    TKywwDBDateTimePicker* edtDataUtilizacao_final = nullptr;
    TKyEdit* edtCupom = nullptr;
    TKyComboBox* cbxEmissor = nullptr;
    WizardPage* pagResultado = nullptr;
    TKywwDBNavigator* navResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKyAgrupamentoGrade* Grupos = nullptr;
    TKyEdit* edtQuantidade = nullptr;
    TKyEdit* edtTotalPago = nullptr;
    TKyEdit* edtTotalDesconto = nullptr;
    TKyClientDataSet* cdsResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;

private:
    TKyEventos FEventos; // the last member
};

TFConsCupomDesconto* ExibirConsCupomDesconto();
