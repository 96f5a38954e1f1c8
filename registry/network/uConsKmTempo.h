#pragma once

// The kilometres, times and average speeds of a list of stops, per stop, per leg and in total,
// one group of columns at a time. The route registry and the schedule registry call it with the
// stops of a route or of a schedule, in route order.

#include "uBaseAss.h"

class DataSet;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyRadioGroup;

class TFConsKmTempo : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFConsKmTempo(QWidget* AOwner = nullptr);

    TKyRadioGroup* rgpOpcao = nullptr;
    TKyClientDataSet* cdsResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyDBGrid* grdResultado = nullptr;

    // The result set's fields.
    void Preparar() override;
    // Reads the dataset from its first row to its end (its cursor is left there).
    void Carregar(DataSet& Dados);
    // Shows Codigo, Nome and the option's three columns.
    void ExibirOpcao(int Opcao);

protected:
    void FormCreate() override;
};

// The viewer over the dataset (fields Codigo, Nome, KmPercurso, KmDesvioChegada, KmParada,
// KmDesvioSaida, TempoPercurso, TempoDesvioChegada, TempoParada, TempoDesvioSaida, in route order)
// with the subtitle, shown modally.
void ExecutarConsKmTempo(DataSet& Dados, const QString& Subtitulo);
