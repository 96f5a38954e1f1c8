#pragma once

// The engine of the per-schedule statements (kilometres here; trip times, delays, seat use and the
// others later), widget-free. A statement gives:
//   - its parameters (TParametrosDemoHorario, the common ones, and its own beside them);
//   - the parts of its trip query (TPartesConsulta): its columns after the common ones, its joins,
//     its fixed first condition and the values those bind; SqlViagensHorario puts them in the
//     common skeleton (FORCE INDEX (Viagem_DataSaida), the period and the filter bound);
//   - its own trip fields (TKyCampoMemoria) and, per row of the query, their values, or a refusal
//     of the row (TLinhaViagem);
//   - its measures as a table (TMedidaHorario: field, caption, width, format, total rule) and what
//     each trip adds to them (TAcumularViagem).
// The engine reads the trips once, sorts them by (line, direction, time, date), writes one
// schedule row per (line code, direction, departure time), a "Total da linha" per line and a
// "Total geral" when there were several lines, ratios taken from the sums, never averaged. The trip
// list is never read again: the trip grid is a range of it (FiltrarViagens).

#include "DateTime.h"
#include "Field.h"
#include "KyDBClient.h"
#include "Params.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class DataSet;
class SqlConnection;

// The common parameters of the page "Parâmetros" and the chosen lines.
struct TParametrosDemoHorario {
    QString Linha_Codigo;
    QString Empresa_Codigo;
    int PoderConcedente_Id = 0;
    TDateTime DataInicial, DataFinal;
    std::optional<TDateTime> HoraSaida;
    // "", "Ida" or "Volta".
    QString Horario_Sentido;
    // "", "Rodoviário", "Encomenda" or "Fretamento".
    QString Linha_Tipo;
    bool Normal = true, Extra = true, Deslocamento = true, Direta = true, Intermediaria = true;
    QList<int> Linhas;
    // The schedules listed under the lines (line id, schedule id): a listed line keeps only its
    // listed schedules, one without keeps all.
    std::vector<std::pair<int, int>> Horarios;
};

// The period checks, in their order; "today" is the server's date, read by the caller when the
// check runs (DataServidor).
enum class TFalhaPeriodo { Nenhuma, InicialVazia, FinalVazia, Invalido, AnosDiferentes, NaoAnteriorHoje };
TFalhaPeriodo VerificarPeriodoSaida(TDateTime Inicial, TDateTime Final, TDateTime Hoje, bool ExigirAnteriorHoje);
QString MensagemPeriodo(TFalhaPeriodo Falha);
TDateTime DataServidor(SqlConnection& Conexao);

// The date's short weekday name in capitals ("SEG"); empty for no date.
QString DiaSemanaCurto(TDateTime Data);
// The trip kinds left out by their unchecked boxes (conditions on Viagem), in the filter's order.
QStringList CondicoesTiposViagem(bool Normal, bool Extra, bool Deslocamento, bool Direta, bool Intermediaria);
// The trip filter of the common parameters (trip kinds, line, direction, time, service type,
// company, authority, chosen lines), joined with AND, its values in Binds; empty for none.
QString FiltroViagensHorario(const TParametrosDemoHorario& P, SqlBinds& Binds);

struct TPartesConsulta {
    // ", EXTRACT(...) AS ..." after the common columns.
    QString Colunas;
    // Joins before the line's stops (JOIN TipoVeiculo ...), and after the company's.
    QString JuncoesAntesParadas;
    QString JuncoesDepoisEmpresa;
    // The statement's fixed first condition and the conditions after the common filter.
    QString CondicaoInicial;
    QString CondicoesFinais;
    QString Ordem = QStringLiteral("Linha.Codigo, Horario.Sentido, Viagem.HoraSaida, Viagem.DataSaida");
    SqlBinds Binds;
};
struct TConsultaViagens {
    QString Sql;
    SqlBinds Binds;
};
TConsultaViagens SqlViagensHorario(const TParametrosDemoHorario& P, const TPartesConsulta& Partes);

// The order of the keys of the rows: a missing value first, texts as texts, numbers as numbers.
int CompararChave(const Variant& A, const Variant& B);

// The schedule key over rows of values (positions in a row): the line's part, a month before the
// line code when a statement groups by month and line, and the schedule's part after it.
struct TChaveHorario {
    std::vector<int> Linha;
    std::vector<int> Horario;
};
// The rows sorted by the key, then by the fields of Depois (the departure date); equal rows keep
// their order.
void OrdenarPorHorario(std::vector<std::vector<Variant>>& Linhas, const TChaveHorario& Chave,
                       const std::vector<int>& Depois = {});
// The walk of rows sorted by the key: each schedule's rows [De, Ate) to Horario, and after the last
// schedule of a line the line's rows to Linha. The number of lines walked.
using TFaixaHorario = std::function<void(std::size_t De, std::size_t Ate)>;
int PercorrerHorarios(const std::vector<std::vector<Variant>>& Linhas, const TChaveHorario& Chave,
                      const TFaixaHorario& Horario, const TFaixaHorario& Linha);
// The trip list limited to the current schedule row's key fields (named as in both lists): a
// total row shows none, a grand total every trip when GeralTodas. SemViagem: a value of the first
// key field that no trip has.
void FiltrarViagensHorario(TKyClientDataSet& Horario, TKyClientDataSet& Viagem, const std::vector<const char*>& Chave,
                           const Variant& SemViagem, bool GeralTodas = false);

enum class TTotalMedida { Soma, Razao, Branco };
// One measure of the schedule rows. A ratio is Numerador / Denominador (indexes of other measures
// of the table) times Fator, from the sums of the row; 0 when the denominator is 0.
struct TMedidaHorario {
    const char* Campo = nullptr;
    TFieldType Tipo = ftInteger;
    const char* Rotulo = nullptr;
    int Largura = 10;
    const char* Formato = "#,##0";
    // A measure without caption is kept and hidden.
    TTotalMedida Total = TTotalMedida::Soma;
    int Numerador = -1;
    int Denominador = -1;
    double Fator = 1;
    // A ratio cut (never rounded) to that many decimals; -1 keeps it whole.
    int Corte = -1;
};

// A trip of the query: the values of the statement's own trip fields, in their order (already
// sized), or false to leave the row out.
using TLinhaViagem = std::function<bool(const DataSet& Consulta, std::vector<Variant>& Proprios)>;
// What one trip adds to the sums of the measures (indexes of the table).
using TAcumularViagem = std::function<void(const std::vector<Variant>& Viagem, std::vector<double>& Somas)>;

class TDemoPorHorario {
public:
    TDemoPorHorario(TKyClientDataSet& Horario, TKyClientDataSet& Viagem);

    // The line totals and the grand total; a ranking leaves them out.
    bool Totais = true;

    // The trip list's fields: the common ones, then the statement's.
    void PrepararViagem(const std::vector<TKyCampoMemoria>& Proprios);
    // The schedule list's fields: the common ones, then the measures.
    void PrepararHorario(const std::vector<TMedidaHorario>& Medidas);
    // The position of a trip field in the rows handed to TAcumularViagem.
    int IndiceViagem(const char* Campo) const;

    // The trips of the query into the trip list (emptied first); the number kept.
    int CarregarViagens(SqlConnection& Conexao, const TConsultaViagens& Consulta, const TLinhaViagem& Linha);
    // The schedule rows, line totals and grand total of the trips loaded; the captions and formats
    // of the measures set; the trips then follow the first schedule row.
    void Processar(const TAcumularViagem& Acumular);
    // Loads and processes; "Nenhum registro encontrado." when no trip is kept, the lists then empty.
    void Executar(SqlConnection& Conexao, const TConsultaViagens& Consulta, const TLinhaViagem& Linha,
                  const TAcumularViagem& Acumular);
    // The trip list limited to the current schedule row's (line, direction, time): a total row
    // shows none.
    void FiltrarViagens();
    // The trip grid's captions and hidden columns of the common fields.
    void ExibirCamposViagem();

    const std::vector<TMedidaHorario>& Medidas() const { return m_medidas; }

private:
    TKyClientDataSet& m_horario;
    TKyClientDataSet& m_viagem;
    std::vector<TKyCampoMemoria> m_camposViagem;
    std::vector<TKyCampoMemoria> m_camposHorario;
    std::vector<TMedidaHorario> m_medidas;
    std::vector<std::vector<Variant>> m_viagens;
};

// The colours of the grids: bold totals, a line total black on money green, the grand total white
// on teal; "Extra" and "Deslocamento" in red, and in the trips "Cancelada" too.
struct TCorLinhaHorario {
    bool Negrito = false;
    bool Fundo = false;
    int R = 0, G = 0, B = 0;
    bool FonteBranca = false;
};
TCorLinhaHorario CorLinhaHorario(int Quebra);
bool TextoVermelhoHorario(const QString& Campo, const QString& Texto);
bool TextoVermelhoViagem(const QString& Campo, const QString& Texto);
