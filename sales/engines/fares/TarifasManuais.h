#pragma once

// The manual fares of itineraries, apart from their screens: the fare grid of the manual fare
// table (its fields, its load for a filter, the fare shown and typed in a cell, the rows with
// unsaved changes and their save with audit rows), the grid's exchange with a spreadsheet file,
// and the source rows of the generation from another validity. The computed fare of a row is the
// one the fare look-up charges from (Func_TarifaCalculada).

#include "Currency.h"
#include "DateTime.h"
#include "Params.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataSet;
class SqlConnection;
class TKyClientDataSet;
class TKyZDataSet;
class TKyZReadOnlyQuery;

// What the grid is loaded for; an empty text or an absent value does not restrict.
struct TFiltroTarifaManual {
    QString Empresa_Codigo;
    std::optional<int> PoderConcedente_Id;
    QString Linha_Codigo;
    // Each matches the itinerary's initial or final section.
    QString SeccInicial_Codigo;
    QString SeccFinal_Codigo;
    std::optional<int> TipoVeiculo_Id;
    std::optional<TDateTime> DataVigencia;
};

// The four fares a user types, in the grid's order, and the values they were loaded with.
inline constexpr const char* CamposTarifa[] = {"TarifaIda", "TarifaVolta", "TarifaIdaRef", "TarifaVoltaRef"};
inline constexpr const char* CamposTarifaCarregada[] = {"TarifaManualAtualIda", "TarifaManualAtualVolta",
                                                        "TarifaManualAtualIdaRef", "TarifaManualAtualVoltaRef"};

// The 26 fields of the grid in their order, which is also the spreadsheet's column order.
void PrepararCdsTarifaManual(TKyClientDataSet& Cds);

// The distinct itineraries of the filter with every prefix of their line and every validity of
// their authority (TarifaCalculada, ICMSIda/ICMSVolta from UFEquivalenciaICMS, the manual fares
// as 0 when there is none, KmTotal, TaxaEmbarque, Adicional), in the grid's order.
std::unique_ptr<TKyZReadOnlyQuery> ConsultarTarifasManuais(SqlConnection& Conexao, const TFiltroTarifaManual& Filtro);
// That query's statement, its values added to Binds.
QString SqlTarifasManuais(const TFiltroTarifaManual& Filtro, SqlBinds& Binds);
// The grid emptied and filled from that query, the loaded values copied from the fares; first row.
void CarregarTarifasManuais(SqlConnection& Conexao, const TFiltroTarifaManual& Filtro, TKyClientDataSet& Cds);

// The computed fare with ICMS on top, Tarifa x (1 + ICMS / 100), to two decimals, ties to even.
Currency CalcularTarifaComICMS(Currency Tarifa, Currency ICMS);
// The fare grossed up for ICMS, Tarifa x 100 / (100 - ICMS), to two decimals, halves away from
// zero; none (an empty fare) at 100 %.
std::optional<Currency> AplicarICMS(Currency Tarifa, Currency ICMS);
// "#,##0.00".
QString FormatarTarifa(Currency Valor);
// A typed fare: Brazilian money text (not a number counts as 0) to two decimals, halves away
// from zero; none (back to the computed fare) for 0 or less.
std::optional<Currency> LerTarifaDigitada(const QString& Texto);
// What a fare cell of the current row shows: the fare itself when above 0; else, when showing (not
// editing) and the computed fare is above 0, the computed fare with the ICMS of its direction;
// else "0,00".
QString TextoTarifa(const DataSet& Cds, const QString& Campo, bool Exibindo);

// Some fare of the current row differs from its loaded value, an empty one counting as 0.
bool TarifaPendente(const DataSet& Cds);
// Some row of the grid has unsaved changes (the one being edited too); the cursor stays.
bool TarifasPendentes(DataSet& Cds);

// The colours of the grid: a row with unsaved changes in red, a fare above 0 in blue, otherwise
// the column's own (invalid colour). Linha: the row of the grid's view.
QColor CorTarifaManual(DataSet& Cds, int Linha, const QString& Campo);

// The table's dataset: TarifaManual by its three ids, the four fares written with audit rows. Its
// metadata says what the save writes (ffInsert, ffModify) and audits (ffHistory).
void PrepararDsTarifaManual(TKyZDataSet& Ds);

// Stores every row whose fares differ from the loaded ones as values (here an empty fare differs
// from a loaded 0): all four 0 or empty deletes the stored row, otherwise the row is updated or
// inserted, with the audit rows a post of the dataset writes ("Inclusao" and "Exclusao" of every
// audited field, "Alteracao" of the changed ones). One transaction (the caller's when one is open)
// with the stored rows locked, a few set-based statements whatever the count of rows. Only after
// the commit do the rows take their fares as their loaded values; after an error nothing of the
// grid changed. The cursor stays. Returns the rows stored.
int SalvarTarifasManuais(TKyZDataSet& Ds, TKyClientDataSet& Cds);

// Told the work done so far and its total; may raise to stop (the silent abort on a cancel).
using TProgressoPlanilha = std::function<void(int Feito, int Total)>;

// The grid into the sheet "Tarifa manual" of an .xlsx file: a header of the 26 field names (M1 to
// P1 in bold), then one row per grid row, money and float values as "#,##0.00" text. Written aside
// and moved into place when whole.
void ExportarTarifaManual(TKyClientDataSet& Cds, const QString& Arquivo, const TProgressoPlanilha& Progresso = {});
// The sheet "Tarifa manual" of the file back into the grid: each sheet row whose columns 1 to 3
// name a grid row's ItinerarioLinha_Id, PrefixoLinha_Id and VigenciaTarifa_Id gives that row
// columns 13 to 17 (TarifaCalculada and the four fares). A file that is malformed, too large, or
// whose id or fare cells are no numbers is refused before the grid changes. Returns the rows
// changed; the first row is current afterwards.
int ImportarTarifaManual(const QString& Arquivo, TKyClientDataSet& Cds, const TProgressoPlanilha& Progresso = {});

// ---- The generation from another validity

enum TFiltroTipoTarifa { ttManual, ttCalculada, ttAmbas };
// "Manual", "Calculada", "Ambas".
QString NomeFiltroTipoTarifa(TFiltroTipoTarifa Tipo);

// The source rows of the generation: the itineraries of the filter (TipoVeiculo_Id the filter's or
// the base category) in the source validity, TarifaIda/TarifaVolta the manual fares (null without
// one), TarifaCalculada, ICMSIda/ICMSVolta as the fare look-up takes them (UF.ICMSSaida), and
// ValorIdaReferencial/ValorVoltaReferencial the manual referentials or the computed fare grossed up
// by the database; limited to rows with a manual fare, rows without one, or all.
std::unique_ptr<TKyZReadOnlyQuery> ConsultarTarifasGeracao(SqlConnection& Conexao, const TFiltroTarifaManual& Filtro,
                                                           int VigenciaTarifa_Id, TFiltroTipoTarifa Tipo);

enum TSentidoReajuste { srIda, srVolta, srAmbos };

// One preview row's current and adjusted fares. Ref: the referential fares.
struct TReajusteTarifa {
    Currency Ida, Volta, IdaRef, VoltaRef;
    Currency IdaNova, VoltaNova, IdaRefNova, VoltaRefNova;
};
// The current fares (manual, else computed with AplicarICMS) and the adjusted ones, each x (1 +
// Percentual / 100) in the chosen direction (referentials only when AplicarReferenciais), unrounded.
TReajusteTarifa ReajustarTarifa(std::optional<Currency> TarifaIda, std::optional<Currency> TarifaVolta,
                                Currency TarifaCalculada, Currency ICMSIda, Currency ICMSVolta, Currency IdaRef,
                                Currency VoltaRef, Currency Percentual, TSentidoReajuste Sentido,
                                bool AplicarReferenciais);

// The preview's fields in their order.
void PrepararCdsPreviaGeracao(TKyClientDataSet& Cds);

struct TParamGeracao {
    TFiltroTarifaManual Filtro; // TipoVeiculo_Id: the filter's, else the base category
    int VigenciaTarifa_Id = 0;  // the source validity
    TFiltroTipoTarifa Tipo = ttAmbas;
    Currency Percentual; // negative for a reduction
    TSentidoReajuste Sentido = srAmbos;
    bool AplicarReferenciais = false;
    // The target category's description, when one is given: the vehicle the preview shows.
    QString TipoVeiculoDestino_Descricao;
};

// The preview emptied and filled with the source rows adjusted; first row. Raises "Nenhum registro
// encontrado." when the source has none.
void CalcularPreviaGeracao(SqlConnection& Conexao, const TParamGeracao& Param, TKyClientDataSet& Previa);

// The colour of a preview cell: a current fare in blue when its new value differs, a new value in
// green above the current one and in red below; otherwise invalid. Linha: the row of the view.
QColor CorPreviaGeracao(DataSet& Previa, int Linha, const QString& Campo);

// Ok of the generation: each preview row's new fares, rounded to two decimals (halves away from
// zero), into the grid row of the same itinerary and prefix (PrefixoDestino_Id, the target
// category's prefix, when given): only the chosen directions, the referentials only when asked,
// and never a value of 0 or less. The rows changed show as unsaved; both go to their first row.
// Returns the grid rows changed.
int AplicarPreviaGeracao(DataSet& Previa, TKyClientDataSet& Cds, TSentidoReajuste Sentido, bool AplicarReferenciais,
                         std::optional<int> PrefixoDestino_Id);
