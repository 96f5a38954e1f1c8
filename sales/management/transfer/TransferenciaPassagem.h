#pragma once

// The write of a ticket transfer: each ticket paired with a newly held seat of the chosen departure
// gets that departure's line, times, stops and seat, its history text and its hold deleted, the open
// reservations of the seat and stretch give way to it, and its linked ticket follows it, all in one
// transaction. The departure's sale check runs first; the configured-boarding question is asked in a
// first pass over the same checks before the transaction opens, and inside it every ticket is read
// again under lock and checked once more, so no box waits while rows are locked.

#include "DateTime.h"

#include <QString>

#include <functional>
#include <vector>

namespace transferenciaPassagem {

// The departure the schedule dialog gives: its chosen row and its edits.
struct TPartida {
    QString Empresa_Codigo;
    QString Linha_Codigo;
    QString Linha_Descricao;
    QString Sentido; // "Ida"/"Volta"
    QString Categoria_Codigo;
    TDateTime DataHoraSaida;  // at the line's start
    TDateTime DataHoraViagem; // at boarding
    QString Origem_Codigo, Destino_Codigo, Embarque_Codigo, Desembarque_Codigo;
    QString Agencia_Codigo;
    TDateTime DataViagem; // the dialog's travel date (0: blank)
    int Passagem_Id = 0;  // the seat frame's
    bool PodeSobreporReserva = true;
};

// One ticket paired with its new seat.
struct TPassagemNova {
    int Id = 0;
    int Bilhete = 0;
    int Poltrona = 0;
    int Semaforo_Id = 0;
};

struct TDireitosTransferencia {
    bool Vencida = false;              // actMarcarPassagemVencida
    bool ComAtraso = false;            // actDesmarcarPassagemComAtraso
    bool LimiteTempoExcedido = false;  // actDesmarcarPassagemLimiteTempoExcedido
    bool EstadualAposEmbarque = false; // actDesmarcarTransferirPassEstAposHorEmb
    bool TarifaMaior = false;          // actMarcarPassagemTarifaMaior (visible and enabled)
};

struct TTransferencia {
    QString Empresa, Modelo, Serie; // as typed
    bool AlterarPoltrona = false;
    TPartida Partida;
    std::vector<TPassagemNova> Passagens;
    TDireitosTransferencia Direitos;
};

// What decides whether a ticket moved onto the departure must still pay its minimum fare.
struct TRegraTarifaMinima {
    QString TipoBilh{};
    QString Modelo{};        // as typed
    QString Categoria{};     // the ticket's
    QString CategoriaNova{}; // the departure's
    bool EstadualRO = false; // boarding and alighting both in the state RO
    bool TarifaMaior = false;
};

class TTransferenciaPassagem {
public:
    // Skipped with the right, for the types that never pay it unless the model is a connection's or
    // a courtesy one (parameter ModeloPassagemCortesia), and inside the state RO but for a better
    // category.
    static bool AplicaTarifaMinima(const TRegraTarifaMinima& Regra);

    // The warning question (Yes goes on); the local moment of a section; the wait window's Cancel,
    // asked after each ticket. Unset: the message box, the section's clock on the server, never.
    std::function<bool(const QString& Texto)> Perguntar;
    std::function<TDateTime(const QString& Seccionamento_Codigo)> Agora;
    std::function<bool()> Cancelado;

    void Transferir(const TTransferencia& T);
};

} // namespace transferenciaPassagem
