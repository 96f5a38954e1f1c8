#pragma once

// The passengers named for the itineraries of a requisitioned-ticket contract, apart from their
// screen: how many tickets each may receive within the itinerary's quantity, and what tickets
// already issued for a passenger or an itinerary forbid. The checks read the itinerary under a
// lock, so that they hold for the write that follows in the same transaction.

#include "KyFieldMessages.h"

#include <QString>

class SqlConnection;

inline const QString SMsgItinerarioFixo = QStringLiteral("Não é permitido excluir itinerarios fixos.");
inline const QString SMsgExcluirPassageiros = QStringLiteral("Você deve primeiro excluir os passageiros.");
inline const QString SMsgJaHouveEmissao = QStringLiteral("Já houve emissão de passagem.");
inline const QString SMsgNaoAlterarNome = QStringLiteral("Não é permitido alterar o nome.");
inline const QString SMsgQuantidadeMinima = QStringLiteral("Quantidade mínima: %d");

// A fixed itinerary of the contract, or one that still has passengers, is not deleted.
void VerificarExclusaoItinerario(SqlConnection& Conexao, int Itinerario_Id);

// The requisitioned tickets issued for a passenger entry.
int PassagensEmitidasPassageiro(SqlConnection& Conexao, int Passageiro_Id);
// The itinerary's quantity less its tickets issued without a passenger and its passengers'
// quantities as stored.
int DisponivelItinerario(SqlConnection& Conexao, int Itinerario_Id, bool Bloquear = false);

// A passenger saved: new (Passageiro_Id 0, QuantidadeAnterior 0) or edited from the values it had.
struct TPassageiroGravado {
    int Itinerario_Id = 0;
    int Passageiro_Id = 0;
    QString NomeAnterior;
    QString Nome;
    int QuantidadeAnterior = 0;
    int Quantidade = 0;
};
enum class TRecusaPassageiro { Nenhuma, QuantidadeInvalida, NomeComEmissao, AbaixoDoEmitido, SaldoInsuficiente };
struct TVerificacaoPassageiro {
    TRecusaPassageiro Recusa = TRecusaPassageiro::Nenhuma;
    int Emitidas = 0;
};
// What refuses the save, if anything (the itinerary locked while it is read).
TVerificacaoPassageiro VerificarPassageiro(SqlConnection& Conexao, const TPassageiroGravado& P);
// The refusal's message; the quantity's label names the field of an invalid quantity.
QString MensagemRecusaPassageiro(const TVerificacaoPassageiro& V, const QString& RotuloQuantidade);
// A passenger for whom tickets were issued is not deleted.
void VerificarExclusaoPassageiro(SqlConnection& Conexao, int Passageiro_Id);
