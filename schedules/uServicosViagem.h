#pragma once

// The trip services the schedule screens call. They belong to the trips subsystem, which sits
// above this one, so the schedules reach them through this interface: the trips subsystem
// registers its implementation at program start (TServico<TServicosViagem>::Registrar), and a
// command whose service is missing is hidden and disabled (VincularServico<TServicosViagem>).

#include "DateTime.h"
#include "uRegistros.h"
#include "uServicos.h"

#include <QList>
#include <QString>

#include <vector>

class SqlConnection;

// Kilometres and minutes of one stop of a schedule, the line's values with the schedule's km/time
// set applied, as the trips subsystem computes them.
struct TKmTempoParada {
    int ComplementoRota_Id = 0;
    int Seccionamento_Id = 0;
    double KmPercurso = 0;
    double KmDesvioChegada = 0;
    double KmParada = 0;
    double KmDesvioSaida = 0;
    double KmTotal = 0;
    int TempoPercurso = 0;
    int TempoDesvioChegada = 0;
    int TempoParada = 0;
    int TempoDesvioSaida = 0;
    int TempoTotal = 0;
};

class TServicosViagem {
public:
    static constexpr const char* NaoRegistrado = "Os serviços de viagem não foram registrados.";

    virtual ~TServicosViagem() = default;
    // The find-schedule dialog under the extra condition Filtro (empty: none); true with Dados
    // filled when the user chose a schedule.
    virtual bool LocalizarHorario(THorario& Dados, const QString& Filtro) = 0;
    // The schedule's stops with the newest km/time set, and the stops and set in force on the
    // departure date, ordered by KmPercurso.
    virtual std::vector<TKmTempoParada> KmTempoHorario(SqlConnection& Conexao, int Horario_Id) = 0;
    virtual std::vector<TKmTempoParada> KmTempoHorarioData(SqlConnection& Conexao, int Horario_Id,
                                                           const TDateTime& DataSaida) = 0;
};

// The screens of other subsystems that the schedule screens open pre-filled, one interface per
// screen, each registered by the subsystem that owns the screen (a missing one hides its command).

// The tickets of one schedule (its opener "AbrirPassagensHorario"), on its first page, filled with
// the line code, the date and departure time as texts and the direction.
class TAbrirPassagensHorario {
public:
    virtual ~TAbrirPassagensHorario() = default;
    virtual void Abrir(const QString& Linha_Codigo, const QString& Data, const QString& HoraSaida,
                       const QString& Sentido) = 0;
};

// The trip generation of one schedule ("Gerar viagens"), filled with the line code, the departure
// time, the direction and, when not empty, the dates, as texts.
class TAbrirGerarViagem {
public:
    virtual ~TAbrirGerarViagem() = default;
    virtual void Abrir(const QString& Linha_Codigo, const QString& HoraSaida, const QString& Sentido,
                       const QString& DataInicial, const QString& DataFinal) = 0;
};

// The trip console, filled with the line code, the departure time, the direction, the trip type
// and the period's dates as texts (an empty end: none), from which the trips are updated.
class TExibirConsViagem {
public:
    virtual ~TExibirConsViagem() = default;
    virtual void Abrir(const QString& Linha_Codigo, const QString& HoraSaida, const QString& Sentido,
                       const QString& Tipo, const QString& DataInicial, const QString& DataFinal) = 0;
};

// The vehicle assignment of a trip's crew scale: a new vehicle row from a stop (0: none chosen),
// a change of vehicle (transshipment) of a row, and the technical classification of its
// transshipment; each true when it wrote something. While none is registered the scale's vehicle
// tab offers only cancellation and refresh.
class TServicosVeiculoViagem {
public:
    static constexpr const char* NaoRegistrado = "Os serviços de veículo da viagem não foram registrados.";

    virtual ~TServicosVeiculoViagem() = default;
    virtual bool Novo(int Viagem_Id, int ViagemItem_Id) = 0;
    virtual bool Alterar(int ViagemVeiculo_Id) = 0;
    virtual bool Classificar(int ViagemVeiculo_Id) = 0;
};

// The vehicle-in-transit entry, modal, on the trip of a map number at the session's section
// (parcel-line trips only when asked); offered only while the user may open the entry screen.
class TAbrirDigitacaoCarroTransito {
public:
    virtual ~TAbrirDigitacaoCarroTransito() = default;
    virtual bool Disponivel() = 0;
    virtual void Abrir(int VizoViagem, bool SomenteEncomenda) = 0;
};

// The confirmation of trips by the trip update engine, asking first unless silent and sending the
// trips in one batch when asked; errors reach the caller.
class TConfirmarViagens {
public:
    virtual ~TConfirmarViagens() = default;
    virtual void Confirmar(const QList<int>& Viagens, bool Silencio, bool EnviarLote) = 0;
};

// The find-trip dialog under the extra condition Filtro (empty: none), starting from the record's
// line, direction and departure date; true with Dados filled when the user chose a trip.
class TLocalizarViagem {
public:
    virtual ~TLocalizarViagem() = default;
    virtual bool Localizar(TViagem& Dados, const QString& Filtro) = 0;
};

// A situation appended to trips by the trip update engine without asking, on the data module's
// write connection: inside a transaction open there it neither commits nor rolls back, so the
// caller's work and the situation stand or fall together.
class TAdicionarSituacaoViagem {
public:
    virtual ~TAdicionarSituacaoViagem() = default;
    virtual void Adicionar(const QList<int>& Viagens, const QString& Situacao, const QString& TipoBloqueio,
                           const QString& Obs) = 0;
};
