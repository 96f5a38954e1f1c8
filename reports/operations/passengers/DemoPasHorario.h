#pragma once

// "Demonstrativo de passagens por horário", widget-free: the statement query over the tickets of
// the period (read in slices of days), the per-trip values with the optional statistics, and the
// schedule rows with a "Total da linha" per line (per month and line when grouping by month) and
// a "Total geral" when there were several. A ratio whose divisor is 0 is an empty cell.

#include "LeituraPassagens.h"

#include <functional>
#include <memory>

class TKyClientDataSet;
class TKyZReadOnlyQuery;

struct TParametrosDemoPasHorario : TParametrosPassagens {
    bool CalcularAproveitamento = false;
    bool CalcularIAPHorario = false;
    bool CalcularIAPViagem = false;
    bool CalcularKmVendidoRodado = false;
    bool CalcularKmVendidaKmMaximoOferta = false;
    bool CalcularPoltronasLivre = false;
    bool CalcularTempoAntecedencia = false;
    bool AgruparPorMesLinha = false;
};

// The period checks of the parameters page, in their order: the one that failed (Nenhuma when the
// period passes), which names the control to focus, and its message, the empty dates named by
// their labels.
enum class TFalhaPeriodoPasHorario { Nenhuma, InicialVazia, FinalVazia, Invertido, AnosDiferentes };
TFalhaPeriodoPasHorario VerificarPeriodoPasHorario(TDateTime DataInicial, TDateTime DataFinal);
QString MensagemPeriodoPasHorario(TFalhaPeriodoPasHorario Falha);

// The days a query reads: the parameter "QntDiasUDemoPasHorario", 0 when missing or not a number.
int DiasPorConsulta(SqlConnection& Conexao);
struct TFatiaPeriodo {
    TDateTime Inicial, Final;
};
// The whole period when it spans fewer than N days, else slices of N days more than their first
// (each day alone with N = 0).
std::vector<TFatiaPeriodo> FatiasPeriodo(TDateTime DataInicial, TDateTime DataFinal, int N);
// The part of the period that lies in month Mes of the initial date's year.
void AjustarPeriodoMes(int Mes, TDateTime& DataInicial, TDateTime& DataFinal);

// The statement query for one slice, bound as :FiltroDataInicial and :FiltroDataFinal.
QString SqlDemoPasHorario(const TParametrosDemoPasHorario& P, SqlBinds& Binds);

// The two lists, with their fields, labels, widths and formats.
void PrepararDemoPasHorario(TKyClientDataSet& Horario, TKyClientDataSet& Viagem);
// The optional columns shown as the options ask.
void ExibirColunasDemoPasHorario(const TParametrosDemoPasHorario& P, TKyClientDataSet& Horario,
                                 TKyClientDataSet& Viagem);

// Each wait-window text of the computation.
using TAvisoDemo = std::function<void(const QString&)>;
// Fills both lists (emptied first); "Informe o filtro de data inicial e data final para
// prosseguir com a consulta" without dates, "Nenhum registro encontrado." without a trip. The
// information text of the end ("Período consultado: ..."), Agora giving the elapsed time.
QString CalcularDemonstrativo(SqlConnection& Conexao, const TParametrosDemoPasHorario& P, int DiasPorConsulta,
                              TKyClientDataSet& Horario, TKyClientDataSet& Viagem, const TAvisoDemo& Aviso = {});
// The trip list limited to the current schedule row's month, line, direction and time: a line
// total shows none, the grand total every trip.
void FiltrarViagensPasHorario(TKyClientDataSet& Horario, TKyClientDataSet& Viagem);

// Brazilian short month ("JAN" ... "DEZ", empty for 0) and weekday ("DOM" ... "SÁB") names.
QString NomeMesCurto(int Mes);
QString NomeDiaCurto(TDateTime Data);

// The colour of a revenue use (in percent): -1 red below 50, 1 blue from 70, 0 black (also empty).
int CorAproveitamento(const Variant& Aproveitamento);

// The trip navigator's buttons: "Passagens" shown with the main menu's item, enabled with its right,
// a registered ticket screen and a current trip; "Detalhes" the same with the trip registry's item.
struct TEntradaBotoesPasHorario {
    bool ViagemAtual = false;
    bool PassagensVisivel = false, PassagensPermitido = false, PassagensRegistrado = false;
    bool CadViagemVisivel = false, CadViagemPermitido = false;
};
struct TEstadoBotoesPasHorario {
    bool PassagensVisivel = false, PassagensHabilitado = false;
    bool DetalhesVisivel = false, DetalhesHabilitado = false;
};
TEstadoBotoesPasHorario EstadoBotoesPasHorario(const TEntradaBotoesPasHorario& E);

// "Aproveitamento por tipo de passagem": the counted tickets of one schedule key (line,
// "Ida"/"Volta", time) over a period grouped by the name of their type (a courtesy printed form
// first, then the ticket-type table), with their amounts, revenue, the most their stretches' fares
// would earn and the revenue use (empty without a fare); by type name.
std::unique_ptr<TKyZReadOnlyQuery> AbrirPassagensPorTipo(SqlConnection& Conexao, const QString& Linha_Codigo,
                                                         const QString& Sentido, TDateTime HoraSaida,
                                                         TDateTime DataInicial, TDateTime DataFinal);
