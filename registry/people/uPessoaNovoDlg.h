#pragma once

// The quick registration of one client, elderly person, person with a disability or child that the
// sales screens open for a document they do not know: the person, its current situation, its
// natural- or legal-person row, the elderly proof and one address, written in one transaction.

#include "uPessoaRapidaDlg.h"

class QGroupBox;

enum TPessoaNovoTipo { ptCliente, ptIdoso, ptDeficiente, ptCrianca };

class TFPessoaNovoDlg : public TFPessoaRapidaDlg {
    Q_OBJECT
public:
    explicit TFPessoaNovoDlg(QWidget* AOwner = nullptr);

    TPessoaNovoTipo TipoPessoa() const { return FTipoPessoa; }
    // The kind's caption, situation, document labels and whether the income proof shows.
    void setTipoPessoa(TPessoaNovoTipo Tipo);
    bool RequerirCPF_CNPJ() const { return FRequerirCPF_CNPJ; }
    void setRequerirCPF_CNPJ(bool Requerir) { FRequerirCPF_CNPJ = Requerir; }
    QString PessoaSituacao() const { return FPessoaSituacao; }

    // The text handler of the document: checked by kind, an existing person loaded, stored masked.
    void CPF_CNPJSetText(Field& Sender, const QString& Text);
    // The checks of OK in their order, then the save.
    void ValidarDados();
    void mniConsultarHistoricoClick() override;

    QGroupBox* grpComprovante = nullptr;
    TKyDBEdit* edtVencimento = nullptr;

protected:
    void Preparar() override;
    void FormShow() override;
    void LigarCampos() override;

private:
    void CarregarPessoa(const QString& Documento, const QString& TipoEndereco);
    void AssistenteFinishButtonClick();
    void AtualizarSituacao();
    void Gravar();

    TPessoaNovoTipo FTipoPessoa = ptCliente;
    bool FRequerirCPF_CNPJ = false;
    QString FPessoaSituacao = QStringLiteral("Normal");
};

// Runs the dialog for the kind, the document given typed in first (its refusal reaches the caller
// and no dialog shows). Modal: true on OK, with the saved person's id in Id; modeless: shown, false.
bool ExecutarPessoaNovoDlg(TPessoaNovoTipo Tipo, const QString& CPF_CNPJ, int& Id, bool Modal, bool RequerirCPF_CNPJ);
void CadastrarPessoaNova(TPessoaNovoTipo Tipo, bool Modal, bool RequerirCPF_CNPJ);
void CadastrarPessoaNovaComCPF(TPessoaNovoTipo Tipo, bool Modal);
// The register-new action of the person searches: the open dialog brought forward, or a new one
// for a client.
TFPessoaNovoDlg* ExibirPessoaNovoDlg();
