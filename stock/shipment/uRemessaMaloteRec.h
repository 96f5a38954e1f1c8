#pragma once

// "Recebimento de remessa de malote": the pouches travelling to the receiving stock point, what
// each carries, and "Receber": the pouch lands at the destination out of transit and the shipment
// is stamped, in one transaction, once its contents are found as they were shown.

#include "uBaseRecebimento.h"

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

class TFRemessaMaloteRec : public TFBaseRecebimento {
    Q_OBJECT
public:
    explicit TFRemessaMaloteRec(QWidget* AOwner = nullptr);
    void AtualizarRemessas() override;
    void CarregarItens() override;
    // "Nenhum registro encontrado." without a shipment or items, then the shipment's own state.
    void VerificarRecebimento();
    // The questions, the password again, then Receber.
    void navItemReceberClick() override;
    // The checks again, the contents compared with those shown, and the receipt.
    void Receber();
    void navRemessaConsultaIndividualClick();

protected:
    void FormCreate() override;

private:
    // The items of the shipment as the grid shows them, one text per row.
    QStringList lerItens(int Id) const;

    QStringList FMostrados;
};

TFRemessaMaloteRec* ExibirRemessaMaloteRec();
