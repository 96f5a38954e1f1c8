#pragma once

// What the ALP attendance in BP-e contingency reads, widget-free: the open vouchers (confirmed,
// valid after today, without counter-entry) by the criteria of the parameters page, and the ticket
// lines of one voucher that have their boarding record, one row per ticket, the tickets already
// issued marked. Every typed value reaches the statements bound; the passenger's name is a prefix
// taken literally. Nothing is written.
//
//   TFiltroAtendimentoAlp f{.Numero = 123, .TemNumero = true};
//   PrepararAlpsAtendimento(*cdsAlp);
//   CarregarAlpsAtendimento(DM->Connection, f, *cdsAlp);
//   PrepararItinerariosAlp(*cdsItinerario);
//   CarregarItinerariosAlp(DM->Connection, alp, *cdsItinerario);

#include "DateTime.h"

#include <QString>

class SqlConnection;
class TKyClientDataSet;

struct TFiltroAtendimentoAlp {
    int Numero = 0;
    bool TemNumero = false;
    // The registration period, applied only when neither a number nor a client document is given.
    TDateTime DataInicial{}, DataFinal{};
    QString Passageiro{};
    // The client's document in its mask: a CPF (11 digits) is the natural person's, a CNPJ the
    // legal person's.
    QString Cliente_Documento{};
    QString Tipo{};
    QString AgenciaEmitente{};
    QString AgenciaDestino{};
};

// The ALP list's fields: Id, Numero, Emissor, Tipo, Cliente_Id, Cliente_Nome, Cliente_CPF,
// DataRegistro.
void PrepararAlpsAtendimento(TKyClientDataSet& Alps);
// Empties the list and reads the vouchers of the filter into it, by registration and number.
void CarregarAlpsAtendimento(SqlConnection& Conexao, const TFiltroAtendimentoAlp& Filtro, TKyClientDataSet& Alps);

// The itinerary list's fields, the money ones shown "#,##0.00".
void PrepararItinerariosAlp(TKyClientDataSet& Itinerarios);
// Empties the list and reads the lines of the confirmed voucher into it: each line Quantidade
// times, its first QtdEmissao copies marked Emitido.
void CarregarItinerariosAlp(SqlConnection& Conexao, int Alp_Id, TKyClientDataSet& Itinerarios);
