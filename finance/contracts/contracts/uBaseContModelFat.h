#pragma once

// The contract screen with a billing schedule for its requisitions: the page "Faturamento" with
// the billing option and its data (fixed dates, days of the month, days after a requisition's
// issue), the payment plan and the document type of the invoices' titles. Approval requires the
// schedule of the option chosen, and removes the data of the other options.

#include "uBaseContModel.h"

class QTabWidget;
class TKyDBRadioGroup;
class TKyDBGrid;

class TFBaseContModelFat : public TFBaseContModel {
    Q_OBJECT
public:
    explicit TFBaseContModelFat(QWidget* AOwner = nullptr);

    WizardPage* pagFaturamento = nullptr;
    TKyZDataSet* dsFatDataFixa = nullptr;
    TKyDataSource* dtsFatDataFixa = nullptr;
    TKyZDataSet* dsFatDiaMes = nullptr;
    TKyDataSource* dtsFatDiaMes = nullptr;
    TKyZDataSet* dsPlanoPagto = nullptr;
    TKyDataSource* dtsPlanoPagto = nullptr;
    TKyZDataSet* dsTipoDocumento = nullptr;
    TKyDataSource* dtsTipoDocumento = nullptr;
    TKyDBRadioGroup* rdbTipoFaturamento = nullptr;
    QTabWidget* pcTipoFaturamento = nullptr;
    TKyDBGrid* grdFatDataFixa = nullptr;
    TKyDBGrid* grdFatDiaMes = nullptr;

    void PrepararItem() override;
    void PrepararItemFaturamento();
    void mniAprovarContratoClick() override;
    // Only the tab of the option chosen is enabled, and shown.
    void AtualizarAbas();
    void rdbTipoFaturamentoChange();
    void pcTipoFaturamentoChange(int Aba);
    void LimparOutrasOpcoes();
    // Its billing dates and days go with it.
    void ExcluirItens(int Contrato_Id) override;

protected:
    void FormCreate() override;

private:
    TKyEventos FEventosFat; // the last member
};
