#pragma once

// "Demonstrativo de movimento financeiro": for a period and a set of agencies, the vouchers sold,
// the refunds, both together, the occurrences, a summary per agency and a cash closing, each
// result page filled when it is entered going forward and kept when going back. The lists and
// their statements are MovimentoFinanceiro.h's; the agency page is TPaginaAgencias.

#include "DateTime.h"
#include "KyEventos.h"
#include "MovimentoFinanceiro.h"
#include "uBaseAssMap.h"

#include <functional>
#include <map>
#include <memory>

class TKyAgrupamentoGrade;
class TKyClientDataSet;
class TKyComboBox;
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

class TFDemoMovimentoFinanceiro : public TFBaseAssMap {
    Q_OBJECT
public:
    // Hoje: the workstation's day the dates default to.
    explicit TFDemoMovimentoFinanceiro(QWidget* AOwner = nullptr, TDateTime Hoje = TDateTime::today());

    WizardPage* pagAgencias = nullptr;
    WizardPage* pagVoucher = nullptr;
    WizardPage* pagReembolso = nullptr;
    WizardPage* pagAgrupado = nullptr;
    WizardPage* pagOcorrencia = nullptr;
    WizardPage* pagResumo = nullptr;
    WizardPage* pagFechamentoCaixa = nullptr;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKyComboBox* cbxTipoMovimento = nullptr;

    // The agency list of pagAgencias (cdsAgenciaEmitente, grdAgenciaEmitente and its navigator).
    TPaginaAgencias* Agencias() const { return FAgencias; }

    // The nine lists, created once (CriarCampos).
    TKyClientDataSet* cdsAgenciaEmitente = nullptr;
    TKyClientDataSet* cdsVoucher = nullptr;
    TKyClientDataSet* cdsReembolso = nullptr;
    TKyClientDataSet* cdsAgrupado = nullptr;
    TKyClientDataSet* cdsOcorrencia = nullptr;
    TKyClientDataSet* cdsResumo = nullptr;
    TKyClientDataSet* cdsFaturamento = nullptr;
    TKyClientDataSet* cdsFormaPagamento = nullptr;
    TKyClientDataSet* cdsComissao = nullptr;

    TKyDataSource* dtsVoucher = nullptr;
    TKyDataSource* dtsReembolso = nullptr;
    TKywwDBNavigator* navVoucher = nullptr;
    TKywwNavButton* navVoucherDetalhes = nullptr;
    TKyDBGrid* cxGridVoucher = nullptr;
    TKyDBGridFooter* cxGridVoucherRodape = nullptr;
    TKyGridComandos* popVoucher = nullptr;
    TKywwDBNavigator* navReembolso = nullptr;
    TKywwNavButton* navReembolsoDetalhes = nullptr;
    TKyDBGrid* cxGridReembolso = nullptr;
    TKyDBGridFooter* cxGridReembolsoRodape = nullptr;
    TKyGridComandos* popReembolso = nullptr;
    TKyDataSource* dtsAgrupado = nullptr;
    TKyDataSource* dtsOcorrencia = nullptr;
    TKyDataSource* dtsResumo = nullptr;
    TKyDataSource* dtsFaturamento = nullptr;
    TKyDataSource* dtsFormaPagamento = nullptr;
    TKyDataSource* dtsComissao = nullptr;
    TKywwDBNavigator* navAgrupado = nullptr;
    TKywwNavButton* navAgrupadoDetalhes = nullptr;
    TKyDBGrid* cxGridAgrupado = nullptr;
    TKyDBGridFooter* cxGridAgrupadoRodape = nullptr;
    TKyGridComandos* popAgrupado = nullptr;
    TKyAgrupamentoGrade* cxGridAgrupadoGrupos = nullptr;
    TKyDBGrid* cxGridOcorrencia = nullptr;
    TKyDBGridFooter* cxGridOcorrenciaRodape = nullptr;
    TKyGridComandos* popOcorrencia = nullptr;
    TKywwDBNavigator* navResumo = nullptr;
    TKywwNavButton* navResumoResumo = nullptr;
    TKyDBGrid* cxGridResumo = nullptr;
    TKyDBGridFooter* cxGridResumoRodape = nullptr;
    TKyGridComandos* popResumo = nullptr;
    TKyDBGrid* cxGridFaturamento = nullptr;
    TKyDBGridFooter* cxGridFaturamentoRodape = nullptr;
    TKyGridComandos* popFaturamento = nullptr;
    TKyDBGrid* cxGridFormaPagamento = nullptr;
    TKyDBGridFooter* cxGridFormaPagamentoRodape = nullptr;
    TKyGridComandos* popFormaPagamento = nullptr;
    TKyDBGrid* cxGridComissao = nullptr;
    TKyDBGridFooter* cxGridComissaoRodape = nullptr;
    TKyGridComandos* popComissao = nullptr;
    TKyEdit* edtDiferenca = nullptr;
    TKyEdit* edtAcerto = nullptr;

    // The parameters as the controls hold them now, the agency list read (its pending row saved)
    // only while "Agência" is empty.
    demonstrativo::TParametrosDemonstrativo Parametros();
    // What a list was last loaded with (none before its first load), and the record of it that
    // every loader makes as it starts.
    const demonstrativo::TParametrosDemonstrativo* ParametrosCarga(const TKyClientDataSet* Lista) const;
    void GuardarParametros(const TKyClientDataSet* Lista, const demonstrativo::TParametrosDemonstrativo& P);
    // The loader of a later page: run when its page is entered going forward, after the lists it
    // reads were loaded (the grouped and summary pages load the vouchers and refunds when empty).
    void DefinirCarga(WizardPage* Pagina, std::function<void()> Carga);

    void ValidarParametros();
    void CarregarVoucher();
    void CarregarReembolso();
    // The later pages' loaders, each into its list emptied by the page flow.
    void CarregarAgrupado();
    void CarregarOcorrencia();
    void CarregarResumo();
    void CarregarFechamentoCaixa();
    // The rows of "Resumo das formas de pagamentos", shown in the data dialog.
    void navResumoResumoClick();
    void navAgrupadoDetalhesClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    void navVoucherDetalhesClick();
    void navReembolsoDetalhesClick();

private:
    void CriarCampos();
    void criarParametros(TDateTime Hoje);
    void criarResultados();
    // Empties the list, runs its loader and binds the grid again when rows came back.
    void recarregar(TKyClientDataSet* Lista, TKyDataSource* Fonte, const std::function<void()>& Carga);
    void carregarSeVazia(TKyClientDataSet* Lista, TKyDataSource* Fonte, void (TFDemoMovimentoFinanceiro::*Carga)());
    // Reloads the list when it is empty or was loaded with other parameters than the current ones;
    // whether it did.
    bool carregarSeOutra(TKyClientDataSet* Lista, TKyDataSource* Fonte, void (TFDemoMovimentoFinanceiro::*Carga)());
    void criarPaginasResumo();

    TPaginaAgencias* FAgencias = nullptr; // owned by the form
    std::map<const TKyClientDataSet*, demonstrativo::TParametrosDemonstrativo> FCargas;
    std::map<WizardPage*, std::function<void()>> FCargasPaginas;
    TKyEventos FEventos;
};

// The single normal instance, brought to the front or created.
TFDemoMovimentoFinanceiro* ExibirDemoMovimentoFinanceiro();
// For the document check: a new modal instance for the company, agency and day, carried page by
// page to the cash closing when both codes are given, freed when closed or when a step fails.
void ExibirFechamentoCaixa(const QString& Empresa, const QString& Agencia, TDateTime Data);
