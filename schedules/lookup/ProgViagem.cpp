/*
 * Builds and opens the queries that show on which dates schedules run and which trips exist for
 * them. SqlDias is a chain of common table expressions: a calendar of the period is crossed with
 * the confirmed schedules, reduced to the dates on which each runs, then marked in Mantido by
 * stoppage and situation. AbrirViagens appends the final SELECT to it and Parametros supplies its
 * named values. AbrirViagensPorId reads given trips without the calendar, sharing
 * SqlSituacaoViagem so that both reads agree on a trip's situation.
 */
#include "ProgViagem.h"

#include "KyQuery.h"
#include "KyZQuery.h"
#include "SqlConnection.h"

namespace progviagem {
namespace {

// Every confirmed schedule of the line (or of all) on every date of the period, with whether the
// date is a holiday where the line runs, whether it runs and its situation and stoppage then.
const QString SqlDias = QStringLiteral(R"(
    WITH RECURSIVE Calendario (Data) AS (
        SELECT CAST(:DataInicial AS DATE)
        UNION ALL
        SELECT Data + INTERVAL 1 DAY FROM Calendario WHERE Data < :DataFinal),
    Dias AS (
        SELECT Horario.Id AS Horario_Id, Calendario.Data, Linha.Codigo AS Linha_Codigo,
               IF(Horario.Sentido = 'Ida', CONCAT(Origem.Nome, ' x ', Destino.Nome),
                  CONCAT(Destino.Nome, ' x ', Origem.Nome)) AS Linha_Descricao,
               Horario.HoraSaida, Horario.Sentido,
               EXISTS(SELECT * FROM Feriado
                       WHERE ((Feriado.Tipo = 'Móvel' AND Feriado.DataMovel = Calendario.Data)
                           OR (Feriado.Tipo = 'Fixo' AND Feriado.Dia = DAY(Calendario.Data)
                               AND Feriado.Mes = MONTH(Calendario.Data)))
                         AND (Feriado.UF_Id IS NULL OR Feriado.UF_Id = PoderConcedente.UF_Id)) AS Feriado
          FROM Calendario
         CROSS JOIN Horario
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          LEFT JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
         WHERE Horario.Confirmado <> 0
           AND (:Linha_Codigo = '' OR Linha.Codigo = :Linha_Codigo)
           AND (:Horario_Id = 0 OR Horario.Id = :Horario_Id)),
    Rodando AS (
        SELECT Dias.*,
               (SELECT HorarioSituacao.Situacao FROM HorarioSituacao
                 WHERE HorarioSituacao.Horario_Id = Dias.Horario_Id AND HorarioSituacao.DataSituacao <= Dias.Data
                 ORDER BY HorarioSituacao.DataSituacao DESC, HorarioSituacao.HoraSituacao DESC, HorarioSituacao.Id DESC
                 LIMIT 1) AS Situacao,
               EXISTS(SELECT * FROM HorarioParalisacao
                       WHERE HorarioParalisacao.Horario_Id = Dias.Horario_Id
                         AND Dias.Data BETWEEN HorarioParalisacao.DataInicial AND HorarioParalisacao.DataFinal)
                   AS Paralisado
          FROM Dias
         WHERE EXISTS(SELECT * FROM HorarioData
                       WHERE HorarioData.Horario_Id = Dias.Horario_Id AND HorarioData.DataSaida = Dias.Data)
            OR EXISTS(SELECT * FROM HorarioFrequencia
                        JOIN Frequencia ON Frequencia.Id = HorarioFrequencia.Frequencia_Id
                        JOIN FrequenciaVigencia ON FrequenciaVigencia.Frequencia_Id = Frequencia.Id
                        JOIN Vigencia ON Vigencia.Id = FrequenciaVigencia.Vigencia_Id
                       WHERE HorarioFrequencia.Horario_Id = Dias.Horario_Id
                         AND (Vigencia.DataInicial IS NULL OR Vigencia.DataInicial <= Dias.Data)
                         AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= Dias.Data)
                         AND NOT EXISTS(SELECT * FROM VigenciaCancel WHERE VigenciaCancel.Vigencia_Id = Vigencia.Id)
                         AND (CASE DAYOFWEEK(Dias.Data) WHEN 1 THEN Frequencia.Domingo WHEN 2 THEN Frequencia.Segunda
                                   WHEN 3 THEN Frequencia.Terca WHEN 4 THEN Frequencia.Quarta
                                   WHEN 5 THEN Frequencia.Quinta WHEN 6 THEN Frequencia.Sexta
                                   ELSE Frequencia.Sabado END <> 0
                              OR (Dias.Feriado AND Frequencia.Feriado = 'Incluir'))
                         AND NOT (Dias.Feriado AND Frequencia.Feriado = 'Excluir'))),
    -- Referenced once by the statements below: the calendar is then walked once.
    Avaliados AS (
        SELECT Rodando.*,
               ((:IncluirParalisado OR NOT Paralisado)
                AND (:IncluirBloqueado OR COALESCE(Situacao, '') <> 'Bloqueado')
                AND (:IncluirCancelado OR COALESCE(Situacao, '') <> 'Cancelado')) AS Mantido
          FROM Rodando))");

// The names must match those in SqlDias. An empty line code, or one of blanks once trimmed, and a
// zero Horario_Id each switch their filter off. Both dates are cut to whole days because the
// calendar steps by day until it reaches the end: 1 to 3 March gives three dates. Its first row is
// unconditional, so a final date before the initial one still yields the initial day.
SqlBinds Parametros(const TParametrosProgViagem& P, int Horario_Id)
{
    return {{"DataInicial", Variant(P.DataInicial.datePart()), ftDate},
            {"DataFinal", Variant(P.DataFinal.datePart()), ftDate},
            {"Linha_Codigo", P.Linha_Codigo.trimmed()},
            {"Horario_Id", Horario_Id},
            {"IncluirParalisado", P.IncluirParalisado ? 1 : 0},
            {"IncluirBloqueado", P.IncluirBloqueado ? 1 : 0},
            {"IncluirCancelado", P.IncluirCancelado ? 1 : 0}};
}

// The highest Id counts as newest, whereas SqlDias picks a schedule's situation by its date and
// hour first. The text refers to Viagem, so it fits only a statement that has that table in its
// FROM; a trip without history gives null.
const QString SqlSituacaoViagem =
    QStringLiteral("(SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id"
                   " ORDER BY ViagemSituacao.Id DESC LIMIT 1)");

} // namespace

// Mantido is judged per date but applied per schedule: with 1, 0, 0 over three running dates the
// maximum is 1 and all three dates are returned, with 0, 0, 0 none. A nonzero Horario_Id bypasses
// this, so the three Incluir flags then have no effect. The outer join keeps dates without a trip,
// and two "Normal" trips on one date give two rows.
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagens(SqlConnection& Conexao, const TParametrosProgViagem& P, int Horario_Id)
{
    // One schedule's rows are those of every date it runs on; the whole load only of schedules kept,
    // read once for both grids.
    return KyOpenQuery(Conexao,
                       SqlDias
                           + QStringLiteral(R"(
        SELECT Dia.Linha_Codigo, Dia.Linha_Descricao, Dia.Horario_Id, Dia.HoraSaida AS Horario_HoraSaida,
               Dia.Sentido AS Horario_Sentido, Dia.Data AS Viagem_DataSaida, Viagem.Id AS Viagem_Id,
               Viagem.Confirmado AS Viagem_Confirmada,
               IF(Viagem.Id IS NULL, 'Não existe', %1) AS Viagem_Situacao
          FROM (SELECT Linha_Codigo, Linha_Descricao, Horario_Id, HoraSaida, Sentido, Data,
                       MAX(Mantido) OVER (PARTITION BY Horario_Id) AS Listado
                  FROM Avaliados) AS Dia
          LEFT JOIN Viagem ON Viagem.Horario_Id = Dia.Horario_Id AND Viagem.DataSaida = Dia.Data
                          AND Viagem.Tipo = 'Normal'
         WHERE :Horario_Id <> 0 OR Dia.Listado
         ORDER BY Dia.Linha_Codigo, Dia.Sentido, Dia.HoraSaida, Dia.Horario_Id, Dia.Data, Viagem.Id)")
                                 .arg(SqlSituacaoViagem),
                       Parametros(P, Horario_Id));
}

// Rows come in no set order and an id without a trip gives no row, so results have to be matched
// by Id, not by position in Viagens.
std::unique_ptr<TKyZReadOnlyQuery> AbrirViagensPorId(SqlConnection& Conexao, const QList<int>& Viagens)
{
    SqlBinds binds;
    QList<Variant> ids;
    for (int id : Viagens)
        ids << Variant(id);
    // Also fills binds, so it has to run before the query is opened with them.
    const QString lista = KyBindList("Id", ids, binds);
    return KyOpenQuery(Conexao,
                       QStringLiteral("SELECT Viagem.Id, Viagem.Confirmado, %1 AS Situacao FROM Viagem"
                                      " WHERE Viagem.Id IN (%2)")
                           .arg(SqlSituacaoViagem, lista),
                       binds);
}

// Case is ignored, so "normal" and confirmed is not pending. An empty situation or "Não existe" is
// pending whatever Confirmada says.
bool Pendente(const QString& Situacao, bool Confirmada)
{
    return Situacao.compare(QStringLiteral("Normal"), Qt::CaseInsensitive) != 0 || !Confirmada;
}

} // namespace progviagem
