#pragma once

// The queries of stock shipments: a parameters page each query fills with its filters, and the
// shipments found with "Atualizar", "Itens" and "Detalhes" (a double click acts as "Detalhes"
// while it is shown and enabled). A query checks its parameters in VerificarParametros and opens
// QRemessa when the result page is entered.

#include "ConsultaRemessaEstoque.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <memory>
#include <vector>

class TKyComboBox;
class TKyDataSource;
class TKywwDBDateTimePicker;
struct TKyLayoutRow;
class TKyEdit;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFBaseConsRemessaEstoque : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFBaseConsRemessaEstoque(QWidget* AOwner = nullptr);
    ~TFBaseConsRemessaEstoque() override;

    WizardPage* pagRemessa = nullptr;
    TKywwDBNavigator* navRemessa = nullptr;
    TKywwNavButton* navRemessaAtualizar = nullptr;
    TKywwNavButton* navRemessaItem = nullptr;
    TKywwNavButton* navRemessaDetalhe = nullptr;
    TKyDBGrid* grdRemessa = nullptr;
    TKyDataSource* dtsRemessa = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QRemessa;
    // The state and the two periods every query of shipments filters by.
    TKyComboBox* cbxConfirmada = nullptr;
    TKyComboBox* cbxEstornada = nullptr;
    TKywwDBDateTimePicker* edtDataRemessaInicial = nullptr;
    TKywwDBDateTimePicker* edtDataRemessaFinal = nullptr;
    TKyComboBox* cbxRecebida = nullptr;
    TKywwDBDateTimePicker* edtDataRecInicial = nullptr;
    TKywwDBDateTimePicker* edtDataRecFinal = nullptr;

    // Every code edit of the parameters runs its look-up; a query raises its own errors after.
    virtual void VerificarParametros();
    // Opens the result again.
    virtual void Consultar() = 0;
    void grdRemessaDblClick();
    // Entering the result checks the parameters and opens it.
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // Shows the opened result (after its columns are labelled).
    void MostrarResultado(std::unique_ptr<TKyZReadOnlyQuery> Resultado);
    // The receipt's period only while "Recebida?" is "Sim"; a query adds its buttons' rules.
    virtual void HabilitarControles();

protected:
    void FormShow() override;
    // The state and periods' rows, which each query places among its own.
    std::vector<TKyLayoutRow> LinhasEstado();
    // The current shipment's items (":Id") in their window.
    void MostrarItens(const QString& Sql);
    // The state and periods into the parameters.
    void LerEstado(TParametrosConsRemessa& P) const;
    // The periods' and the dates' refusal (VerificarConsRemessa) on its control.
    void VerificarEstado(const TParametrosConsRemessa& P);
    // The code edits of the parameters, in their order, which VerificarParametros validates.
    std::vector<TKyEdit*> FCodigos;
    bool FDatasIniciais = false; // the emission period was set on the first show
    TKyEventos FEventos;
};
