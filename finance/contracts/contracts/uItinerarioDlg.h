#pragma once

// "Itinerário": the four stops of an itinerary (origin, boarding, destination, alighting), the
// lines and vehicle types that serve them priced by the fare engine ("Filtrar"), and the one the
// user picks. The contract's version adds the quantity of tickets and checks, on OK, the contract's
// balance and states (PassagemRequisitada.h).

#include "uBaseDlg.h"
#include "uRegistros.h"

#include "Currency.h"

class TKyButton;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyGroupBox;

// What the itinerary dialogs take and give back.
struct TItinerario {
    TSeccionamento SeccInicial;
    TSeccionamento SeccEmbarque;
    TSeccionamento SeccFinal;
    TSeccionamento SeccDesembarque;
    int Linha_Id = 0;
    int TipoVeiculo_Id = 0;
    Currency Tarifa;
    Currency Seguro;
    Currency Adicional;
    Currency TaxaEmbarque;
    Currency DescontoRecurso;
};

class TFItinerarioDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFItinerarioDlg(QWidget* AOwner = nullptr);

    TKyGroupBox* grpSeccionamentos = nullptr;
    TKyComboEdit* edtOrigem_Codigo = nullptr;
    TKyEdit* edtOrigem_Nome = nullptr;
    TKyComboEdit* edtEmbarque_Codigo = nullptr;
    TKyEdit* edtEmbarque_Nome = nullptr;
    TKyComboEdit* edtDestino_Codigo = nullptr;
    TKyEdit* edtDestino_Nome = nullptr;
    TKyComboEdit* edtDesembarque_Codigo = nullptr;
    TKyEdit* edtDesembarque_Nome = nullptr;
    TKyEdit* edtQuantidade = nullptr;
    TKyButton* btnFiltrar = nullptr;
    TKyDBGrid* grdLinhas = nullptr;
    TKyClientDataSet* cdsLinhas = nullptr;
    TKyDataSource* dtsLinhas = nullptr;

    TItinerario FItinerario;

    // The record's four stops shown.
    void Apresentar(const TItinerario& Itinerario);
    // A typed code looked up (its name, empty for none); a known origin or destination fills an empty
    // boarding or alighting with itself.
    void ValidarCodigo(TKyComboEdit* Codigo);
    void btnFiltrarClick();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void FormCloseQuery(bool& CanClose) override;

protected:
    TFItinerarioDlg(QWidget* AOwner, bool ComQuantidade);
    // OK's check beyond the chosen row (the contract's dialog).
    virtual void VerificarEscolha() {}
    // Filtrar and OK follow the codes and the rows.
    void AtualizarBotoes() override;

private:
    struct TSecaoDlg {
        TKyComboEdit* Codigo;
        TKyEdit* Nome;
        TSeccionamento* Registro;
    };
    TSecaoDlg secao(TKyComboEdit* Codigo);
    void buscarSecao(TKyComboEdit* Codigo);
    void preencher(TKyComboEdit* Codigo, const TSeccionamento& S);
    void codigoMudou();
    void esvaziar();

    bool FApresentando = false;
};

class TFItinerarioContratoDlg : public TFItinerarioDlg {
    Q_OBJECT
public:
    explicit TFItinerarioContratoDlg(QWidget* AOwner = nullptr);

    int FContrato_Id = 0;
    int Quantidade() const;

protected:
    // "Quantidade" above 0, then the contract's balance and states.
    void VerificarEscolha() override;
};

// The dialog over the record's stops; on OK true with the chosen itinerary.
bool ExecutarItinerarioDlg(TItinerario& Itinerario);
// The contract's dialog; on OK true with the itinerary and the quantity.
bool ExecutarItinerarioContratoDlg(int Contrato_Id, TItinerario& Itinerario, int& Quantidade);
