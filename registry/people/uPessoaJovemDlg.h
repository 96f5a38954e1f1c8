#pragma once

// The registration or renewal of a young-person identity (the social identification number, the
// document's issue date and its expiry) of one natural person, with the person, its document
// row, its home address and, for a person without any, the situation "Jovem", in one transaction.

#include "uPessoaRapidaDlg.h"

class TFPessoaJovemDlg : public TFPessoaRapidaDlg {
    Q_OBJECT
public:
    explicit TFPessoaJovemDlg(QWidget* AOwner = nullptr);

    void CPF_CNPJSetText(Field& Sender, const QString& Text);
    void DataEmissaoSetText(Field& Sender, const QString& Text);
    void ValidarDados();
    void mniConsultarHistoricoClick() override;

    TKyDBEdit* edtNISNumero = nullptr;
    TKywwDBDateTimePicker* dtpDataEmissao = nullptr;

protected:
    void Preparar() override;
    void LigarCampos() override;

private:
    void CarregarPessoa(const QString& Documento);
    // Name, RG, sex, birth date, telephone and NIS: a person with a young-person record is only
    // renewed, so they are locked.
    void TravarDadosPessoais(bool Travar);
    void AplicarVencimento();
    void Gravar();
    void AssistenteFinishButtonClick();

    bool FCarregando = false;
};

// Modal; true when it closed with OK.
bool ExecutarPessoaJovemDlg();
// Modeless: the open dialog brought forward, or a new one.
TFPessoaJovemDlg* ExibirPessoaJovemDlg();
