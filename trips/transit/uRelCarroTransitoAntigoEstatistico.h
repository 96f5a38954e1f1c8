#pragma once

// "Relatório": the in-transit statistics of one schedule of a line over a period, printed as a
// summary (report 132) or per agency (report 118).

#include "uBaseAss.h"

class TKyComboBox;
class TKyComboEdit;
class TKyEdit;

class TFRelCarroTransitoAntigoEstatistica : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFRelCarroTransitoAntigoEstatistica(QWidget* AOwner = nullptr);

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtHorario = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;

    // "Resumo" (report 132) and "Por agência" (report 118).
    void Resumo();
    void PorAgencia();
    void edtHorarioButtonClick();

private:
    void Imprimir(int Relatorio, bool ComAgencia);
};

TFRelCarroTransitoAntigoEstatistica* ExibirRelCarroTransitoAntigoEstatistico();
