#pragma once

// One seat of a departure as the ticket writers hold it, read from any of their datasets (the
// seat map's markings, the reservation window's rows and the confirmation screen's lines keep it
// under the same field names), and the live reservations of the seat that give way to the row a
// writer has just stored.
//
//     std::vector<TLinha> linhas;
//     PercorrerRegistros(ds, [&] { TLinha l; LerAssentoVenda(ds, l); ...; linhas.push_back(l); });
//     for (const TReservaSubstituida& r : SubstituirReservas(c, linha, id, false)) { /* its history */ }

#include "ChavePassagem.h"
#include "DateTime.h"

#include <QString>

#include <functional>
#include <vector>

class DataSet;
class SqlConnection;

// Sentido is the schedules' "Ida"/"Volta".
struct TAssentoVenda {
    int Viagem_Id = 0; // the trip (a connection's leg)
    QString Empresa_Codigo;
    QString Linha_Codigo;
    QString Origem_Codigo;
    QString Destino_Codigo;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;
    QString Sentido;
    QString Categoria_Codigo;
    TDateTime DataHoraSaida;  // at the line's first stop
    TDateTime DataHoraViagem; // at boarding
    int Poltrona = 0;
    int Semaforo_Id = 0; // the writer's own hold of the seat (0: none)
};

// The seat of the dataset's current record.
void LerAssentoVenda(const DataSet& Registro, TAssentoVenda& Assento);

// Runs PorRegistro on every record, first to last, with the controls quiet; the record in edit is
// posted first and the current record is kept.
void PercorrerRegistros(DataSet& Registros, const std::function<void()>& PorRegistro);

struct TReservaSubstituida {
    int Id = 0;
    TChavePassagem Chave; // as stored (padded)
};

// The older live reservations of the seat on the same stretch, other than the row Id, marked
// substituted ("S") in the caller's transaction, in the order of their ids: those whose expiry has
// not passed at the boarding section's local time, and those of vouchers (with TerminaisVenda also
// the sales terminals' own, model RESERVA series 99999) while the vehicle has not been entered at
// the boarding section. They are read under a lock; the caller writes what their history tells.
std::vector<TReservaSubstituida> SubstituirReservas(SqlConnection& Conexao, const TAssentoVenda& Assento, int Id,
                                                    bool TerminaisVenda);
