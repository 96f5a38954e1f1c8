#pragma once

// The receipt of a stock shipment: the receiving stock point, its pending shipments, the chosen
// shipment's ranges with the lost runs in red, and "Receber" with its question, the password
// again and one transaction. A receipt screen of each kind of shipment derives, gives the
// statement of its shipments and the widget-free receipt of its kind (RecebimentoRemessa.h),
// whose slots write the receipt.

#include "KyEventos.h"
#include "Params.h"
#include "RecebimentoRemessa.h"
#include "uBaseRecebimento.h"

#include <memory>

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyDBEdit;
class TKyEdit;
class TKywwNavButton;
class TKyZReadOnlyQuery;
class TKywwDBNavigator;

class TFBaseRemessaEstoqueRec : public TFBaseRecebimento {
    Q_OBJECT
public:
    explicit TFBaseRemessaEstoqueRec(QWidget* AOwner = nullptr);

    TKywwNavButton* navItemConsultaIndividual = nullptr;
    TKyDBEdit* edRemessa_Id = nullptr;
    TKyDBEdit* edtRemessa_DataRemessa = nullptr;
    TKyDBEdit* edtRemessa_HoraRemessa = nullptr;
    TKyEdit* edtLegendaDisponivel = nullptr;
    TKyEdit* edtLegendaExtraviado = nullptr;

    void Preparar() override;

    // The statement of the shipments that may be received (":SeccDestino_Codigo" and the binds
    // of ParametrosRemessa), its order included.
    virtual QString SqlRemessa() const = 0;
    virtual void ParametrosRemessa(SqlBinds& Binds) const;
    // The receipt of this kind of shipment at the receiving stock point typed.
    virtual std::unique_ptr<TBaseRecebimentoRemessa> CriarRecebimento() = 0;

    // Limits the list to one shipment (0: no limit), bound into a fixed condition.
    void Filtrar(int Remessa_Id);
    void AtualizarRemessas() override;
    // The current shipment's ranges split by lost state into cdsItem.
    void CarregarItens() override;
    void navItemReceberClick() override;
    void navItemConsultaIndividualClick();

protected:
    void FormCreate() override;
    // The shipments' columns labelled after the list opens.
    virtual void QRemessaAfterOpen();

    // The shipment id the list is limited to (0: none), and the column it is compared with.
    int FFiltro_Id = 0;
    TFaixasRecebimento FMostradas;
};
