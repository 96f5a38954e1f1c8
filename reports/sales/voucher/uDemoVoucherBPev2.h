#pragma once

// "Demonstrativo de Voucher e BPe": for a period, what the agencies sold and refunded as
// vouchers, agency vouchers and service vouchers, and what they issued as fiscal tickets and
// service invoices, on eight result pages, each loaded when moved onto going forward and kept
// when going back. The statements and the lists' fields are DemoVoucherBPe.h's; the agency page
// is TPaginaAgencias; the results leave through each grid's menu.

#include "DemoVoucherBPe.h"
#include "uBaseAssMap.h"
#include "uPaginasVoucherBPe.h"

#include <array>

class TKyAgrupamentoGrade;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaAgencias;

class TFDemoVoucherBPev2 : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoVoucherBPev2(QWidget* AOwner = nullptr);

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;

    TPaginaAgencias* Agencias = nullptr; // owned by the form
    WizardPage* pagAgencias = nullptr;
    TKyClientDataSet* cdsAgenciaEmitente = nullptr;

    // A result page with its list, grid, footer, menu and grouping, by the page's suffix
    // (pagVoucher, cdsVoucher, dtsVoucher, navVoucher, cxGridVoucher, popVoucher, ...).
    struct TResultado : TResultadoVoucherBPe {
        voucherBPe::TPagina Tipo;
    };
    std::array<TResultado, 8> Resultados;
    TResultado& Resultado(voucherBPe::TPagina Pagina);

    WizardPage* pagVoucher = nullptr;
    WizardPage* pagVoucherALP = nullptr;
    WizardPage* pagVoucherServicos = nullptr;
    WizardPage* pagReembolso = nullptr;
    WizardPage* pagBPe = nullptr;
    WizardPage* pagReembolsoFiscal = nullptr;
    WizardPage* pagNotaFiscal = nullptr;
    WizardPage* pagTaxaAdministrativa = nullptr;
    TKyClientDataSet* cdsVoucher = nullptr;
    TKyClientDataSet* cdsVoucherALP = nullptr;
    TKyClientDataSet* cdsVoucherServicos = nullptr;
    TKyClientDataSet* cdsReembolso = nullptr;
    TKyClientDataSet* cdsBPe = nullptr;
    TKyClientDataSet* cdsReembolsoFiscal = nullptr;
    TKyClientDataSet* cdsNotaFiscal = nullptr;
    TKyClientDataSet* cdsTaxaAdministrativa = nullptr;

    // The parameters as the page holds them now; the agency list only while "Agência" is empty.
    voucherBPe::TParametros Parametros();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // Empties the page's list and loads it with its statements, the wait window with Cancel
    // shown meanwhile; the grid shows it again afterwards.
    void Carregar(voucherBPe::TPagina Pagina);
    void CarregarVoucher() { Carregar(voucherBPe::TPagina::Voucher); }
    void CarregarVoucherALP() { Carregar(voucherBPe::TPagina::VoucherALP); }
    void CarregarVoucherServicos() { Carregar(voucherBPe::TPagina::VoucherServicos); }
    void CarregarReembolso() { Carregar(voucherBPe::TPagina::Reembolso); }
    void CarregarBPe() { Carregar(voucherBPe::TPagina::BPe); }
    void CarregarReembolsoFiscal() { Carregar(voucherBPe::TPagina::ReembolsoFiscal); }
    void CarregarNotaFiscal() { Carregar(voucherBPe::TPagina::NotaFiscal); }
    void CarregarTaxaAdministrativa() { Carregar(voucherBPe::TPagina::TaxaAdministrativa); }
    // "Detalhes": the row's ticket in the ticket-detail screen; on the ALP page the row's voucher
    // in the tele-sale or the agency-voucher screen.
    void DetalhesClick(voucherBPe::TPagina Pagina);

private:
    void criarParametros();
    TEditsVoucherBPe edits() const
    {
        return {edtEmpresa_Codigo, edtEmpresa_Nome, edtAgencia_Codigo, edtAgencia_Nome,
                edtUF_Sigla,       edtUF_Nome,      edtDataInicial,    edtDataFinal};
    }
    void criarResultado(TResultado& R, const char* Titulo, const char* Subtitulo, const char* Detalhes,
                        const char* Dica);
};

// The single normal instance, brought to the front or created.
TFDemoVoucherBPev2* ExibirDemoVoucherBPev2();
// The opener of the main menu's item, registered once at the program's start.
void RegistrarDemoVoucherBPev2();
