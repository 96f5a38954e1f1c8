#pragma once

// "Demonstrativo de Voucher e BPe", first version: for a period and a CEEM, the vouchers the
// agencies sold (with their refund fines and the substitutions into vouchers), the agency
// vouchers, the voucher cancellations, refunds and substitutions with money to give back, and the
// BP-e issued, refunded and substituted with money received, on four result pages, each loaded
// when moved onto going forward and kept when going back. The statements and lists are
// DemoVoucherBPev1.h's; the pages are built as the current version's (uPaginasVoucherBPe.h).

#include "DemoVoucherBPev1.h"
#include "uBaseAssMap.h"
#include "uPaginasVoucherBPe.h"

#include <array>

class TKyComboEdit;
class TKyEdit;
class TKywwDBDateTimePicker;

class TFDemoVoucherBPe : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDemoVoucherBPe(QWidget* AOwner = nullptr);

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtCEEMEmitente_Codigo = nullptr;
    TKyEdit* edtCEEMEmitente_Descricao = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;

    struct TResultado : TResultadoVoucherBPe {
        voucherBPev1::TPagina Tipo;
    };
    std::array<TResultado, 4> Resultados;
    TResultado& Resultado(voucherBPev1::TPagina Pagina);

    WizardPage* pagVoucher = nullptr;
    WizardPage* pagVoucherALP = nullptr;
    WizardPage* pagReembolso = nullptr;
    WizardPage* pagBPe = nullptr;
    TKyClientDataSet* cdsVoucher = nullptr;
    TKyClientDataSet* cdsVoucherALP = nullptr;
    TKyClientDataSet* cdsReembolso = nullptr;
    TKyClientDataSet* cdsBPe = nullptr;

    voucherBPe::TParametros Parametros();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // Empties the page's list and runs its loads, each with its wait window and Cancel (the refund
    // page's three under one); the grid shows the list again afterwards.
    void Carregar(voucherBPev1::TPagina Pagina);
    void DetalhesClick(voucherBPev1::TPagina Pagina);

private:
    void criarParametros();
    TEditsVoucherBPe edits() const
    {
        return {edtEmpresa_Codigo, edtEmpresa_Nome, edtAgencia_Codigo, edtAgencia_Nome,
                edtUF_Sigla,       edtUF_Nome,      edtDataInicial,    edtDataFinal};
    }
};

// The single normal instance, brought to the front or created.
TFDemoVoucherBPe* ExibirDemoVoucherBPe();
