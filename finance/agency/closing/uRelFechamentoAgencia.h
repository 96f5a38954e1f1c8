#pragma once

// "Relatório fechamento agência": the partner agencies' closings of a period of at most 31 days,
// with the payment of a closing's boleto, its daily detail, its commission statement, the closings
// carried into it, the history of its payments and the printed list.

#include "DateTime.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <functional>
#include <memory>

class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyGridComandos;
class TKywwDBDateTimePicker;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFRelFechamentoAgencia : public TFBaseAssMap {
    Q_OBJECT
public:
    // Hoje: the day the dates default from (yesterday), the machine's unless a test gives one.
    explicit TFRelFechamentoAgencia(QWidget* AOwner = nullptr, TDateTime Hoje = TDateTime::today());
    ~TFRelFechamentoAgencia() override;

    WizardPage* pagResultado = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;
    TKywwNavButton* btnLancarPagamento = nullptr;
    TKywwNavButton* btnDetalhesFechamento = nullptr;
    TKywwNavButton* btnExtratoComissao = nullptr;
    TKywwNavButton* btnSaldoAcumulado = nullptr;
    TKywwNavButton* btnImprimir = nullptr;
    TKywwNavButton* btnHistorico = nullptr;
    TKyDataSource* dtsDados = nullptr;
    TKyDBGrid* cxGridDados = nullptr;
    TKyDBGridFooter* cxGridDadosRodape = nullptr;
    TKyGridComandos* popDados = nullptr;
    // The result list (none before the first query and after a failed one).
    TKyZReadOnlyQuery* QDados() const { return FDados.get(); }
    int Empresa_Id() const { return FEmpresa_Id; }

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void ValidarParametros();
    void Consultar();
    void AtualizarAcoes();
    void LancarPagamento();
    void DetalhesFechamento();
    void ExtratoComissao();
    void SaldoAcumulado();
    void Imprimir();
    void Historico();

private:
    void configurarGrade();

    int FEmpresa_Id = 0;
    std::unique_ptr<TKyZReadOnlyQuery> FDados;
    TKyEventos FEventos;
};

TFRelFechamentoAgencia* ExibirRelFechamentoAgencia();
