#pragma once

// "Contas à receber", page "Recebimento": the titles selected in the receivables query with their
// interest, the documents received (cash, cheque, card) against their total, and on OK the receipt
// saved through RecebimentoContas.h (a discount, a surcharge or a balance title for the
// difference). On a paid title it shows that receipt, read-only.

#include "Currency.h"
#include "KyEventos.h"
#include "uBaseDlg.h"

#include <QDate>
#include <QList>

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;
class TKywwNavButton;

class TFConsRecebCtaRecPagtoDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFConsRecebCtaRecPagtoDlg(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsTitulos = nullptr;
    TKyDataSource* dtsTitulos = nullptr;
    TKyClientDataSet* cdsDocumentos = nullptr;
    TKyDataSource* dtsDocumentos = nullptr;
    TKyDBGrid* grdTitulos = nullptr;
    TKyDBGrid* grdDocumentos = nullptr;
    TKywwDBNavigator* navDocumentos = nullptr;
    TKywwNavButton* navCalculadora = nullptr;
    TKyEdit* edtDataPagamento = nullptr;
    TKyEdit* edtDesconto = nullptr;
    TKyEdit* edtAcrescimo = nullptr;
    TKyEdit* edtTotalTitulos = nullptr;
    TKyEdit* edtTotalDocumentos = nullptr;

    QString FContasReceber_id;
    QDate FDataRecebimento;
    Currency FTotalContas;
    Currency FSaldoPagamento;
    bool ComPagamento = false;
    // The receipt saved on OK (0 until then).
    int FRecebimento_Id = 0;

    // Loads the titles (the whole receipt of a paid one); titles whose total changed since the list
    // showed them raise the stale-data message.
    void Preparar(const QList<int>& Ids, Currency Total, QDate DataRecebimento);
    Currency TotalTitulos() const;
    Currency TotalDocumentos() const;
    void FormCloseQuery(bool& CanClose) override;

private:
    void atualizarResumo();

    TKyEventos FEventos; // the last member
};

// Runs the dialog; true when a receipt was saved.
bool ExecutarConsRecebCtaRecPagtoDlg(const QList<int>& Ids, Currency Total, QDate DataRecebimento);
