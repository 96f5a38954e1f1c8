#pragma once

// "Recebimento de remessa de malote": the pouches travelling to the receiving stock point, what
// each carries, and "Receber": the pouch lands at the destination out of transit and the shipment
// is stamped, in one transaction, once its contents are found as they were shown.

#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBEdit;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFRemessaMaloteRec : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRemessaMaloteRec(QWidget* AOwner = nullptr);
    ~TFRemessaMaloteRec() override;

    TKyComboEdit* edtSeccDestino_Codigo = nullptr;
    TKyEdit* edtSeccDestino_Nome = nullptr;
    WizardPage* pagRemessa = nullptr;
    TKywwDBNavigator* navRemessa = nullptr;
    TKyDBGrid* grdRemessa = nullptr;
    TKyDataSource* dtsRemessa = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QRemessa;
    WizardPage* pagItem = nullptr;
    TKywwDBNavigator* navItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKyClientDataSet* cdsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;

    void HabilitarPaginas() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void VerificarParametros();
    void AtualizarRemessas();
    void CarregarItens();
    int RemessaAtual() const;
    // "Nenhum registro encontrado." without a shipment or items, then the shipment's own state.
    void VerificarRecebimento();
    // The questions, the password again, then Receber.
    void navItemReceberClick();
    // The checks again, the contents compared with those shown, and the receipt.
    void Receber();
    void navRemessaConsultaIndividualClick();

protected:
    void FormCreate() override;

private:
    // The items of the shipment as the grid shows them, one text per row.
    QStringList lerItens(int Id) const;

    QStringList FMostrados;
    TKyEventos FEventos;
};

TFRemessaMaloteRec* ExibirRemessaMaloteRec();
