/*
 * Declares a wizard form built on TFBaseAssMap: criteria live in its public widgets, and the
 * outcome of a load lives in the private FResultado. Parametros is const, so gathering the
 * criteria leaves the form's own members untouched, while outside code can read the outcome
 * through Resultado but cannot replace it. The click handlers are public, so they can be called
 * directly as well as from buttons.
 */
#pragma once

// The free and partially discounted tickets of a sale or trip period, filtered by agency (one, or
// a list of agencies), agent, company, granting authority, state, stretch, boarding and kind, with
// their paid and full fares and the totals; each ticket opens in the ticket detail and the result
// is exported.

#include "GratuitasParciais.h"
#include "uBaseAssMap.h"

#include <array>

// Forward declarations are enough because the class holds only pointers to these types. Code that
// calls their methods needs the matching widget header.
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBDateTimePicker;
class TKywwDBNavigator;
class TKywwNavButton;

class TFRelDemoPasGratuitasParciais : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelDemoPasGratuitasParciais(QWidget* AOwner = nullptr);

    WizardPage* pagAgencias = nullptr;
    WizardPage* pagResultado = nullptr;
    TKywwDBDateTimePicker* edtVendaInicial = nullptr;
    TKywwDBDateTimePicker* edtVendaFinal = nullptr;
    TKywwDBDateTimePicker* edtViagemInicial = nullptr;
    TKywwDBDateTimePicker* edtViagemFinal = nullptr;
    TKyEdit* edtNomeComecando = nullptr;
    TKyEdit* edtNomeContendo = nullptr;
    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyComboEdit* edtAgenteEmitente_Codigo = nullptr;
    TKyEdit* edtAgenteEmitente_Nome = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtPoderConcedente_Id = nullptr;
    TKyEdit* edtPoderConcedente_Descricao = nullptr;
    TKyComboEdit* edtUF_Sigla = nullptr;
    TKyEdit* edtUF_Nome = nullptr;
    TKyComboBox* cbxTipoTrecho = nullptr;
    TKyComboBox* cbxSituacao = nullptr;
    // The empty braces set each slot to null, so a slot without a check box is a null pointer, not
    // garbage. QtdGratuitas and QtdParciais fix the two lengths separately, so an index into one
    // array means nothing in the other.
    std::array<TKyCheckBox*, QtdGratuitas> ckbGratuitas{};
    std::array<TKyCheckBox*, QtdParciais> ckbParciais{};
    TKyCheckBox* ckbNovaEmissao = nullptr;
    TKyClientDataSet* cdsAgenciaEmitente = nullptr;
    TKyDataSource* dtsAgenciaEmitente = nullptr;
    TKyDBGrid* grdAgenciaEmitente = nullptr;
    TKywwDBNavigator* navAgenciaEmitente = nullptr;
    TKywwNavButton* navAgenciaEmitenteNovo = nullptr;
    TKywwNavButton* navAgenciaEmitenteGrupo = nullptr;
    TKywwNavButton* navAgenciaEmitenteLimpar = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKywwNavButton* navDetalhesPassagem = nullptr;
    TKywwNavButton* btnExportar = nullptr;
    TKywwNavButton* navAtualizar = nullptr;
    TKyEdit* edtQuantidade = nullptr;
    TKyEdit* edtTotalPaga = nullptr;
    TKyEdit* edtTotalReal = nullptr;
    // Returns a reference into the form, valid only while the form lives; copy what has to outlast
    // it.
    const TResultadoGratuitasParciais& Resultado() const { return FResultado; }

    TParametrosGratuitasParciais Parametros() const;
    // ToPage is a reference to the caller's pointer, so an override can read the target page and
    // also redirect the change.
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void btnExportarClick();
    void navAtualizarClick();
    void navDetalhesPassagemClick();
    void navAgenciaEmitenteNovoClick();
    void navAgenciaEmitenteGrupoClick();
    void navAgenciaEmitenteLimparClick();

protected:
    void FormCreate() override;

private:
    void Carregar();

    TResultadoGratuitasParciais FResultado;
};

TFRelDemoPasGratuitasParciais* ExibirRelDemoPasGratuitasParciais();
