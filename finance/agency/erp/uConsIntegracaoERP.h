#pragma once

// "Consulta integração ERP": for a period of at most 15 days after its first, what the ERP
// hand-over's procedures compute (vouchers per company, agency and day, narrowed by the agency
// page; cards per day), each summary with its detail following the current row 300 ms after the
// last move, and the state of each integration row, whose Reprocessar mark the user ticks or
// clears. The queries and the mark are IntegracaoERP.h's.

#include "DateTime.h"
#include "IntegracaoERP.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class QTimer;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TKyRadioGroup;
class TKywwDBDateTimePicker;
class TPaginaAgencias;

class TFConsIntegracaoERP : public TFBaseAssMap {
    Q_OBJECT
public:
    // Hoje: the workstation's day; the dates start on the day before.
    explicit TFConsIntegracaoERP(QWidget* AOwner = nullptr, TDateTime Hoje = TDateTime::today());

    WizardPage* pagAgencias = nullptr;
    WizardPage* pagVoucher = nullptr;
    WizardPage* pagCartao = nullptr;
    WizardPage* pagSituacao = nullptr;

    TKyRadioGroup* rgpTipoIntegracao = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TPaginaAgencias* Agencias() const { return FAgencias; }

    TKyClientDataSet* cdsVoucher = nullptr;
    TKyClientDataSet* cdsVoucherDetalhe = nullptr;
    TKyClientDataSet* cdsCartao = nullptr;
    TKyClientDataSet* cdsCartaoDetalhe = nullptr;
    TKyClientDataSet* cdsSituacao = nullptr;
    TKyDataSource* dtsVoucher = nullptr;
    TKyDataSource* dtsVoucherDetalhe = nullptr;
    TKyDataSource* dtsCartao = nullptr;
    TKyDataSource* dtsCartaoDetalhe = nullptr;
    TKyDataSource* dtsSituacao = nullptr;
    TKyDBGrid* grdVoucher = nullptr;
    TKyDBGrid* grdVoucherDetalhe = nullptr;
    TKyDBGrid* grdCartao = nullptr;
    TKyDBGrid* grdCartaoDetalhe = nullptr;
    TKyDBGrid* grdSituacao = nullptr;
    TKyDBGridFooter* grdVoucherRodape = nullptr;
    TKyDBGridFooter* grdVoucherDetalheRodape = nullptr;
    TKyDBGridFooter* grdCartaoRodape = nullptr;
    TKyDBGridFooter* grdCartaoDetalheRodape = nullptr;
    TKyDBGridFooter* grdSituacaoRodape = nullptr;
    TKyGridComandos* popSituacao = nullptr;
    // The detail filters, one shot of 300 ms; a test fires them by hand.
    QTimer* TmrFiltroVoucher = nullptr;
    QTimer* TmrFiltroCartao = nullptr;

    erp::TTipoIntegracao Tipo() const;
    erp::TParametrosERP Parametros();
    void SelecionarTipo();
    void ValidarParametros();
    void ConsultarVoucher();
    void ConsultarCartao();
    void ConsultarSituacao();
    // The detail of the summary's current row (the timers' work).
    void FiltrarVoucher();
    void FiltrarCartao();
    // The current situation row's mark as the user left it written to its integration row; the
    // former mark back (and the message) when refused or failed.
    void ReprocessarAlterado();
    // "Reprocessar todos os não integrados".
    void ReprocessarTodos();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    void criarResultados();
    void prepararSituacao();
    // The mark of the current row set without reprocessing it.
    void restaurarMarca(int Valor);
    // Writes the current row's mark; false (the former one restored) on a refusal or a failure.
    bool reprocessarAtual(int Anterior);

    TPaginaAgencias* FAgencias = nullptr; // owned by the form
    int FEmpresa_Id = 0;
    bool FGravandoMarca = false;
    TKyEventos FEventos;
};

// The single normal instance, brought to the front or created.
TFConsIntegracaoERP* ExibirConsIntegracaoERP();
