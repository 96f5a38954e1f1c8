/*
 * The form needs a vehicle code and two dates; the other three fields only show which vehicle the
 * code stands for, and Imprimir reads the controls directly when called.
 */
#pragma once

// "Relatório": the in-transit entries of one vehicle over a period (report 113).

#include "uBaseAss.h"

class TKyComboEdit;
class TKyEdit;

class TFRelVeiculoTransitoPeriodo : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFRelVeiculoTransitoPeriodo(QWidget* AOwner = nullptr);

    TKyComboEdit* edtVeiculo_Codigo = nullptr;
    TKyEdit* edtVeiculo_Tipo = nullptr;
    TKyEdit* edtVeiculo_Placa = nullptr;
    TKyEdit* edtVeiculo_Empresa = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;

    void Imprimir();
};

TFRelVeiculoTransitoPeriodo* ExibirRelVeiculoTransitoPeriodo();
