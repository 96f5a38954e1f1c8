#pragma once

// "Contrato de passagens requisitadas": the contracts under which a client obtains tickets against
// requisitions and pays by invoice: its billing schedule and text, its terms (surcharge and
// discount per ticket or per invoice, agency fee, commission, withholding), whether it takes the
// operator's discount rules instead of its own values, the states and itineraries it may be used
// on, and the agencies that alone may serve it; the reports of contracts in progress and of a
// contract's balance.

#include "uBaseContModelFat.h"
#include "uItensPassagemRequisitada.h"

class QMenu;
class TKyDBCheckBox;
class TKyDBComboBox;

class TFContPassagemRequisitada : public TFBaseContModelFat {
    Q_OBJECT
public:
    explicit TFContPassagemRequisitada(QWidget* AOwner = nullptr);

    WizardPage* pagItinerario = nullptr;
    WizardPage* pagAgencia = nullptr;
    TKyZDataSet* dsAgencia = nullptr;
    TKyDataSource* dtsAgencia = nullptr;
    TKyDBGrid* grdAgencia = nullptr;
    TKyDBComboBox* cbxTipoAcrescimo = nullptr;
    TKyDBComboBox* cbxTipoDesconto = nullptr;
    QAction* mniAlterarRegraDesconto = nullptr;
    QMenu* mnuRelatorios = nullptr;
    QAction* mniContratosAndamento = nullptr;
    QAction* mniSaldoContrato = nullptr;
    TItensPassagemRequisitada Itens;

    void PrepararMestre() override;
    void PrepararItem() override;
    void HabilitarPaginas() override;
    // While the contract takes the discount rules, its values are not typed.
    void HabilitarValores();
    void dsMestreAfterInsert() override;
    void navMestreLocalizarClick();
    void mniAlterarRegraDescontoClick();
    void mniContratosAndamentoClick();
    void mniSaldoContratoClick();
    void grdAgenciaEditButtonClick();
    void dtsMestreStateChange() override;
    // Its states and itineraries go with it, after the billing schedule.
    void ExcluirItens(int Contrato_Id) override;

protected:
    void FormCreate() override;

private:
    // "Sem regras de desconto" (0) or "Com regras de desconto" (1); -1 when cancelled.
    static int escolherRegra(int Atual);

    TKyEventos FEventosPR; // the last member
};

TFContPassagemRequisitada* ExibirContPassagemRequisitada();
