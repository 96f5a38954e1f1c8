#pragma once

// "Alteração de passagens": the raw columns of legacy ticket records of one company, model and
// series within a range of numbers, corrected in a grid. The wide form changes nearly every
// column and deletes records; the narrow one changes the money columns, the issuing agency and the
// ticket type. The work is TAlteracaoPassagem's.

#include "AlteracaoPassagem.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;

class TFAlteracaoPassagemBase : public TFBaseAssMap {
    Q_OBJECT
public:
    TFAlteracaoPassagemBase(TFormaAlteracao Forma, QWidget* AOwner);
    ~TFAlteracaoPassagemBase() override;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtModelo = nullptr;
    TKyEdit* edtSerie = nullptr;
    TKyEdit* edtBilheteInicial = nullptr;
    TKyEdit* edtBilheteFinal = nullptr;
    WizardPage* pagPassagens = nullptr;
    TKywwDBNavigator* navMestre = nullptr;
    TKyDBGrid* grdPassagem = nullptr;

    TAlteracaoPassagem& Alteracao() { return *FAlteracao; }

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void CarregarPassagens();

private:
    std::unique_ptr<TAlteracaoPassagem> FAlteracao;
    TKyDataSource* dtsPassagem = nullptr;
};

class TFAgenciaAlteraPassagem : public TFAlteracaoPassagemBase {
    Q_OBJECT
public:
    explicit TFAgenciaAlteraPassagem(QWidget* AOwner = nullptr);
};

class TFAgenciaAlteracaoPassagem : public TFAlteracaoPassagemBase {
    Q_OBJECT
public:
    explicit TFAgenciaAlteracaoPassagem(QWidget* AOwner = nullptr);
};

TFAgenciaAlteraPassagem* ExibirAgenciaAlteraPassagem();
TFAgenciaAlteracaoPassagem* ExibirAgenciaAlteracaoPassagem();
