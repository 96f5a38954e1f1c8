#pragma once

// The transshipments of a period without widgets: the result rows of the query screen (one per
// transshipment item of a vehicle assignment that was not cancelled), the section list of its
// stops page, and the look-ups of its parameters.

#include "DateTime.h"
#include "KyZQuery.h"
#include "Variant.h"
#include "uLigarCodigo.h"

#include <QList>
#include <QString>

#include <memory>

class SqlConnection;
class TKyClientDataSet;

// The filters; empty texts, null values and empty lists are no condition, except the operation
// dates, which always apply.
struct TParametrosConsBaldeacao {
    TDateTime DataOperacao_Inicial;
    TDateTime DataOperacao_Final;
    Variant VizoViagem_Inicial, VizoViagem_Final; // integers or null
    QString Veiculo_Codigo;                       // found anywhere in the description of the vehicle that left
    int TipoVeiculo = 0;                          // 0 any, 1 "Rodoviário", 2 "Encomenda" (the vehicle that entered)
    Variant HoraSaida;                            // the schedule's departure time, or null
    QString Linha_Codigo;
    int MotivoBaldeacao_Id = 0;
    int EmTrecho = -1; // 1 "Sim", 0 "Não", -1 either
    QString Motorista_Codigo;
    QList<int> Seccionamentos; // the stops' section ids
};

// The result, in the column order the screen and report 148 show: Periodo, VeiculoBaldeado,
// VeiculoEntrou, DataViagem, Horario, Seccionamento_Nome, Linha_Descricao,
// MotivoBaldeacao_Descricao, Obs, PessoaAutorizacao_Nome, VizoViagem, DataOperacao,
// MotoristaChegada, MotoristaSaida, then the trip and the stop's minutes it is ordered by
// (Viagem_Id, TempoTotal).
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsBaldeacao(SqlConnection& Conexao, const TParametrosConsBaldeacao& P);

// The stop list of the query: Id (hidden, one row per section), Codigo (the only column typed),
// Nome, Localidade, UF and Pais, ordered by country, state, locality and name.
void PrepararSeccionamentosBaldeacao(TKyClientDataSet& Lista);
// The section of the typed code (trimmed, zero-filled to 4) into the list's current row; an empty
// code empties the row; an unknown one raises "Seccionamento não cadastrado ou indisponível: %s".
void SeccionamentoBaldeacaoPorCodigo(TKyClientDataSet& Lista, SqlConnection& Conexao, const QString& Codigo);

// The codes of the transshipment parameters, each refused with its message when unknown: a
// vehicle (its plate, its company's usual name, its id), a line (its description), a reason by
// id (its description; among the active ones with SoAtivos, while the search lists only those).
TKyLigacaoCodigo LigacaoVeiculoBaldeacao();
TKyLigacaoCodigo LigacaoLinhaBaldeacao();
TKyLigacaoCodigo LigacaoMotivoBaldeacao(bool SoAtivos);
