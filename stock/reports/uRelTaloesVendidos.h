#pragma once

// "Relatório de talões vendidos por período": report 109, the ticket books of one printed form
// (company, model and series) sold in a period, optionally at one issuing agency.

#include "ConsultasEstoque.h"
#include "uBaseAssMap.h"

class TKyComboEdit;
class TKyEdit;

class TFRelTaloesVendidos : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelTaloesVendidos(QWidget* AOwner = nullptr);

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtModelo = nullptr;
    TKyEdit* edtSerie = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyEdit* edtAgenciaEmitente_Nome = nullptr;

    void ValidarParametros();
    estoque::TFiltroTaloes Filtro() const;
    void Imprimir();
};

TFRelTaloesVendidos* ExibirRelTaloesVendidos();
