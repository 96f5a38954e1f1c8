#pragma once

// Courtesy authorisations without widgets: the lock that freezes a confirmed one, its confirmation
// and its cancellation (each one transaction that reads the row under its lock, so two
// workstations cannot both pass), the holder's and authoriser's person by document, the requesting
// section's commercial cell, and the report of the confirmed authorisations that issued a ticket.

#include "Currency.h"
#include "DateTime.h"
#include "KyZQuery.h"
#include "Variant.h"

#include <QString>

#include <memory>
#include <optional>

class SqlConnection;

// The holder's kind as stored (0, 1) and shown.
inline constexpr const char* STipoCortesiaFuncionario = "Funcionário";
inline constexpr const char* STipoCortesiaTerceiro = "Terceiro";

// A confirmed authorisation refuses every change: "Este registro já foi confirmado.". Bloquear
// reads it under its row lock (inside the caller's transaction).
void VerificarCortesiaPendente(SqlConnection& Conexao, int Id, bool Bloquear = false);

// Confirms the authorisation in one transaction: the row locked and read again, then written only
// while still pending, with its audit row; confirmed meanwhile elsewhere: "Este registro já foi
// confirmado.". No row: "Nenhum registro encontrado.".
void ConfirmarCortesiaAutorizacao(SqlConnection& Conexao, int Id);

// What refuses a cancellation: a ticket issued against it, or a cancellation already there.
void VerificarCancelamentoCortesia(SqlConnection& Conexao, int Id, bool Bloquear = false);

struct TCancelamentoCortesia {
    int CortesiaAutorizacao_Id = 0;
    int Usuario_Id = 0;
    TDateTime DataHoraRegistro{};
    QString Observacao{};
};
// The cancellation row, its refusals checked in its own transaction under the authorisation's
// lock; the table's key keeps one per authorisation when two workstations cancel at once.
void CancelarCortesiaAutorizacao(SqlConnection& Conexao, const TCancelamentoCortesia& C);

// The person holding the CPF or CNPJ typed (digits only kept): a text valid as neither raises
// "Número de CPF ou CNPJ inválido: %s"; nobody holds it: none.
struct TPessoaCortesia {
    int Id = 0;
    QString Nome{};
    QString CPF{};
};
// The typed document's digits, refused as above.
QString DigitosDocumentoCortesia(const QString& Texto);
std::optional<TPessoaCortesia> LerPessoaCortesia(SqlConnection& Conexao, const QString& Digitos);
std::optional<TPessoaCortesia> LerPessoaCortesia(SqlConnection& Conexao, int Pessoa_Id);

// "code - description" of the cell of the section's newest pole; Null when it has none.
Variant CEEMSeccionamento(SqlConnection& Conexao, int Seccionamento_Id);

struct TParametrosCortesias {
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    // 0: every courtesy type.
    int CortesiaTipo_Id = 0;
    bool Funcionario = true;
    bool Terceiro = true;
};

struct TResultadoCortesias {
    // Id (hidden), Tipo, Bilhete, Passageiro, Referencia, Itinerario, ValorPassagem, Autorizador,
    // DataEmissaoAutorizacao, DataEmissaoPassagem, Observacao, with their captions.
    std::unique_ptr<TKyZReadOnlyQuery> Linhas;
    Currency Total{};
};

// The confirmed authorisations issued in the period whose ticket has its complement row. Neither
// kind ticked: "Favor selecionar pelo menos um tipo "Funcionário" ou "Terceiro"."; no row: "Nenhum
// registro encontrado.".
TResultadoCortesias CarregarCortesiasAutorizadas(SqlConnection& Conexao, const TParametrosCortesias& P);
// "Total em cortesias R$" followed by the total.
QString TextoTotalCortesias(Currency Total);
