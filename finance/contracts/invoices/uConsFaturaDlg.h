#pragma once

// "Faturas": invoices listed by the parameters typed (ConsultaFatura.h) and the checked ones
// printed in list order, each with the stored report of its contract type.

#include "uBaseAssMap.h"

class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyRadioGroup;
class TKywwDBDateTimePicker;
struct TFiltroConsultaFatura;

class TFConsFaturaDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsFaturaDlg(QWidget* AOwner = nullptr);

    WizardPage* pagFaturas = nullptr;
    TKyClientDataSet* cdsFaturas = nullptr;
    TKyDataSource* dtsFaturas = nullptr;
    TKyEdit* edtFatura_Id = nullptr;
    TKyEdit* edtNumero = nullptr;
    TKyComboEdit* edtCliente_Id = nullptr;
    TKyEdit* edtCliente_Nome = nullptr;
    TKyComboEdit* edtContrato_Numero = nullptr;
    TKyEdit* edtContrato_Id = nullptr;
    TKyEdit* edtContrato_AprovadoEm = nullptr;
    TKyEdit* edtContrato_AprovadoPor = nullptr;
    TKyEdit* edtContrato_Cliente_Id = nullptr;
    TKyEdit* edtContrato_Cliente_Nome = nullptr;
    TKyEdit* edtContrato_Empresa_Id = nullptr;
    TKyEdit* edtContrato_Empresa_Nome = nullptr;
    TKyRadioGroup* rgpSituacao = nullptr;
    TKyRadioGroup* rgpTipoFatura = nullptr;
    TKywwDBDateTimePicker* dtpInicial = nullptr;
    TKywwDBDateTimePicker* dtpFinal = nullptr;
    TKyDBGrid* grdFaturas = nullptr;

    TFiltroConsultaFatura Filtro() const;
    // The invoices of the parameters into the list; "Nenhum registro encontrado." when none.
    void Consultar();
    void Marcar(bool Todos);
    // The checked invoices printed; the report numbers used, in order.
    QList<int> Imprimir();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
};

TFConsFaturaDlg* ExibirConsFaturaDlg();
