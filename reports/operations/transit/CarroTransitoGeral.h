#pragma once

// "Relatório de carro em trânsito por tempo de viagem", widget-free: the planned running time of
// each confirmed trip between its first and last stops that require the vehicle-in-transit entry,
// against the departures typed at those two stops; one run of the statement per listed line (its
// listed schedules only), "TOTAL" rows per departure date when asked and the "GERAL" row.

#include "DateTime.h"
#include "Params.h"
#include "Variant.h"

#include <QList>
#include <QString>

#include <vector>

class SqlConnection;

// A listed line with the schedules listed under it (none: every schedule of the line).
struct TLinhaListada {
    int Id = 0;
    QString Codigo;
    QList<int> Horarios;
};

struct TParametrosCarroTransitoGeral {
    TDateTime DataInicial, DataFinal;
    bool Normal = true, Extra = true, Deslocamento = true, Direta = true, Intermediaria = true;
    bool Concluida = true, Bloqueada = true, Cancelada = true, Suprimida = true;
    // 0 "Todas", 1 early, 2 late (both by AtrasoMinutos), 3 without an entry.
    int Filtro = 0;
    int AtrasoMinutos = 180;
    int MotivoAtraso_Id = 0; // 0: any reason
    QString Linha_Tipo;      // empty: any
    bool ConsiderarGaragem = true;
    bool TotalizarPorData = false;
    QList<TLinhaListada> Linhas; // empty: every line in one run
    // A statement's own trip condition on Viagem, Horario, Linha and the line's company (Empresa),
    // its values in BindsExtra.
    QString CondicaoExtra;
    SqlBinds BindsExtra;
};

// A row of the result: a trip, a date's "TOTAL" or the closing "GERAL" (only the code and the
// minutes set in those two).
struct TViagemTempo {
    enum TTipo { Viagem, Total, Geral };
    TTipo Tipo = Viagem;
    int Linha_Id = 0;
    QString Linha_Tipo, Linha_Codigo, Linha_Descricao, Horario_Sentido;
    int Viagem_Id = 0;
    int Horario_Id = 0;
    TDateTime Viagem_DataSaida, Viagem_HoraSaida;
    QString Viagem_Descricao, Viagem_Origem, Viagem_Destino, Viagem_DestinoReal, Viagem_Tipo;
    QString Viagem_Situacao, Viagem_Suprimida;
    Variant Viagem_VizoViagem, Viagem_VizoEletronico;
    Variant Viagem_PrevisaoSaida, Viagem_PrevisaoChegada;
    // "dd/mm/yyyy hh:nn" of the typed departures at the first and last stop; empty when not typed.
    QString Viagem_DataHoraSaida, Viagem_DataHoraChegada;
    int PrevisaoEmMinutos = 0;
    int RealizadoEmMinutos = 0;
    int AtrasoMinutos = 0; // real less planned
    bool DigitacaoNaoInformada = false;

    TDateTime Saida() const { return Viagem_DataSaida.addDays(Viagem_HoraSaida.timePart().value()); }
};

// The trip condition of the period and the trip kinds (on Viagem).
QString FiltroCarroTransitoGeral(const TParametrosCarroTransitoGeral& P);
// The statement with its parameters as markers (IncluirConcluida, IncluirBloqueada,
// IncluirCancelada, IncluirSuprimida, MotivoAtraso_Id, Linha_Tipo, Linha_Id); the listed
// schedules' clause when Horarios is not empty, its ids bound into Binds.
QString SqlCarroTransitoGeral(const TParametrosCarroTransitoGeral& P, const QList<int>& Horarios, SqlBinds& Binds);
// The parameters of one run: the line's id, or NULL for every line.
SqlBinds ParametrosCarroTransitoGeral(const TParametrosCarroTransitoGeral& P, const Variant& Linha_Id);

// Every run, the totals and the "GERAL" row, in the order the list shows them.
std::vector<TViagemTempo> CarregarCarroTransitoGeral(SqlConnection& Conexao, const TParametrosCarroTransitoGeral& P);

// The colour a row's text takes: late (>= N minutes) red, early (any) blue, then a missing entry
// olive; total rows keep black.
enum class TCorViagemTempo { Normal, Atrasada, Adiantada, SemDigitacao };
TCorViagemTempo CorViagemTempo(const TViagemTempo& Linha, int AtrasoMinutos);
