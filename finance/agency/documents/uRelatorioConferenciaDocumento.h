#pragma once

// "Conferência de documentos": for a period, companies, agencies and ticket types, the documents
// each agency produced are recorded into day-by-day checks (ConferenciaDocumento.h) and shown as a
// month grid, one row per company and agency, one icon per day; a day opens its items or its cash
// closing.

#include "ConferenciaDocumento.h"
#include "DateTime.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class Field;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;
class TPaginaAgencias;
class TPaginaEmpresas;

class TfrmRelatorioConferenciaDocumento : public TFBaseAssMap {
    Q_OBJECT
public:
    // Hoje: the workstation's day the dates default to.
    explicit TfrmRelatorioConferenciaDocumento(QWidget* AOwner = nullptr, TDateTime Hoje = TDateTime::today());

    WizardPage* pagEmpresas = nullptr;
    WizardPage* pagAgencias = nullptr;
    WizardPage* pagTipoBilhetes = nullptr;
    WizardPage* pagResumo = nullptr;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKywwDBDateTimePicker* edtDataInicial = nullptr;
    TKywwDBDateTimePicker* edtDataFinal = nullptr;

    TKyClientDataSet* cdsEmpresaEmtente = nullptr;
    TKyDataSource* dtsEmpresaEmtente = nullptr;
    TKywwDBNavigator* navEmpresaEmtente = nullptr;
    TKyDBGrid* grdEmpresaEmtente = nullptr;
    TPaginaAgencias* Agencias() const { return FAgencias; }
    TKyClientDataSet* cdsTiposBilhetes = nullptr;
    TKyDataSource* dtsTiposBilhetes = nullptr;
    TKywwDBNavigator* navTiposBilhetes = nullptr;
    TKyDBGrid* grdTiposBilhetes = nullptr;
    TKyClientDataSet* cdsResumo = nullptr;
    TKyDataSource* dtsResumo = nullptr;
    TKywwDBNavigator* navResumo = nullptr;
    TKywwNavButton* navResumoDetalhar = nullptr;
    TKywwNavButton* navResumoMovimentoFinanceiro = nullptr;
    TKyDBGrid* grdResumo = nullptr;

    // The parameters as the pages hold them (the typed codes zero-filled, the lists' ids).
    conferencia::TParametrosConferencia Parametros();
    // The ticket-type codes handed to the per-item screen: validated two-digit codes only.
    QStringList TiposDeBilhetes();
    void GerarResumo();
    // The day of the chosen column in the current row; refuses a column that is no day.
    TDateTime DiaEscolhido();
    void AbrirDetalhes();
    void MovimentoFinanceiro();
    // The parameter "TiposDeBilhetesConferenciaDocumento" into the ticket-type list.
    void PreencherTiposBilhetes();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void FormShow() override;

private:
    void validarParametros();
    void validarAgencia();
    void tipoBilheteSetText(Field& Campo, const QString& Texto);
    void ordenarPorColuna(int Coluna);

    TPaginaAgencias* FAgencias = nullptr;
    TPaginaEmpresas* FEmpresas = nullptr;
    bool FTiposLidos = false;
    TKyEventos FEventos;
};

TfrmRelatorioConferenciaDocumento* ExibirRelatorioConferenciaDocumento();
