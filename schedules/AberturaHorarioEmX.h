#pragma once

// Linked trips ("horário em X") without a widget: a principal trip and a linked one of the same
// seat map, both without tickets while the link is registered and confirmed; the link's situation
// history ("Normal", "PoltronasLiberadas", "Mesclado"), and the merge that moves the linked trip's
// valid tickets onto the principal one and cancels the linked trip. Each write runs in one
// transaction (the caller's when one is open) that locks the link's row before it reads its state.

#include "DateTime.h"
#include "Variant.h"

#include <QString>

class SqlConnection;

// A trip as the legacy ticket table knows its departure: line code, departure date and time,
// direction "1" (outbound) or "2", and the seat map in force (the trip's, else its schedule's).
struct TPartidaViagem {
    bool Existe = false;
    QString Linha_Codigo;
    Variant DataSaida;
    Variant HoraSaida;
    QString Sentido;
    int VizoPoltrona_Id = 0;
};

TPartidaViagem LerPartidaViagem(SqlConnection& Conexao, int Viagem_Id);

// The checks before a link is saved, in their order: a ticket with a seat on either departure,
// the same trip twice, seat maps that differ. The tickets are counted under a shared lock, so a
// sale on either departure waits for the caller's transaction: run it in the one that writes.
void VerificarVinculo(SqlConnection& Conexao, int Viagem_Id_Principal, int Viagem_Id_Vinculada);

// The link's row under an update lock (inside the caller's transaction) with its newest
// situation, read after the lock; "Nenhum registro encontrado." when it is gone.
struct TEstadoVinculo {
    bool Confirmado = false;
    QString Situacao;
    int Viagem_Id_Principal = 0;
    int Viagem_Id_Vinculada = 0;
};
TEstadoVinculo TravarVinculo(SqlConnection& Conexao, int ViagemVinculo_Id);

// The newest situation, without a lock (empty for a link without history); the same as an SQL
// expression over the link's id given as an expression of the statement.
QString SituacaoVinculo(SqlConnection& Conexao, int ViagemVinculo_Id);
QString SqlSituacaoVinculo(const QString& ViagemVinculo_Id);

// Appends a situation written by the system: note "Sistema", the link's user, the server's time.
void IncluirSituacaoVinculo(SqlConnection& Conexao, int ViagemVinculo_Id, const QString& Situacao);

// "PoltronasLiberadas" after "Normal" (true); any other situation is left as it is.
bool LiberarPoltronasVinculo(SqlConnection& Conexao, int ViagemVinculo_Id);

// The merge: "Este registro não foi confirmado.", "Os dois horários já foram mesclados.", and
// false without a word for any situation but "Normal"; else the linked trip's tickets moved onto
// the principal trip, "PoltronasLiberadas" and "Mesclado" appended and the linked trip cancelled by
// the trip update engine, all committed together. It runs on the data module's write connection,
// where that engine writes, so that the cancellation falls inside the same transaction.
bool MesclarVinculo(int ViagemVinculo_Id);
