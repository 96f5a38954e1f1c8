#pragma once

// "Relatório de passagens de idosos": a period and an optional issuing agency handed to the stored
// report 124 as its named parameters; the report selects and prints the tickets itself.

#include "uBaseAss.h"

class TKyComboEdit;
class TKyEdit;

class TFRelPassagemIdoso : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFRelPassagemIdoso(QWidget* AOwner = nullptr);

    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;

    // The checks (both dates, in order), then the print.
    void Imprimir();
};

TFRelPassagemIdoso* ExibirRelPassagemIdoso();
