#pragma once

// "Relatório de envio de viagens e vendas": the trips and the ticket sales of a period sent to the
// regulator's trip monitoring, each on its tab, each written to a spreadsheet the user names.

#include "Monitriip.h"
#include "uBase.h"

#include <memory>

class QAction;
class QTabWidget;
class TKyButton;
class TKyDataSource;
class TKyDateTimePicker;
class TKyDBGrid;

class TFRelEnvioViagens : public TFBase {
    Q_OBJECT
public:
    explicit TFRelEnvioViagens(QWidget* AOwner = nullptr);

    QTabWidget* pgcRelatorios = nullptr;
    TKyDateTimePicker* dtpInicialViagens = nullptr;
    TKyDateTimePicker* dtpFinalViagens = nullptr;
    TKyButton* btnPesqViagens = nullptr;
    TKyDBGrid* cxGridViagens = nullptr;
    TKyDateTimePicker* dtpInicialVendas = nullptr;
    TKyDateTimePicker* dtpFinalVendas = nullptr;
    TKyButton* btnPesqVendas = nullptr;
    TKyDBGrid* cxGridVendas = nullptr;
    QAction* ExportarparaExcel1 = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QEnvioViagens;
    std::unique_ptr<TKyZReadOnlyQuery> QEnvioVendas;

    void PesquisarViagens();
    void PesquisarVendas();
    void ExportarparaExcel1Click();
    void FormShow() override;

private:
    TKyDataSource* dtsViagens = nullptr;
    TKyDataSource* dtsVendas = nullptr;
};

TFRelEnvioViagens* ExibirRelEnvioViagens();
