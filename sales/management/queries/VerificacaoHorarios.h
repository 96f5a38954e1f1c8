#pragma once

// The schedule check of "Verificar os horários das passagens": every sold ticket of a departure-date
// range (optionally of one company, line, departure time and direction) whose departure no longer
// passes the sale checks chosen, each listed with the verifier's reason. Widget-free: the screen
// shows the progress and the list; the run asks after every ticket whether to go on.

#include "DateTime.h"
#include "KyHorarioTS.h"

#include <QString>

#include <functional>
#include <optional>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosVerificacaoHorarios {
    TDateTime DataInicial;
    TDateTime DataFinal;
    QString Empresa_Codigo;
    QString Linha_Codigo;
    std::optional<TDateTime> HoraSaida;
    // "Ida", "Volta" (ignoring case) or empty for both.
    QString Sentido;
    bool VerificarECF = true;
    bool VerificarReserva = true;
    bool VerificarSemPoltrona = true;
    TKyHorarioValidacaoLista Validacao;
    // The date the departures' situations are read at: today where the check runs.
    TDateTime DataRef;
};

struct TResultadoVerificacaoHorarios {
    int Total = 0;        // tickets read
    int Processadas = 0;  // tickets verified
    int Problemas = 0;    // rows listed
    int Verificacoes = 0; // verifier runs (one per distinct departure and stretch)
    bool Concluida = false;
};

// The checks of the screen's options (stopped, blocked, cancelled, concluded, frequency).
TKyHorarioValidacaoLista ValidacaoVerificacaoHorarios(bool Paralisado, bool Bloqueado, bool Cancelado, bool Concluido,
                                                      bool SemFrequencia);

// The list's fields.
void PrepararVerificacaoHorarios(TKyClientDataSet& Problemas);
// Empties Problemas and lists the failing tickets. Passo is called once the tickets are read (with
// their count, Lidas 0) and after each ticket; a false answer stops the run there (Concluida false).
// The verifier runs once for each set of its inputs; the other tickets of the set take its verdict.
TResultadoVerificacaoHorarios VerificarHorariosPassagens(SqlConnection& Conexao,
                                                         const TParametrosVerificacaoHorarios& Parametros,
                                                         TKyClientDataSet& Problemas,
                                                         const std::function<bool(int Lidas, int Total)>& Passo = {});
