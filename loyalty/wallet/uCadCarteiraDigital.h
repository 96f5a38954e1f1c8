#pragma once

// "Cadastro e manutenção da carteira digital": a customer's wallet found and shown, its statement
// with the running balance and totals, and its situations ("Normal", "Bloqueado") appended. The
// wallet itself is written by the sale channels and is not changed here.

#include "CarteiraDigital.h"
#include "uBaseAssDBMap.h"

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKywwDBNavigator;

class TFrmCadCarteiraDigital : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFrmCadCarteiraDigital(QWidget* AOwner = nullptr);

    void Preparar() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    void navMestreLocalizarClick();
    void GerarExtrato();
    const TTotaisCarteira& Totais() const { return FTotais; }

    WizardPage* pagItens = nullptr;
    TKyClientDataSet* cdsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKyEdit* edtTotalCredito = nullptr;
    TKyEdit* edtTotalDebito = nullptr;
    TKyEdit* edtSaldo = nullptr;

    WizardPage* pagSituacao = nullptr;
    TKyZDataSet* dsSituacao = nullptr;
    TKywwDBNavigator* navSituacao = nullptr;
    TKyDBGrid* grdSituacao = nullptr;

protected:
    void FormCreate() override;

private:
    TKyDataSource* dtsResultado = nullptr;
    TKyDataSource* dtsSituacao = nullptr;
    TTotaisCarteira FTotais;

    TKyEventos FEventos; // the last member
};

TFrmCadCarteiraDigital* ExibirCadCarteiraDigital();
