#pragma once

// What the receipt wizards share (the shipments' ranges and the pouches): the receiving stock
// point, the session's at start; the list of its shipments with "Atualizar", a double click
// moving on to the items; the items page with "Atualizar" and "Receber". A receipt derives, builds
// its items page through MontarPaginaItens with its own rows, and says how its shipments and
// items are read and received.

#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <memory>
#include <vector>

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;
struct TKyLayoutRow;

class TFBaseRecebimento : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFBaseRecebimento(QWidget* AOwner = nullptr);
    ~TFBaseRecebimento() override;

    TKyComboEdit* edtSeccDestino_Codigo = nullptr;
    TKyEdit* edtSeccDestino_Nome = nullptr;
    WizardPage* pagRemessa = nullptr;
    TKywwDBNavigator* navRemessa = nullptr;
    TKywwNavButton* navRemessaAtualizar = nullptr;
    TKyDBGrid* grdRemessa = nullptr;
    TKyDataSource* dtsRemessa = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QRemessa;
    WizardPage* pagItem = nullptr;
    TKywwDBNavigator* navItem = nullptr;
    TKywwNavButton* navItemAtualizar = nullptr;
    TKywwNavButton* navItemReceber = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKyClientDataSet* cdsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;

    void HabilitarPaginas() override;
    // The receiving stock point; a subclass checks its own parameters after it.
    virtual void VerificarParametros();
    // Leaving the parameters lists the shipments, entering the items reads them, going back to
    // the parameters lets the list go.
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    virtual void AtualizarRemessas() = 0;
    virtual void CarregarItens() = 0;
    virtual void navItemReceberClick() = 0;
    int RemessaAtual() const;

protected:
    // The session's stock point as the receiving one.
    void FormCreate() override;
    // The items page "Itens" on cdsItem with these rows (navItem and grdItem among them).
    WizardPage* MontarPaginaItens(std::vector<TKyLayoutRow> Linhas);

    TKyEventos FEventos;
};
