#pragma once

// The dependents of a passenger: a holder (a natural person found by CPF) and the names and kinds
// of the people travelling on the holder's account, each typed in the dependent dialog.

#include "uBaseAss.h"
#include "uBaseDlg.h"

class Field;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;
class TKyZDataSet;

class TFPessoaDependente : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFPessoaDependente(QWidget* AOwner = nullptr);

    // The holder's CPF box and name, kept apart from the list.
    TKyClientDataSet* cdsTitular = nullptr;
    TKyDataSource* dtsTitular = nullptr;
    TKyZDataSet* dsDependente = nullptr;
    TKyDataSource* dtsDependente = nullptr;
    TKyDBComboEdit* edtPessoa_CPF = nullptr;
    TKyDBGrid* grdDependente = nullptr;
    // The holder's natural-person row; 0 while no holder is resolved.
    int pPessoaFisica_Id = 0;

    // The holder from the CPF box: a known one lists its dependents; a blank box clears it; an
    // unknown CPF clears the list and is refused.
    void edtPessoa_CPFValidate();
    // The holder of the CPF given by the opener.
    void CarregarTitular(const QString& CPF);

protected:
    void FormCreate() override;
    void Preparar() override;

private:
    void FiltrarDependentes();
    void edtPessoa_CPFButtonClick();
    void Titular(int PessoaFisica_Id, const QString& CPF, const QString& Nome);
};

class TFPessoaDependenteDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFPessoaDependenteDlg(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsDependente = nullptr;
    TKyDataSource* dtsDependente = nullptr;
    TKyDBEdit* edtNome = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
};

// The dependents screen, modal, with the holder of the CPF given; its modal result.
int ExecutarPessoaDependente(const QString& CPF);
// The dependent dialog over the holder's name and kind; on OK true with what was typed (the kind
// empty when none was chosen), on Cancel false and both untouched.
bool ExecutarPessoaDependenteDlg(int PessoaFisica_Id, QString& Nome, QString& Tipo);
