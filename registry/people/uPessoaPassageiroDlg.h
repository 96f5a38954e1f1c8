#pragma once

// The simplified registration of a passenger at the ticket counter: name, CPF, RG, telephone and
// e-mail of a natural person, found by its CPF or new, saved in one transaction.

#include "uBaseDlg.h"

class Field;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBEdit;

class TFPessoaPassageiroDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFPessoaPassageiroDlg(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsPessoa = nullptr;
    TKyDataSource* dtsPessoa = nullptr;
    TKyDBEdit* edtCPF = nullptr;
    TKyDBEdit* edtNome = nullptr;

    // The CPF checked, the person holding it loaded, the CPF stored masked.
    void CPFSetText(Field& Sender, const QString& Text);
    void ValidarDados();

protected:
    void FormCreate() override;
    void Preparar() override;

private:
    void Gravar();
};

// Runs the dialog modally, the CPF given typed in first (its refusal reaches the caller); true on
// OK with the person's id in Id.
bool ExecutarPessoaPassageiroDlg(const QString& CPF, int& Id);
