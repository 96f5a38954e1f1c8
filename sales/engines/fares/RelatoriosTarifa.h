#pragma once

// The fare reports of one line, apart from their screens: the five stored fare reports the
// report dialog prints by number with their named parameters, the synthetic and analytic fare
// list of every itinerary and vehicle type (fare engine, effective discount, totals) and the
// computed fare table with its comparative and agency figures by direction. The itineraries of
// both lists come from one statement; each row is priced through the sale's own engines.

#include "Currency.h"
#include "DateTime.h"
#include "KyDescontoTS.h"
#include "KyZQuery.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class DataSet;
class Params;
class SqlConnection;
class TDM;
class TKyClientDataSet;

// ---- The stored fare reports

enum TTipoRelTarifa { rtTarifa, rtTarifaAgencia, rtTarifaTurismo, rtTarifaManualResumo, rtTarifaManualCompleto };

struct TDefRelTarifa {
    TTipoRelTarifa Tipo;
    const char* Nome;   // the type's name, as the opener "AbrirRelTarifaDlg(rtTarifa)" carries it
    const char* Titulo; // the dialog's caption (UTF-8)
    int Altura;         // the dialog's height
    int AjudaContexto;  // 0: none
    int Relatorio;      // the stored report's number
};

// The five types in their order.
std::span<const TDefRelTarifa> DefsRelTarifa();
const TDefRelTarifa& DefRelTarifa(TTipoRelTarifa Tipo);

// What the dialog prints a fare report with; an empty text or an absent value is not given.
struct TFiltroRelTarifa {
    bool Ida = true;
    QString Linha_Codigo;
    TDateTime DataVigencia;
    QString SeccOrigem_Codigo;
    QString SeccDestino_Codigo;
    std::optional<int> TipoVeiculo_Id;
    // The summary of manual fares only: the smallest difference shown; 0 for every fare.
    Currency Percentual;
    // The tourism agencies' report only.
    int Contrato_Id = 0;
};

// The named parameters of the report of that type: Ida (1/0), Linha_Codigo, DataVigencia
// ("yyyy-mm-dd"), the sections and the vehicle type when given, Contrato_id for the tourism
// report, Percentual for the manual summary when not 0. Parameters not given are not created.
void ParametrosRelTarifa(TTipoRelTarifa Tipo, const TFiltroRelTarifa& Filtro, Params& Parametros);

// ---- The itineraries of a line, per vehicle type with a prefix on it

struct TFiltroItinerariosTarifa {
    QString Linha_Codigo;
    // "Ida" takes each itinerary from its initial to its final section, "Volta" the other way.
    QString Sentido = QStringLiteral("Ida");
    // Each one, when not empty, keeps the rows whose section of that role has the code.
    QString Origem_Codigo;
    QString Destino_Codigo;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;
    std::optional<int> TipoVeiculo_Id;
    // 0: only itineraries whose fare origin and destination are their own; 1: only those a line
    // resource sells as another journey; none: both.
    std::optional<int> Recurso;
    // The line's own origin and destination swapped for "Volta" in Linha_Descricao.
    bool LinhaNoSentido = false;
    // Between a section's code and its name in Origem_Descricao and Destino_Descricao.
    QString Separador = QStringLiteral(" ");
};

// One row per itinerary and vehicle type, ordered by the boarding and then the alighting
// section's distance along the line in that direction: Linha_Codigo, Linha_Descricao,
// Empresa_Descricao, TipoVeiculo_Id, CategoriaZVD, TipoVeiculo_Descricao, Prefixo, the code and
// name of Origem, Destino, Embarque and Desembarque, Origem_Descricao, Destino_Descricao,
// Embarque_Descricao, KmTotal and Recurso. An active line resource for the boarding and alighting
// sections (either way) gives the fare origin and destination.
std::unique_ptr<TKyZReadOnlyQuery> ConsultarItinerariosTarifa(SqlConnection& Conexao,
                                                              const TFiltroItinerariosTarifa& Filtro);

// ---- The synthetic and analytic fare list

constexpr int KRelTarifaSintetico = 134;
constexpr int KRelTarifaAnalitico = 135;

struct TParamRelTarifa {
    QString Linha_Codigo;
    QString Sentido = QStringLiteral("Ida");
    // The departure, sent to the discount search when both are set (an undefined value: none).
    TDateTime DataSaida = TKyDescontoBusca::Indefinida();
    TDateTime HoraSaida = TKyDescontoBusca::Indefinida();
    QString Origem_Codigo;
    QString Destino_Codigo;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;
    // 0: every vehicle type of the line's prefixes.
    int TipoVeiculo_Id = 0;
    TDateTime DataVenda;
    // 0: none. With the sale-by-travel-date rule in force for it, the fares of this date.
    TDateTime DataViagem;
    bool TaxaEmbarque = true;
};

// The result's fields, labels, widths, formats and hidden fields.
void PrepararCdsTarifa(TKyClientDataSet& Cds);
// The operation date of the fares: the travel date when one is given and the sale-by-travel-date
// rule is in force for it, else the sale date.
TDateTime DataOperacaoRelTarifa(TDM& Dm, const TParamRelTarifa& Param);
// Appends a row per itinerary and vehicle type; a fare the engine refuses stops the load with its
// message and the journey's codes, the rows before it kept. Passo runs before each row (a wait
// window's cancel raises there, the rows before it kept).
void CarregarTarifas(TDM& Dm, const TParamRelTarifa& Param, DataSet& Cds, const std::function<void()>& Passo = {});
// SubTotal, Total, Percentual (empty for a fare of 0) and Diferenca of the current row.
void CalcularTotais(DataSet& Cds);

// ---- The computed fare table

enum TTipoConsultaTabela { tcComparativo, tcAgencia, tcAmbos };
enum TSentidoTabela { stIda, stVolta, stAmbos };

struct TParamTabelaTarifa {
    QString Linha_Codigo;
    TDateTime DataOperacao;
    QString Origem_Codigo;
    QString Destino_Codigo;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;
    int TipoVeiculo_Id = 0;
    TTipoConsultaTabela Tipo = tcComparativo;
    TSentidoTabela Sentido = stIda;
    // Off: the itineraries a line resource sells as another journey are left out.
    bool ItinerarioRecurso = true;
};

// "Ida", "Volta" or "Ambos".
QString TextoSentidoTabela(TSentidoTabela Sentido);
void PrepararCdsResultado(TKyClientDataSet& Cds);
// A break row (Quebra 1) before each origin, then one row per itinerary and vehicle type with the
// fare blocks of the type and direction; a direction without a fare leaves its fields empty.
void CarregarTabelaTarifa(TDM& Dm, const TParamTabelaTarifa& Param, DataSet& Cds,
                          const std::function<void()>& Passo = {});
