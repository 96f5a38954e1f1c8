#pragma once

// The negative listing of clients with pending matters: a listing is entered with its motive,
// confirmed by a user who types the password again ("Confirmar", F9) and may later be cancelled
// the same way on the page "Cancelamento". Confirmed listings are frozen. The rule that makes a
// client negative, which the sales screens read, is NegativacaoRegra.h.

#include "uBaseAssDBMap.h"

class QAction;
class QMenu;

class TFNegativacao : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFNegativacao(QWidget* AOwner = nullptr);

    void Preparar() override;

    // On the current listing when it is saved and not confirmed: the check that the client is not
    // negative already, the question, the password, then the listing confirmed in the check's
    // transaction.
    void mniConfirmarClick();
    // Prints report 154 on the main connection.
    void mniClientesNegativadosClick();

    WizardPage* pagCancel = nullptr;
    TKyZDataSet* dsCancel = nullptr;
    TKyDataSource* dtsCancel = nullptr;
    QMenu* mniRelatorios = nullptr;
    QAction* mniClientesNegativados = nullptr;
    QAction* mniConfirmar = nullptr;

protected:
    void FormCreate() override;
    // Entering "Cancelamento" on a confirmed listing without a cancellation asks, re-checks the
    // password and starts the cancellation row; a refusal keeps the page silently.
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void dtsMestreStateChange() override;

private:
    bool ListagemSalva() const;
    bool Confirmada() const;
    void HabilitarConfirmar();
    void navMestreLocalizarClick();
    void edtPessoa_IdButtonClick();
};

// The registry brought to the front (or opened, empty).
TFNegativacao* ExibirNegativacao();

// The search button of the client field of the negative and anti-fraud lists: any person picked
// in the person search (without its register-new button) fills Pessoa_Id, Pessoa_Nome and
// CPF_CNPJ, the CPF when there is one, else the CNPJ.
void BuscarClienteLista(TKyZDataSet& DS);

// Registers the openers of the negative listing and of the anti-fraud list.
void RegistrarNegativacaoAntifraude();
