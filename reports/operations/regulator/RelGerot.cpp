/*
 * Produces the GEROT report as an open query ready for display, and the texts that go with it.
 * AbrirRelGerot turns a year and two months into the first and last dates, binds them to the
 * statement from SqlRelGerot, refuses an empty result, and then applies the captions, widths and
 * formats of ColunasGerot. The month names serve the file name and take no part in the query.
 * Nothing is kept between calls, and the range stays within one year because a single year is
 * passed for both ends.
 */
#include "RelGerot.h"

#include "Exception.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QDate>

namespace relGerot {

// Indexed by month less one. The text is UTF-8, as "Março" needs, so it must be converted with
// fromUtf8.
const char* const NomesMeses[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                    "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

// How one column of the result is displayed; the table below is walked once the query is open.
struct TColunaGerot {
    // Must name an alias of the statement in SqlRelGerot, since the lookup is done without a null
    // check.
    const char* Campo;
    const char* Rotulo;
    // Zero leaves the field's own width alone, as for Sentido.
    int Largura;
    // Null leaves the field's own format alone; the two totals are the columns that set one.
    const char* Formato;
};
// The totals are whole numbers, hence a format with grouped thousands and no decimals. MesAno is
// display text such as "2 / 2024" and does not sort by date, as "10 / 2024" would come before it;
// the statement orders by AnoMes instead, where 202402 precedes 202410.
const TColunaGerot ColunasGerot[] = {
    {"Linha_Codigo", "Linha", 7, nullptr},
    {"LinhaPrefixo", "Prefixo da linha", 15, nullptr},
    {"LinhaDescricao", "Descrição da linha", 60, nullptr},
    {"SecaoDescricao", "Descrição da seção", 60, nullptr},
    {"Sentido", "Sentido", 0, nullptr},
    {"MesAno", "Mês/Ano", 10, nullptr},
    {"TipoDeServico", "Tipo de serviço", 15, nullptr},
    {"TotalPassagensVendidas", "Total de passagens vendidas", 10, "#,##0"},
    {"TotalLugaresOfertados", "Número de lugares ofertados", 10, "#,##0"},
};

} // namespace relGerot

using namespace relGerot;

// The range check keeps the index inside the array: 3 gives "Março", while 0 or 13 gives an empty
// string.
QString GerotNomeMes(int Mes)
{
    return Mes >= 1 && Mes <= 12 ? QString::fromUtf8(NomesMeses[Mes - 1]) : QString();
}

// February 2024 gives "20240201". A month outside 1 to 12 makes an invalid date, whose text is
// empty.
QString GerotDataInicial(int Ano, int MesInicial)
{
    return QDate(Ano, MesInicial, 1).toString(QStringLiteral("yyyyMMdd"));
}

QString GerotDataFinal(int Ano, int MesFinal)
{
    // The first of the month exists in any valid month, so it can be asked for the month's length,
    // leap years included.
    const QDate d(Ano, MesFinal, 1);
    // February gives "20240229" for 2024 and "20230228" for 2023. An invalid month has a length of
    // 0 and ends as an empty string.
    return QDate(Ano, MesFinal, d.daysInMonth()).toString(QStringLiteral("yyyyMMdd"));
}

// January to March 2024 gives "GEROT_DeJaneiro_AteMarço_2024", accent kept and no extension. The
// two names fill %1 and %2 together, then the year fills %3.
QString GerotNomeArquivo(int Ano, int MesInicial, int MesFinal)
{
    return QStringLiteral("GEROT_De%1_Ate%2_%3").arg(GerotNomeMes(MesInicial), GerotNomeMes(MesFinal)).arg(Ano);
}

// A group of tickets with no departure date (Saida) counts 44 seats, and one whose departure is
// not found counts 0: two departures of 46 seats and a group without a date give 46 + 46 + 44 =
// 136. The same departure's seats are counted again for each stretch and category sold on it, so
// the seat totals of different rows must not be added together. A line without a prefix stays in
// the result with its tickets counted once, while three tickets on a prefix matched twice count as
// 6. A stretch found in a related state line's itinerary, in either direction, is left out.
QString SqlRelGerot()
{
    // The tickets are counted per departure, stretch and category on their own codes (Grupo), the
    // departure's seats added once a departure (Partida, each seat map counted once), and per line,
    // stretch, category, month and direction (Trecho): the names, the prefix and the intrastate
    // check come after, on those few rows, where grouping the wide names over every departure was
    // most of the time. A prefix that matches a line's category twice counts its tickets twice.
    // The departures' groups are sorted rather than hashed (SQL_BIG_RESULT) and kept in memory: some
    // 40 MB for three months of a million tickets, which the server's 16 MB default wrote to disk.
    // The totals are cast to the types a sum of the departures' rows gave them. The tables are
    // joined in the order written (STRAIGHT_JOIN): left to choose among the fifteen of the outer
    // select, the server spent a second on the plan it takes anyway.
    return QStringLiteral(R"(
        SET STATEMENT tmp_table_size = 268435456, max_heap_table_size = 268435456 FOR
        SELECT STRAIGHT_JOIN Linha.Codigo AS Linha_Codigo,
               MIN(Prefixo.LinhaPrefixo) AS LinhaPrefixo,
               MIN(CONCAT(LinhaOrigem.Nome, ' / ', UFLinhaOrigem.Sigla, ' x ', LinhaDestino.Nome, ' / ',
                          UFLinhaDestino.Sigla)) AS LinhaDescricao,
               CONCAT(Origem.Nome, ' / ', UFOrigem.Sigla, ' x ', Destino.Nome, ' / ', UFDestino.Sigla) AS SecaoDescricao,
               IF(Trecho.Viagem_Sentido = '1', 'Ida', 'Volta') AS Sentido,
               CONCAT(MONTH(Trecho.Dia), ' / ', YEAR(Trecho.Dia)) AS MesAno,
               CONCAT(Trecho.Categ, ' ', IFNULL(Prefixo.Descricao_Reduzida, '')) AS TipoDeServico,
               CAST(SUM(Trecho.Passagens * IFNULL(Prefixo.Vezes, 1)) AS DECIMAL(42, 0)) AS TotalPassagensVendidas,
               CAST(SUM(Trecho.Lugares) AS DECIMAL(64, 0)) AS TotalLugaresOfertados
          FROM Linha
          JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Localidade AS LocalidadeLinhaOrigem ON LocalidadeLinhaOrigem.Id = LinhaOrigem.Localidade_Id
          JOIN UF AS UFLinhaOrigem ON UFLinhaOrigem.Id = LocalidadeLinhaOrigem.UF_Id
          JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
          JOIN Localidade AS LocalidadeLinhaDestino ON LocalidadeLinhaDestino.Id = LinhaDestino.Localidade_Id
          JOIN UF AS UFLinhaDestino ON UFLinhaDestino.Id = LocalidadeLinhaDestino.UF_Id
          JOIN (SELECT Linha.Id AS Linha_Id, Grupo.Viagem_Sentido, Grupo.CodOrig, Grupo.CodDes, Grupo.Categ, Grupo.AnoMes,
                       MIN(Grupo.Dia) AS Dia, SUM(Grupo.Passagens) AS Passagens,
                       SUM(IF(Grupo.Saida IS NULL, 44, IFNULL(Partida.Lugares, 0))) AS Lugares
                  FROM (SELECT SQL_BIG_RESULT Passagem.CodLin, IF(Passagem.Sentido = '1', '1', '2') AS Viagem_Sentido, Passagem.Saida,
                               Passagem.HorInic, Passagem.CodOrig, Passagem.CodDes, Passagem.Categ,
                               YEAR(Passagem.Viagem) * 100 + MONTH(Passagem.Viagem) AS AnoMes,
                               MIN(Passagem.Viagem) AS Dia, COUNT(*) AS Passagens
                          FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Viagem)
                         WHERE Passagem.Viagem BETWEEN :DataViagem_Inicial AND :DataViagem_Final
                           AND Passagem.Categ IN ('03', '04', '05')
                           AND Passagem.SitBilh = 'N'
                           AND Passagem.TipoBilh IN ('01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16', '17',
                                                     '18', '19', '20', '21', '22', '23', '26')
                           AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO', 'RESERVA')
                           AND Passagem.Tarifa > 0
                         GROUP BY Passagem.CodLin, Viagem_Sentido, Passagem.Saida, Passagem.HorInic, Passagem.CodOrig,
                                  Passagem.CodDes, Passagem.Categ, AnoMes) AS Grupo
                  JOIN Linha ON Linha.Codigo = Grupo.CodLin
                  LEFT JOIN (
                SELECT Horario.Linha_Id, Viagem.DataSaida, Viagem.HoraSaida, IF(Horario.Sentido = 'Ida', '1', '2') AS Sentido,
                       SUM(Mapa.Lugares) AS Lugares
                  FROM Viagem
                  JOIN Horario ON Horario.Id = Viagem.Horario_Id
                  JOIN (SELECT VizoPoltronaItem.VizoPoltrona_Id, COUNT(*) AS Lugares
                          FROM VizoPoltronaItem GROUP BY VizoPoltronaItem.VizoPoltrona_Id) AS Mapa
                    ON Mapa.VizoPoltrona_Id = IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id)
                 WHERE Viagem.DataSaida BETWEEN DATE_SUB(:DataViagem_Inicial, INTERVAL 2 DAY)
                                            AND DATE_ADD(:DataViagem_Final, INTERVAL 2 DAY)
                 GROUP BY Horario.Linha_Id, Viagem.DataSaida, Viagem.HoraSaida, Sentido
                       ) AS Partida
                    ON Partida.Linha_Id = Linha.Id AND Partida.DataSaida = Grupo.Saida
                   AND Partida.HoraSaida = Grupo.HorInic AND Partida.Sentido = Grupo.Viagem_Sentido
                 GROUP BY Linha.Id, Grupo.Viagem_Sentido, Grupo.CodOrig, Grupo.CodDes, Grupo.Categ, Grupo.AnoMes) AS Trecho
            ON Trecho.Linha_Id = Linha.Id
          JOIN Seccionamento AS Origem ON Origem.Codigo = Trecho.CodOrig
          JOIN Localidade AS LocalidadeOrigem ON LocalidadeOrigem.Id = Origem.Localidade_Id
          JOIN UF AS UFOrigem ON UFOrigem.Id = LocalidadeOrigem.UF_Id
          JOIN Seccionamento AS Destino ON Destino.Codigo = Trecho.CodDes
          JOIN Localidade AS LocalidadeDestino ON LocalidadeDestino.Id = Destino.Localidade_Id
          JOIN UF AS UFDestino ON UFDestino.Id = LocalidadeDestino.UF_Id
          LEFT JOIN (SELECT PrefixoLinha.Linha_Id, TipoVeiculo.CategoriaZVD, COUNT(*) AS Vezes,
                            REPLACE(MIN(IFNULL(PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo)), '-', '') AS LinhaPrefixo,
                            MIN(TipoVeiculo.Descricao_Reduzida) AS Descricao_Reduzida
                       FROM PrefixoLinha
                       JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
                       JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
                      GROUP BY PrefixoLinha.Linha_Id, TipoVeiculo.CategoriaZVD) AS Prefixo
                 ON Prefixo.Linha_Id = Linha.Id AND Prefixo.CategoriaZVD = Trecho.Categ
         WHERE NOT EXISTS (SELECT 1
                             FROM EstaduaisLinha
                             JOIN ItinerarioLinha ON ItinerarioLinha.Linha_Id = EstaduaisLinha.Linha_Id_Estadual
                            WHERE EstaduaisLinha.Linha_Id = Linha.Id
                              AND ((ItinerarioLinha.SeccionamentoInicial_Id = Origem.Id
                                    AND ItinerarioLinha.SeccionamentoFinal_Id = Destino.Id)
                                   OR (ItinerarioLinha.SeccionamentoInicial_Id = Destino.Id
                                       AND ItinerarioLinha.SeccionamentoFinal_Id = Origem.Id)))
         GROUP BY Linha.Codigo, SecaoDescricao, TipoDeServico, Trecho.AnoMes, MesAno, Trecho.Viagem_Sentido
         ORDER BY LinhaPrefixo, LinhaDescricao, SecaoDescricao, TipoDeServico, Trecho.AnoMes, Trecho.Viagem_Sentido)");
}

// Months in reverse order are not checked for: May to March 2024 asks for dates between 20240501
// and 20240331, which matches nothing and ends in the exception for an empty result.
std::unique_ptr<TKyZReadOnlyQuery> AbrirRelGerot(SqlConnection& Conexao, int Ano, int MesInicial, int MesFinal)
{
    // The statement uses both parameters twice: as they are for the tickets' trip dates, and
    // widened by two days at either end for the departures. The departure is matched on the
    // ticket's Saida, which may differ from its trip date; without the margin, tickets near the
    // ends of the period could lose their seats.
    auto q = KyOpenQuery(Conexao, SqlRelGerot(),
                         {{"DataViagem_Inicial", GerotDataInicial(Ano, MesInicial)},
                          {"DataViagem_Final", GerotDataFinal(Ano, MesFinal)}});
    // Checked before the columns are dressed, so a caller that gets a query back can count on at
    // least one row. The query is released as the exception leaves.
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    for (const TColunaGerot& c : ColunasGerot) {
        // Taken by reference, as the settings must reach the query's own field.
        Field& f = q->FieldByName(QLatin1String(c.Campo));
        f.setDisplayLabel(QString::fromUtf8(c.Rotulo));
        if (c.Largura)
            f.setDisplayWidth(c.Largura);
        if (c.Formato)
            f.setDisplayFormat(QLatin1String(c.Formato));
    }
    return q;
}
