#pragma once

// The minimum fare of a departure that a ticket moved onto it must still pay: the fare of the new
// stretch and category less its resource discount, less the effective discount rule, halved for a
// paid elderly ticket or else less the authorised value or the limit rule, against the ticket's fare
// less the discounts already granted to it. The confirmation and the transfer apply it, each with
// its own rule for when it is skipped and its own reference date.

#include "ChavePassagem.h"
#include "Currency.h"
#include "DateTime.h"
#include "KyDescontoTS.h"

#include <QString>

class SqlConnection;

struct TTarifaMinima {
    SqlConnection* ConexaoTarifa = nullptr;   // the fare search's
    SqlConnection* ConexaoDesconto = nullptr; // the discount search's
    SqlConnection* ConexaoBilhete = nullptr;  // the ticket's granted discounts'
    QString Linha_Codigo;
    QString Origem_Codigo, Destino_Codigo, Embarque_Codigo, Desembarque_Codigo;
    QString Categoria_Codigo; // of the departure
    QString Sentido;          // "Ida"/"Volta"
    TDateTime DataReferencia; // the fare's operation date and the discounts' sale date
    TDateTime DataViagem;
    TDateTime DataHoraSaida;
    QString Agencia_Codigo;
    int Funcionario_Id = 0;
    int TipoVeiculo_Id = 0;
    int Poltrona = 0;
    TKyDescontoTipos Tipos{dtEfetivo, dtLimite};
    QString TipoAproveitamento;
    // The ticket: its key as typed for the discount search, as stored for its granted discounts, its
    // number for the message, its fare, and whether it is compared with half the minimum.
    QString Bilhete_Empresa, Bilhete_Modelo, Bilhete_Serie;
    int Bilhete_Numero = 0;
    TChavePassagem Chave;
    Currency Tarifa;
    bool MeiaTarifa = false;
};

// Raises "A tarifa da passagem %d está menor que o mínimo permitido para este horário." (the
// ticket's number), or the fare search's own message when no fare is found.
void VerificarTarifaMinima(const TTarifaMinima& Dados);
