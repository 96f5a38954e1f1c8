#pragma once

// "Desmarcar passagem": the four keys of a sold ticket and whether it is unmarked as not boarded;
// the ticket shown on the next page, and Finish takes it (and its linked gratuity) off its trip
// through TDesmarcacaoPassagem.

#include "DesmarcacaoPassagem.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

class TKyCheckBox;
class TKyComboEdit;
class TKyDataSource;
class TKyEdit;

class TFDesmarcarPassagem : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFDesmarcarPassagem(QWidget* AOwner = nullptr);

    WizardPage* pagPassagem = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_NomeUsual = nullptr;
    TKyEdit* edtModelo = nullptr;
    TKyEdit* edtSerie = nullptr;
    TKyEdit* edtBilhete = nullptr;
    TKyCheckBox* ckbPassagemNaoEmbarcada = nullptr;
    TKyDataSource* dtsPassagem = nullptr;

    dialogosPassagem::TDesmarcacaoPassagem& Desmarcacao() { return FDesmarcacao; }

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;
    void FormShow() override;

    void ValidarParametros();
    void CarregarPassagem();
    void Desmarcar();

private:
    TChavePassagem Digitada() const;

    dialogosPassagem::TDesmarcacaoPassagem FDesmarcacao;
    TKyEventos FEventos; // the last member
};

// The wizard of the key, modal (the connection dialog's menu): its parameters cleared, the key filled
// and, all four given, the ticket page at once. The seat map is reloaded whatever the result.
bool AbrirDesmarcarPassagem(const TChavePassagem& Passagem);
// The opener by name: the single wizard brought to the front.
TFDesmarcarPassagem* ExibirDesmarcarPassagem();
