#pragma once

// "Relatório Estatística de viagens": the trips of a line, direction and departure time over a
// period printed by the stored report 180, its values handed as bound parameters.

#include "uBaseAss.h"

class TKyComboBox;
class TKyComboEdit;
class TKyEdit;

class TFRelEstatisticaViagem : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFRelEstatisticaViagem(QWidget* AOwner = nullptr);

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtDataSaidaInicial = nullptr;
    TKyEdit* edtDataSaidaFinal = nullptr;
    TKyComboBox* cbxHorario_Sentido = nullptr;
    TKyEdit* edtViagem_HoraSaida = nullptr;

    // The five blank checks in order, then the print.
    void Imprimir();
};

TFRelEstatisticaViagem* ExibirRelEstatisticaViagem();
