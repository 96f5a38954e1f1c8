#pragma once

// The ticket search of "Consultar passagens": the tickets of the legacy ticket table matching any
// combination of keys, agency, line, schedule, directions, granting authority, vehicle type, seats,
// three date periods and the passenger's name, with their money parts. Widget-free: the screen
// fills the filter from its parameters page and shows the result.

#include "DateTime.h"
#include "Params.h"

#include <QString>

#include <memory>
#include <optional>

class SqlConnection;
class TKyZReadOnlyQuery;

// The search's values; an empty text, a zero date or an absent number sets no condition. The
// names are typed texts (taken literally: a "%" or "_" in them is no wildcard).
struct TFiltroConsPassagem {
    QString Empresa_Codigo;
    QString Modelo_Codigo;
    QString Serie_Codigo;
    QString Bilhete;
    TDateTime DataVendaInicial;
    TDateTime DataVendaFinal;
    TDateTime DataViagemInicial;
    TDateTime DataViagemFinal;
    TDateTime DataSaidaInicial;
    TDateTime DataSaidaFinal;
    QString Passageiro_NomeComecado;
    QString Passageiro_NomeContendo;
    QString Agencia_Codigo;
    QString Linha_Codigo;
    // "Ida" or "Volta" (any other text is the return); empty for either.
    QString Sentido;
    std::optional<TDateTime> HoraSaida;
    // "Estadual" or "Federal".
    QString Linha_Tipo;
    // "Norte" or "Sul".
    QString Viagem_Sentido;
    QString EmpresaViajou_Codigo;
    int PoderConcedente_Id = 0;
    int TipoVeiculo_Id = 0;
    std::optional<int> PoltronaInicial;
    std::optional<int> PoltronaFinal;
};

// What the parameters are missing before a search can run.
enum class TFaltaConsPassagem {
    Nenhuma,
    PeriodoVendaInvalido,  // "Período inválido." (sale)
    PeriodoViagemInvalido, // "Período inválido." (trip)
    Insuficiente,          // no ticket number and no complete period
    NomeContendoSemInicio, // "Nome contendo" without "Nome começado com"
};
TFaltaConsPassagem VerificarFiltroConsPassagem(const TFiltroConsPassagem& Filtro);

// The statement of the filter's conditions with their values (the conditions not set are left
// out), ordered by the four keys.
struct TSqlConsPassagem {
    QString Sql;
    SqlBinds Binds;
};
TSqlConsPassagem SqlConsPassagem(const TFiltroConsPassagem& Filtro);
// Runs it with the result columns' captions, widths and formats.
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsPassagem(SqlConnection& Conexao, const TFiltroConsPassagem& Filtro);
