#pragma once

// "Demonstrativo de passagens por trecho", widget-free: for one line, direction and departure time
// over a period, the passengers on board on each stretch between two stops with movement (the
// stretch walk), the seats offered, the summary per boarding and alighting pair and the count per
// ticket type. The stop filter and the RMD types are bound.

#include "LeituraPassagens.h"

#include <memory>

class TKyClientDataSet;
class TKyZReadOnlyQuery;

struct TParametrosPasTrecho {
    QString Linha_Codigo;
    // "Ida" or "Volta".
    QString Sentido = QStringLiteral("Ida");
    TDateTime DataInicial, DataFinal;
    std::optional<TDateTime> HoraSaida;
    // The stretch filter (both or neither).
    QString SeccInicial_Codigo, SeccFinal_Codigo;
    QList<Variant> TiposRmd;
};

// The kilometre positions of the filter's stops on the line in the direction; both 0 without a
// complete filter, and 0 for a stop off the line.
struct TKmTrecho {
    double Inicial = 0, Final = 0;
};
TKmTrecho CarregarKmTrecho(SqlConnection& Conexao, const TParametrosPasTrecho& P);
// The seats of the seat maps of every trip of the period at the time, whatever its situation.
int ContarPoltronas(SqlConnection& Conexao, const TParametrosPasTrecho& P);

// One stop of the line in the direction with the tickets boarding and alighting there.
struct TParadaTrecho {
    QString Codigo, Nome, Tipo;
    double KmPercurso = 0;
    int QtdEmbarque = 0, QtdDesembarque = 0;
};
std::vector<TParadaTrecho> LerParadasTrecho(SqlConnection& Conexao, const TParametrosPasTrecho& P);

void PrepararResumoPasTrecho(TKyClientDataSet& Lista);
// The stretches into the list (emptied first); "Nenhum registro encontrado." when none is left.
void CalcularResumoTrecho(SqlConnection& Conexao, const TParametrosPasTrecho& P, TKyClientDataSet& Lista);
// The walk itself, over stops read already, with the seats and the filter's positions.
void MontarResumoTrecho(const std::vector<TParadaTrecho>& Paradas, int Poltronas, TKmTrecho Km, bool FiltroCompleto,
                        const QString& Linha_Descricao, const QString& Periodo, const QString& Sentido,
                        TKyClientDataSet& Lista);

void PrepararResumoPasItinerario(TKyClientDataSet& Lista);
// The boarding-alighting pairs with their passengers and the seats of the trips that carried them.
void CalcularResumoItinerario(SqlConnection& Conexao, const TParametrosPasTrecho& P, TKyClientDataSet& Lista);

// The tickets per type name ("Tipo", "Passagens"), of a printed-form product only.
std::unique_ptr<TKyZReadOnlyQuery> CalcularResumoTipo(SqlConnection& Conexao, const TParametrosPasTrecho& P);

// The chart's points, one per stretch in row order: passengers, "AAAA x BBBB" and the mark
// "#,##0.0" km of the stretch over "km".
struct TPontoGraficoTrecho {
    int QtdPassagem = 0;
    QString Rotulo, Marca;
};
std::vector<TPontoGraficoTrecho> PontosGraficoTrecho(TKyClientDataSet& Trechos);
