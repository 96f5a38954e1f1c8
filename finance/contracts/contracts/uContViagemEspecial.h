#pragma once

// "Viagem especial": the charter-trip contracts, on the template-based contract screen with the
// cash date, the page "Viagem especial" (the charter terms and its trips, edited in the trip
// dialog) and the page "Contas à Receber" (its titles through the instalment dialog). The section's
// pending contracts are offered on opening and bar a new one; approval, cancellation, finishing and
// back to pending carry the titles (ViagemEspecial.h, Contratos.h), handed to the finance system
// once the operation has committed.

#include "uBaseContModel.h"

class QAction;
class TKyButton;
class TKyDBGrid;

class TFContViagemEspecial : public TFBaseContModel {
    Q_OBJECT
public:
    explicit TFContViagemEspecial(QWidget* AOwner = nullptr);

    WizardPage* pagViagemEspecial = nullptr;
    WizardPage* pagTitulos = nullptr;
    TKyZDataSet* dsCharter = nullptr;
    TKyDataSource* dtsCharter = nullptr;
    TKyZDataSet* dsViagens = nullptr;
    TKyDataSource* dtsViagens = nullptr;
    TKyZDataSet* dsMotivos = nullptr;
    TKyDataSource* dtsMotivos = nullptr;
    TKyZDataSet* dsTitulos = nullptr;
    TKyDataSource* dtsTitulos = nullptr;
    TKyDBGrid* grdViagens = nullptr;
    TKyDBGrid* grdTitulos = nullptr;
    TKyButton* btnNovaViagem = nullptr;
    TKyButton* btnAlterarViagem = nullptr;
    TKyButton* btnExcluirViagem = nullptr;
    TKyButton* btnAlterarTitulos = nullptr;
    TKyButton* btnDiferencaTitulo = nullptr;
    QAction* mniExportarTitulos = nullptr;
    QAction* mniImprimirFatura = nullptr;
    QAction* mniAlterarDataCaixa = nullptr;
    QAction* mniContratosPendentes = nullptr;

    void PrepararMestre() override;
    void PrepararItem() override;
    void ExcluirItens(int Contrato_Id) override;

    // The trip dialog on a new trip or on the current one; the total recomputed.
    void EditarViagem(bool Nova);
    void btnExcluirViagemClick();
    // The employee authorising the courtesy by code: only one who may grant courtesies.
    void AutorizouSetText(const QString& Codigo);
    void edtAutorizouButtonClick();
    void btnAlterarTitulosClick();
    void btnDiferencaTituloClick();
    void mniAprovarContratoClick() override;
    void mniCancelarContratoClick() override;
    void mniFinalizarContratoClick() override;
    void mniVoltarPendenteClick() override;
    // The approved contract's active titles handed to the finance system again ("I").
    void mniExportarTitulosClick();
    void mniImprimirFaturaClick();
    void mniAlterarDataCaixaClick();
    // The section's pending contracts offered; true when one was chosen.
    bool ContratosPendentes();
    void navMestreLocalizarClick();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    bool cortesia() const;
    void aplicarCortesia();

    TKyEventos FEventos; // the last member
};

TFContViagemEspecial* ExibirContViagemEspecial();
