#pragma once

// The invoice and requisitioned-ticket reports: six one-page parameter screens, each checking its
// parameters and printing its stored layout with named parameters (dates as "yyyy-mm-dd", an
// optional filter passed only when filled); the screen stays open for the next print.

#include "Params.h"
#include "uBaseDlg.h"
#include "uLayoutPagina.h"

class TKyCheckBox;
class TKyComboEdit;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBDateTimePicker;

// What the six screens share: the period and its check, the typed look-ups, and the print.
class TFRelFaturaBase : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFRelFaturaBase(int Relatorio, QWidget* AOwner = nullptr);

    TKywwDBDateTimePicker* dtpDataInicial = nullptr;
    TKywwDBDateTimePicker* dtpDataFinal = nullptr;

    // The parameters of the print, after the checks (raised on their controls).
    virtual Params Parametros() = 0;
    void Imprimir();
    int Relatorio() const { return FRelatorio; }

protected:
    // The period's rows in a group of that caption (none: the dates alone).
    std::vector<TKyLayoutRow> LinhasPeriodoRel(const char* Grupo);
    // The period checked and put into the parameters.
    void Periodo(Params& P);
    // The last part of the page's building: the finish button's text and its print.
    void Concluir(const char* Finalizar);

    int FRelatorio = 0;
};

class TFRelFaturasEmitidas : public TFRelFaturaBase {
    Q_OBJECT
public:
    explicit TFRelFaturasEmitidas(QWidget* AOwner = nullptr);
    TKyRadioGroup* rgpTipoContrato = nullptr;
    TKyRadioGroup* rgpTipoCliente = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    Params Parametros() override;
};

class TFRelFatEstadualFederal : public TFRelFaturaBase {
    Q_OBJECT
public:
    explicit TFRelFatEstadualFederal(QWidget* AOwner = nullptr);
    Params Parametros() override;
};

class TFRelResFaturaItensTerceiros : public TFRelFaturaBase {
    Q_OBJECT
public:
    explicit TFRelResFaturaItensTerceiros(QWidget* AOwner = nullptr);
    TKyComboEdit* edtFatura_Numero = nullptr;
    TKyEdit* edtDataEmissao = nullptr;
    TKyEdit* edtDataAprovacao = nullptr;
    TKyEdit* edtValorTotal = nullptr;
    TKyEdit* edtSituacao = nullptr;
    TKyEdit* edtCliente = nullptr;
    Params Parametros() override;
};

class TFRelPasRequisitadasEmitidas : public TFRelFaturaBase {
    Q_OBJECT
public:
    explicit TFRelPasRequisitadasEmitidas(QWidget* AOwner = nullptr);
    TKyComboEdit* edtSistemaIntegrado_Id = nullptr;
    TKyEdit* edtSistemaIntegrado_Nome = nullptr;
    TKyComboEdit* edtContrato_Numero = nullptr;
    TKyEdit* edtContrato_Cliente = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtFatura_Id = nullptr;
    TKyEdit* edtFatura_Cliente = nullptr;
    TKyCheckBox* chkSepararAgencia = nullptr;
    TKyCheckBox* chkFaturadas = nullptr;
    TKyCheckBox* chkComSistemaIntegrado = nullptr;
    TKyCheckBox* chkSemSistemaIntegrado = nullptr;
    TKyCheckBox* chkPagas = nullptr;
    Params Parametros() override;
};

class TFRelDemonstrativoFinanceiro : public TFRelFaturaBase {
    Q_OBJECT
public:
    explicit TFRelDemonstrativoFinanceiro(QWidget* AOwner = nullptr);
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    Params Parametros() override;
};

class TFRelFaturasCanceladas : public TFRelFaturaBase {
    Q_OBJECT
public:
    explicit TFRelFaturasCanceladas(QWidget* AOwner = nullptr);
    TKyRadioGroup* rgpTipoContrato = nullptr;
    Params Parametros() override;
};

TFRelFaturasEmitidas* ExibirRelFaturasEmitidas();
TFRelFatEstadualFederal* ExibirRelFatEstadualFederal();
TFRelResFaturaItensTerceiros* ExibirRelResFaturaItensTerceiros();
TFRelPasRequisitadasEmitidas* ExibirRelPasRequisitadasEmitidas();
TFRelDemonstrativoFinanceiro* ExibirRelDemonstrativoFinanceiro();
TFRelFaturasCanceladas* ExibirRelFaturasCanceladas();
