#pragma once

// "Gerar fatura": the contracts of the calling screen's type that are due for billing, filtered by
// company, responsible section and client, checked by the user and turned into pending invoices
// (GeracaoFatura.h) all together or not at all; the calling screen then shows the new invoices.

#include "uBaseAssMap.h"

class TFBaseFat;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFGerarFaturaDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFGerarFaturaDlg(QWidget* AOwner = nullptr);

    WizardPage* pagFaturas = nullptr;
    TKyClientDataSet* cdsFaturas = nullptr;
    TKyDataSource* dtsFaturas = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtResponsavel_Codigo = nullptr;
    TKyEdit* edtResponsavel_Nome = nullptr;
    TKyComboEdit* edtCliente_Id = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    TKyDBGrid* grdFaturas = nullptr;

    TFBaseFat* FBaseFat = nullptr;
    QString FTipoFatura;

    // The due contracts into the list (emptied first); "Nenhum registro encontrado." when none.
    void Listar();
    void MarcarTodas(bool Marcar);
    void btnRequisicoesClick();
    // "Concluir": the checked contracts invoiced behind the progress window; the ids made.
    QList<int> Concluir();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
};

// Runs the dialog for the invoice screen and the contract type; the screen then shows what was made.
void ExecutarGerarFaturaDlg(TFBaseFat* BaseFat, const QString& Tipo);
