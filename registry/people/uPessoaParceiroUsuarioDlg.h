#pragma once

// One user of a sales partner on the partner web site, edited over the person registry's
// partner-user row: active flag, login and password. The web site reads these rows, so the
// stored password form is fixed: the SHA-512 digest of the password's UTF-8 bytes as 128
// lower-case hexadecimal characters, unsalted.

#include "uBaseDlg.h"

#include "Variant.h"

class TKyDataSource;
class TKyDBCheckBox;
class TKyDBEdit;
class TKyZDataSet;

// The stored form of a partner user's password.
QString DigestSenhaParceiro(const QString& Senha);

// Saves the partner-user row being edited or inserted, in one transaction: a login that another
// partner user has raises "Já existe um usuário com este login!\rTente outro login por favor.";
// a password that differs from SenhaOriginal (the row's text when the edit began) is replaced by
// its digest; a new row gets the next code "P" + five digits. A failed save leaves the row in
// edit with what the user typed.
void SalvarPessoaParceiroUsuario(TKyZDataSet& Usuario, const Variant& SenhaOriginal);

class TFPessoaParceiroUsuarioDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFPessoaParceiroUsuarioDlg(QWidget* AOwner = nullptr);

    // The row the dialog edits, and its password text when the dialog was opened.
    void Vincular(TKyZDataSet* Usuario);

    TKyDataSource* dtsUsuario = nullptr;
    TKyDBCheckBox* chkAtivo = nullptr;
    TKyDBEdit* edtLogin = nullptr;
    TKyDBEdit* edtSenha = nullptr;

    void FormShow() override;
    // OK saves the row (a refusal keeps the dialog open); any other close cancels its changes.
    void FormCloseQuery(bool& CanClose) override;
    void FormClose(TCloseAction& Action) override;

private:
    TKyZDataSet* FUsuario = nullptr;
    Variant FSenhaOriginal;
};

// Runs the dialog modally over the registry's partner-user row (in insert or in edit) and frees it.
void ExecutarPessoaParceiroUsuarioDlg(TKyZDataSet* Usuario);
