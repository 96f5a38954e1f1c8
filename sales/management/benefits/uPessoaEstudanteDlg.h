#pragma once

// The student identity card of one natural person: the person with its document row, the card
// (entity, number, issue date and the expiry that follows) and its home address, and for a
// person without any the situation "Normal", in one transaction. The contingency ticket sale
// opens it for an unregistered student.

#include "uPessoaRapidaDlg.h"

class TKyDBComboEdit;

class TFPessoaEstudanteDlg : public TFPessoaRapidaDlg {
    Q_OBJECT
public:
    explicit TFPessoaEstudanteDlg(QWidget* AOwner = nullptr);

    void CPF_CNPJSetText(Field& Sender, const QString& Text);
    void DataEmissaoSetText(Field& Sender, const QString& Text);
    void EntidadeEstudantil_IdSetText(Field& Sender, const QString& Text);
    void edtEntidade_IdButtonClick();
    void ValidarDados();
    // Checks, saves, and closes when modal or clears for the next student.
    void AssistenteFinishButtonClick();
    void mniConsultarHistoricoClick() override;

    TKyDBComboEdit* edtEntidade_Id = nullptr;
    TKyDBEdit* edtEntidadeEstudantil_Nome = nullptr;
    TKyDBEdit* edtCIENumero = nullptr;
    TKywwDBDateTimePicker* dtpDataEmissao = nullptr;

protected:
    void Preparar() override;
    void LigarCampos() override;

private:
    void CarregarPessoa(const QString& Documento);
    // A registered student's personal data stay as they are: only the entity, the issue date
    // and the address change.
    void TravarDadosPessoais(bool Travar);
    void AplicarEmissao(const Field& Emissao);
    void AplicarVencimento();
    void Gravar();

    bool FCarregando = false;
};

// Modal; true when it closed with OK (the registration was saved).
bool ExecutarPessoaEstudanteDlg();
// Modeless, for one registration after another: the open dialog brought forward, or a new one.
TFPessoaEstudanteDlg* ExibirPessoaEstudanteDlg();
