#pragma once

// "Dados do passageiro": the four keys of a ticket and, once the wizard leaves them, the passenger's
// name, phone and document of that ticket to correct; Finish saves them with their history text
// (TDadosPassageiro). Without the right the data is only shown.

#include "DadosPassageiro.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyComboEdit;
class TKyDataSource;
class TKyDBComboBox;
class TKyDBEdit;
class TKyEdit;

class TFPassagemPassageiroDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFPassagemPassageiroDlg(QWidget* AOwner = nullptr);

    WizardPage* pagPassageiro = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtModelo_Codigo = nullptr;
    TKyEdit* edtSerie_Codigo = nullptr;
    TKyEdit* edtBilhete = nullptr;
    TKyDBEdit* edtPassageiro_Nome = nullptr;
    TKyDBEdit* edtPassageiro_Telefone = nullptr;
    TKyDBEdit* edtPassageiro_NumDocto = nullptr;
    TKyDBComboBox* edtPassageiro_TipoDocto = nullptr;
    TKyDataSource* dtsPassagem = nullptr;

    dialogosPassagem::TDadosPassageiro& Dados() { return FDados; }

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void FormCloseQuery(bool& CanClose) override;

    void ValidarParametros();
    void CarregarPassagem();
    void pagPassageiroFinishButtonClick();

private:
    dialogosPassagem::TDadosPassageiro FDados;
    TKyEventos FEventos; // the last member
};

// The dialog of the key, modal, on the passenger page; a refusal of the key reaches the caller and
// the dialog is not shown. A save does not close it, so the answer is false.
bool AbrirPassagemPassageiroDlg(const TChavePassagem& Passagem);
// The main menu's opener: only the warning that the function moved to the point of sale.
void ExibirPassagemPassageiroDlg();
