#pragma once

// "Alteração de contas à receber": the split of an invoice's or a charter contract's total into
// receivable titles. The user sets the number of instalments, the first term and the interval,
// generates them, may adjust numbers, due dates and values, and confirms; OK replaces the stored
// titles of that invoice or contract by the instalments once they add up to the total.

#include "KyEventos.h"
#include "ParcelasContaReceber.h"
#include "uBaseDlg.h"

#include <vector>

class TKyButton;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboEdit;
class TKyDBGrid;
class TKyEdit;

class TFContContasRecDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFContContasRecDlg(QWidget* AOwner = nullptr);

    // The defaults row (document type, the total and the instalments' total) and the instalments.
    TKyClientDataSet* cdsPadrao = nullptr;
    TKyDataSource* dtsPadrao = nullptr;
    TKyClientDataSet* cdsParcelas = nullptr;
    TKyDataSource* dtsParcelas = nullptr;
    TKyDBComboEdit* edtTipoDocumento_Id = nullptr;
    TKyEdit* edtParcelas = nullptr;
    TKyEdit* edtPrazoInicial = nullptr;
    TKyEdit* edtIntervalo = nullptr;
    TKyButton* btnGerarContas = nullptr;
    TKyDBGrid* grdParcelas = nullptr;

    TDadosContasReceberDlg FDados;
    bool FAlterarDados = false;

    // The record in: the defaults row with its document type and total, no instalment yet.
    void Preparar(const TDadosContasReceberDlg& Dados);
    // "&Gerar contas": the instalments of the plan typed, in place of those shown.
    void btnGerarContasClick();
    void edtTipoDocumento_IdButtonClick();
    // The instalments shown, in due-date order.
    std::vector<TParcelaContaReceber> Parcelas() const;

    void FormCloseQuery(bool& CanClose) override;

private:
    void AtualizarTotalParcelas();

    TKyEventos FEventos; // the last member
};

// Runs the dialog on the record; the record comes back with the document type chosen when the
// user confirmed instalments that add up (also when writing them then failed), unchanged
// otherwise. True when the titles were replaced.
bool ExecutarContContasRecDlg(TDadosContasReceberDlg& Dados, bool AlterarDados);
