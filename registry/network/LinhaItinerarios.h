#pragma once

// What the line registry derives from a line's chain of route stretches and writes in one
// transaction each, apart from its screens: the stops the line passes, the origin-destination
// pairs it can serve, the itineraries chosen among them (with the kilometres per floor and the
// fare add-ons of a dropped one), the vias and toll-plaza sections, the state lines, the removal
// of itineraries without kilometres, the kilometres of a floor type for every itinerary and the
// copy of the add-ons from one fare validity to another. Every write locks the line's row first,
// so two workstations never interleave on one line; set-based statements with the audit rows a
// post would write, never one round trip per row.

#include "Currency.h"
#include "KyZQuery.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class SqlConnection;

// One stop of the line's sequence: its stretch, its order within it (the kilometre, negated when
// the stretch runs backwards) and its section.
struct TParadaLinha {
    int Trecho_Id = 0;
    double OrdemKm = 0;
    int Seccionamento_Id = 0;
    QString Codigo;
    QString Nome;
};

// An origin-destination pair of the line: the ends' sections, its place among the pairs (from 1)
// and the itinerary that already stands for it (0: none).
struct TParItinerario {
    double Posicao = 0;
    int SeccInicial_Id = 0;
    QString SeccInicial_Codigo;
    QString SeccInicial_Nome;
    int SeccFinal_Id = 0;
    QString SeccFinal_Codigo;
    QString SeccFinal_Nome;
    int ItinerarioLinha_Id = 0;
};

// A section on the line's path, and the via or toll-plaza row that links it (0: none).
struct TSecaoLinha {
    int Id = 0;
    QString Codigo;
    QString Nome;
    int Vinculo_Id = 0;
};

// A state line that may be linked, and its link (0: none).
struct TLinhaEstadual {
    int Id = 0;
    QString Codigo;
    QString Origem;
    QString Destino;
    int Vinculo_Id = 0;
};

// Progress of a long write: the caption of its phase, the position and the maximum. It may raise
// (a cancel), which rolls the whole write back.
using TProgressoLinha = std::function<void(const QString& Fase, int Posicao, int Maximo)>;

// Ids De to Ate (exclusive) of a list read from the database, as an SQL list ("1,2,3"); never text
// from outside.
QString ListaIdsSql(const std::vector<int>& Ids, std::size_t De, std::size_t Ate);

// The statement of the line's stop sequence (parameter :Linha_Id), stretch after stretch in Id
// order, each in its direction, with Trecho_Id, OrdemKm, Secc_Id, Secc_Codigo and Secc_Nome.
QString SqlParadasLinha();
std::vector<TParadaLinha> ParadasLinha(SqlConnection& Conexao, int Linha_Id);

// Every pair of two stops of the sequence with different sections where the destination comes
// later, each pair of sections once (its first occurrence), numbered in the order of the origin
// and then the destination, with the itinerary that stands for it.
std::vector<TParItinerario> ParesItinerario(SqlConnection& Conexao, int Linha_Id);

// The line's itineraries whose pair the stretches cannot serve (columns Origem and Destino).
std::unique_ptr<TKyZReadOnlyQuery> ItinerariosSemTrecho(SqlConnection& Conexao, int Linha_Id);

struct TGravacaoItinerarios {
    int Removidos = 0;
    int Incluidos = 0;
    int Reposicionados = 0;
};
// Makes the selected pairs (in their order) the line's itineraries: a dropped itinerary goes with
// its kilometres per floor and its add-ons, a kept one takes its new place only when it differs,
// a new one is inserted. Phases "Removendo itinerários da linha..." and "Atualizando itinerários
// da linha...".
TGravacaoItinerarios GravarItinerarios(SqlConnection& Conexao, int Linha_Id,
                                       const std::vector<TParItinerario>& Selecionados,
                                       const TProgressoLinha& Progresso = {});

// Removes the line's itineraries without kilometres per floor, with their add-ons. An itinerary
// with manual fares keeps them unless ExcluirTarifaManual (asked per such itinerary) says to go;
// the database then refuses the itinerary that still has them. Returns the itineraries removed;
// the progress counts every itinerary of the line.
int LimparItinerariosSemPiso(SqlConnection& Conexao, int Linha_Id,
                             const std::function<bool(int ItinerarioLinha_Id)>& ExcluirTarifaManual = {},
                             const TProgressoLinha& Progresso = {});

// The kilometres per floor and the fare add-ons of every itinerary of the line, audited, before the
// itineraries themselves go.
void ExcluirKmAdicionaisLinha(SqlConnection& Conexao, int Linha_Id);

// Gives every itinerary of the line that has no row of that floor type one row of it, with the
// distance between its sections on the line's first stretch (0 when they are not both on it),
// rounded to one decimal with halves to even. Returns the rows inserted.
int AdicionarKmPiso(SqlConnection& Conexao, int Linha_Id, int PisoPoderConcedente_Id);

// Copies the line's add-ons of the source validity (one kind, or every kind for 0) into the
// destination validity, each value raised by the percentage and rounded to four decimals with
// halves to even; an add-on whose destination validity, itinerary and kind already stand is
// passed over. ConfirmarSenha runs once the source rows are known; declined, nothing is written.
// Raises "Nenhum registro encontrado." without source rows. Returns the rows inserted.
int CopiarAdicionais(SqlConnection& Conexao, int Linha_Id, int VigenciaOrigem_Id, int VigenciaDestino_Id,
                     int TipoAdicionalTarifa_Id, Currency Reajuste, const std::function<bool()>& ConfirmarSenha = {},
                     const TProgressoLinha& Progresso = {});
// V + R x V / 100 on the exact value, to the ten-thousandth, halves to even.
Currency ValorReajustado(Currency Valor, Currency Reajuste);
// Hundredths of a kilometre to tenths, halves to even.
double KmUmaDecimalPar(Currency Km);

// The sections of the line's stretches, each once, with the via (PracaPedagio false) or
// toll-plaza link of each.
std::vector<TSecaoLinha> SecoesLinha(SqlConnection& Conexao, int Linha_Id, bool PracaPedagio);
// Via mode: the selected sections, in their order, become the line's vias. Toll-plaza mode: the
// selected sections not yet linked are added, and none is removed.
void GravarSecoesLinha(SqlConnection& Conexao, int Linha_Id, bool PracaPedagio, const std::vector<int>& Secoes);

// Every other line whose authority has a state, in Id order, with its link to this line.
std::vector<TLinhaEstadual> LinhasEstaduais(SqlConnection& Conexao, int Linha_Id);
// The selected lines, in their order, become the line's state lines.
void GravarLinhasEstaduais(SqlConnection& Conexao, int Linha_Id, const std::vector<int>& Linhas);

// Regenerates the line's kilometre-and-time rows (the route's, with Linha_Id 0) in the caller's
// transaction or one of its own.
void ProcessarKmTempoLinha(SqlConnection& Conexao, int Linha_Id);
void ProcessarKmTempoRota(SqlConnection& Conexao, int Rota_Id);
