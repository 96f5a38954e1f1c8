#pragma once

// The trips of one confirmed schedule over a range of dates: the list of what each day gives (an
// existing confirmed trip, a new trip or nothing) and the insertion of the new ones, each filled
// from its schedule through the trip update engine. No widget: the dialog "Gerar viagens" shows the
// list and calls the save, and the tests and the benchmark call both directly.

#include "DateTime.h"
#include "Variant.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class SqlConnection;

struct TParametrosGeracao {
    QString Linha_Codigo;
    TDateTime HoraSaida; // time of day
    QString Sentido;
    TDateTime DataInicial, DataFinal;
    QString Tipo = QStringLiteral("Normal");
    int Minutos = 1;
    int TipoVeiculo_Id = 0; // 0: any
};

// One row of the list: Viagem_Id is set only for a trip that already exists.
struct TViagemGerada {
    int Viagem_Id = 0;
    int Horario_Id = 0;
    int TipoVeiculo_Id = 0;
    int VizoPoltrona_Id = 0;
    QString Tipo;
    TDateTime DataSaida;
    TDateTime HoraSaida;
    QString DiaSemanaSaida;
    bool VendaPassagem = false;
    bool Intermediaria = false;
    bool Feriado = false;
};

class TGeracaoViagem {
public:
    explicit TGeracaoViagem(SqlConnection& Conexao);

    // The confirmed schedule of the parameters (the first by id); false when there is none.
    bool LocalizarHorario(const TParametrosGeracao& P);
    int Horario_Id() const { return FHorario_Id; }

    // The list day by day; Passo runs after each day (it may raise EAbort). LocalizarHorario first.
    std::vector<TViagemGerada> Listar(const TParametrosGeracao& P, const std::function<void()>& Passo = {});

    // Inserts the new rows in date order and fills each one, inside one transaction (its own when
    // none is open); Passo runs after each row. The ids of the trips generated.
    QList<int> Concluir(const std::vector<TViagemGerada>& Lista, const std::function<void()>& Passo = {});

    // The departure of the trips of day Dia: the schedule's time plus the minutes for a type other
    // than "Normal", carried into the following days past midnight.
    static void Saida(const TParametrosGeracao& P, TDateTime Dia, TDateTime& DataSaida, TDateTime& HoraSaida);

private:
    SqlConnection& FConexao;
    int FHorario_Id = 0;
    int FTipoVeiculo_Id = 0;
    int FVizoPoltrona_Id = 0;
    bool FIntermediario = false;
    bool FVendaPassagem = false;
    QString FLinha_Tipo;
    Variant FUF_Id;
};
