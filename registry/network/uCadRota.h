#pragma once

// Routes with their stops. The stops are edited in a working copy in route order (kilometres from
// the start) and written as a whole by "Salvar", in one transaction with the regeneration of the
// lines' kilometre-and-time rows; a failed save keeps the working copy as the user left it.

#include "uBaseAssDBMap.h"

class TKyClientDataSet;
class TKyDBGrid;

class TFCadRota : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadRota(QWidget* AOwner = nullptr);

    void Preparar() override;

    WizardPage* pagSeccionamentos = nullptr;
    TKyZDataSet* dsComplemento = nullptr;
    TKyClientDataSet* cdsComplemento = nullptr;
    TKyDataSource* dtsComplemento = nullptr;
    TKywwDBNavigator* navComplemento = nullptr;
    TKywwNavButton* navComplementoNovo = nullptr;
    TKywwNavButton* navComplementoExcluir = nullptr;
    TKywwNavButton* navComplementoAlterar = nullptr;
    TKywwNavButton* navComplementoSalvar = nullptr;
    TKywwNavButton* navComplementoCancelar = nullptr;
    TKywwNavButton* navComplementoAtualizar = nullptr;
    TKywwNavButton* navComplementoAjustar = nullptr;
    TKywwNavButton* navComplementoKmTempo = nullptr;
    TKywwNavButton* navComplementoVerificar = nullptr;
    TKyDBGrid* grdComplemento = nullptr;
    QAction* mniProcessarKmTempo = nullptr;

    void CarregarComplemento();
    void LimparComplemento();
    void SalvarComplemento();
    // Yes saves, No goes on, Cancel raises the silent abort.
    void VerificarSalvarComplemento();
    void VerificarComplemento();
    void ProcessarKmTempo(int Rota_Id);
    // The working copy holds changes not yet saved (Salvar and Cancelar enabled).
    bool ComplementoAlterado() const;
    // The route's stored stops in the kilometre, time and speed viewer.
    void ExibirKmTempo();

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;
    void FormCloseQuery(bool& CanClose) override;

protected:
    void FormCreate() override;

private:
    void marcarAlterado(bool alterado);
    void atualizarExcluir();
    void grdComplementoEditButtonClick();
    void navComplementoCancelarClick();
    void navComplementoAtualizarClick();
    void navMestreLocalizarClick();
    void cdsComplementoBeforePost();

    bool FCarregando = false;
    int FProximoIdTemp = 0;
    WizardPage* FPaginaDeixada = nullptr;
};

TFCadRota* ExibirCadRota();
