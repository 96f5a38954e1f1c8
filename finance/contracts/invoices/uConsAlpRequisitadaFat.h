#pragma once

// "Consulta de ALP requisitada para faturamento": the confirmed requisitioned vouchers of a period
// (by contract, agency, invoiced state and kind of client), invoiced ones painted green, marked by
// the user and turned into an invoice on the ALP invoicing screen ("Gerar fatura"); "Fatura" opens
// the invoice of an invoiced row. The list is FaturaAlp.h's AbrirAlpsAFaturar.

#include "FaturaAlp.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyButton;
class TKyLabel;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;

class TFConsAlpRequisitadaFat : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsAlpRequisitadaFat(QWidget* AOwner = nullptr);

    WizardPage* pagLista = nullptr;
    TKyComboEdit* edtContrato_Numero = nullptr;
    TKyEdit* edtContrato_Id = nullptr;
    TKyEdit* edtContrato_AprovadoEm = nullptr;
    TKyEdit* edtContrato_AprovadoPor = nullptr;
    TKyEdit* edtContrato_Cliente_Id = nullptr;
    TKyEdit* edtContrato_Cliente_Nome = nullptr;
    TKyEdit* edtContrato_Empresa_Id = nullptr;
    TKyEdit* edtContrato_Empresa_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboBox* cbxFiltroExtra = nullptr;
    TKyComboBox* cbxTipoCliente = nullptr;
    TKyClientDataSet* cdsLista = nullptr;
    TKyDataSource* dtsLista = nullptr;
    TKyDBGrid* grdLista = nullptr;
    TKyLabel* lblTotal = nullptr;
    TKyButton* btnTodos = nullptr;
    TKyButton* btnNenhum = nullptr;
    TKyButton* btnDetalhes = nullptr;
    TKyButton* btnGerarFatura = nullptr;
    TKyButton* btnFatura = nullptr;
    TKyButton* btnExportar = nullptr;

    TFiltroAlpAFaturar Filtro() const;
    // The list of the parameters rebuilt, marks cleared; the footer's total.
    void Consultar();
    void Marcar(bool Todos);
    // The marked rows in list order.
    QList<TAlpMarcada> Marcadas() const;
    void btnGerarFaturaClick();
    void btnFaturaClick();
    void btnDetalhesClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void atualizarBotoes();

    TKyEventos FEventos; // the last member
};

// A new screen each call.
TFConsAlpRequisitadaFat* AbrirConsAlpRequisitadaFat();
