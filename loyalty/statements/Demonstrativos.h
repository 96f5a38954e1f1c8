#pragma once

// What the digital-agency and marketing statements share without a widget: the result list
// recreated from a statement's rows with the statement's captions, widths, formats and hidden
// fields on every run, the period checks, and the settings of the digital agency.

#include "DateTime.h"
#include "Field.h"
#include "KyDBClient.h"
#include "Params.h"

#include <QString>

#include <functional>
#include <vector>

class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;

// One column of a statement's result: the field of the statement's row of that name, its type and
// size, caption and width in the grid, display format and options (hidden, centred).
struct TCampoDemonstrativo {
    const char* Nome = nullptr;
    TFieldType Tipo = ftString;
    int Tamanho = 0;
    const char* Rotulo = nullptr;
    int Largura = 0;
    const char* Formato = nullptr;
    TOpcoesColuna Opcoes = {};
};

// The rows of the query into the list, recreated with these fields (a text cut to its size); a
// field the query does not deliver takes, row by row, what Calcular gives for its name.
using TCalculoDemonstrativo = std::function<Variant(const char* Campo)>;
void PreencherDemonstrativo(TKyZReadOnlyQuery& Consulta, const std::vector<TCampoDemonstrativo>& Campos,
                            TKyClientDataSet& Lista, const TCalculoDemonstrativo& Calcular = {});
// The statement run with its values and its rows into the list; the list is on its first row.
void AbrirDemonstrativo(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Valores,
                        const std::vector<TCampoDemonstrativo>& Campos, TKyClientDataSet& Lista);

// A date bound as a date, or NULL for an empty date (which then matches no row).
Variant DataOuNulo(const TDateTime& Data);
// A text bound as it is, or NULL for an empty (trimmed) one, which switches its condition off.
Variant TextoOuNulo(const QString& Texto);

// "Período inválido." when the end is before the start; with a limit, "O período não pode ser
// superior a %d dias." when the end lies more than that many days after the start. Returns the
// message (empty when the period passes) and which date it belongs to.
struct TFalhaPeriodo {
    QString Mensagem;
    bool NaFinal = false;
    explicit operator bool() const { return !Mensagem.isEmpty(); }
};
TFalhaPeriodo VerificarPeriodoDemonstrativo(const TDateTime& Inicial, const TDateTime& Final, int LimiteDias = 0);

// The settings of the statements, each a system parameter of its own: the digital agency's
// section code, the first day of the customers' purchase history and the cash payment plan.
inline constexpr const char* SParametroAgenciaDigital = "AgenciaDigitalSeccionamento";
inline constexpr const char* SParametroInicioHistorico = "HistoricoComprasClienteInicio";
inline constexpr const char* SParametroPlanoDinheiro = "PlanoPagamentoDinheiro";
QString CodigoAgenciaDigital(SqlConnection& Conexao);
TDateTime InicioHistoricoCompras(SqlConnection& Conexao);
int PlanoPagamentoDinheiro(SqlConnection& Conexao);

// The personal-data access log of the statements that list named persons.
inline constexpr const char* SSistemaLGPDDemonstrativo = "Tramela ZoriDiruvi";
inline constexpr const char* SOperacaoLGPDDemonstrativo = "LGPD - Visualizou o relatório";
