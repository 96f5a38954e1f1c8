#pragma once

// The itineraries of requisitioned-ticket and client-discount contracts, apart from their screens:
// an itinerary's value from its fare, the lines and vehicle types that serve two stops priced by
// the fare engine, the checks of an itinerary added to an approved contract (its balance and its
// states) and the copies of another contract's states and itineraries.

#include "Currency.h"
#include "DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class SqlConnection;

inline const QString SMsgSaldoInsuficiente = QStringLiteral("Saldo insuficiente.");
inline const QString SMsgNenhumaLinha = QStringLiteral("Nenhuma linha disponível para este itinerário.");
inline const QString SMsgSeccionamentosUF =
    QStringLiteral("Os seccionamentos devem ser desta(s) unidade(s) federativa(s): %s.");

// Fare + insurance + additional charges − resource discount; the boarding fee stays out.
Currency ValorItinerario(Currency Tarifa, Currency Seguro, Currency Adicional, Currency DescontoRecurso);

// The four section codes of an itinerary.
struct TSecoesItinerario {
    QString Origem;
    QString Embarque;
    QString Destino;
    QString Desembarque;
};

// One line and vehicle type that serve the stops, with its fare parts; Total is the itinerary value.
struct TLinhaItinerario {
    int Linha_Id = 0;
    QString Linha_Codigo;
    QString Linha_Descricao;
    int TipoVeiculo_Id = 0;
    QString TipoVeiculo_Descricao;
    Currency Tarifa;
    Currency Seguro;
    Currency Adicional;
    Currency TaxaEmbarque;
    Currency DescontoRecurso;
    Currency Total;
};

// The lines and vehicle types whose itineraries run between origin and destination (a line in
// "Normal" situation) or between boarding and alighting, in either direction, by line description
// and vehicle type; only the fields of the line and vehicle type filled.
std::vector<TLinhaItinerario> CandidatosItinerario(SqlConnection& Conexao, const TSecoesItinerario& Secoes);
// Each candidate priced by the fare engine for the four stops on the operation date (no state line);
// those without a fare left out. Passo runs before each candidate (it may raise the silent abort).
std::vector<TLinhaItinerario> PrecificarItinerario(SqlConnection& Conexao, const TSecoesItinerario& Secoes,
                                                   const std::vector<TLinhaItinerario>& Candidatos,
                                                   TDateTime DataOperacao, const std::function<void()>& Passo = {});

// An itinerary of Quantidade tickets at Tarifa on the contract: refused with "Saldo insuficiente."
// when the contract's total (above 0) is below the request, its itineraries and its requisitioned
// tickets on no itinerary. With Bloquear the figures are read under a lock on the contract, for the
// write that follows in the same transaction.
void VerificarSaldoItinerario(SqlConnection& Conexao, int Contrato_Id, Currency Tarifa, int Quantidade,
                              bool Bloquear = false);
// The states of the contract, trimmed, in code order.
QStringList UFsContrato(SqlConnection& Conexao, int Contrato_Id);
// With states on the contract, the origin's and the destination's state must both be among them.
void VerificarUFsItinerario(SqlConnection& Conexao, int Contrato_Id, int SeccOrigem_Id, int SeccDestino_Id);

// Another contract's states (their quantities not copied) and itineraries copied into this one.
void ClonarUFsContrato(SqlConnection& Conexao, int Contrato_Origem, int Contrato_Novo);
void ClonarItinerariosContrato(SqlConnection& Conexao, int Contrato_Origem, int Contrato_Novo);
