#pragma once

// "Relatório de contas a receber do faturamento.": the receivable titles of one kind of contract
// by entry and receipt period, printed as the stored report 126.

#include "KyEventos.h"
#include "uBaseAss.h"

class TKyComboBox;
class TKyComboEdit;
class TKyEdit;
class TKywwDBDateTimePicker;

class TFRelContaReceberFaturamento : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFRelContaReceberFaturamento(QWidget* AOwner = nullptr);

    TKyComboEdit* edtResponsavel_Codigo = nullptr;
    TKyEdit* edtResponsavel_Nome = nullptr;
    TKywwDBDateTimePicker* edtLancamentoInicial = nullptr;
    TKywwDBDateTimePicker* edtLancamentoFinal = nullptr;
    TKywwDBDateTimePicker* edtRecebimentoInicial = nullptr;
    TKywwDBDateTimePicker* edtRecebimentoFinal = nullptr;
    TKyComboBox* cbxTipoContrato = nullptr;
    TKywwDBDateTimePicker* edtDataRecebimento = nullptr;

    // Finish: the two periods checked, then report 126 with the parameters that are given.
    void Imprimir();

private:
    TKyEventos FEventos;
};

TFRelContaReceberFaturamento* ExibirRelContaReceberFaturamento();
