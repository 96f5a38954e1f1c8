#include "RelGerot.h"

#include "Exception.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QDate>

namespace relGerot {

const char* const NomesMeses[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                    "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

struct TColunaGerot {
    const char* Campo;
    const char* Rotulo;
    int Largura;
    const char* Formato;
};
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

QString GerotNomeMes(int Mes)
{
    return Mes >= 1 && Mes <= 12 ? QString::fromUtf8(NomesMeses[Mes - 1]) : QString();
}

QString GerotDataInicial(int Ano, int MesInicial)
{
    return QDate(Ano, MesInicial, 1).toString(QStringLiteral("yyyyMMdd"));
}

QString GerotDataFinal(int Ano, int MesFinal)
{
    const QDate d(Ano, MesFinal, 1);
    return QDate(Ano, MesFinal, d.daysInMonth()).toString(QStringLiteral("yyyyMMdd"));
}

QString GerotNomeArquivo(int Ano, int MesInicial, int MesFinal)
{
    return QStringLiteral("GEROT_De%1_Ate%2_%3").arg(GerotNomeMes(MesInicial), GerotNomeMes(MesFinal)).arg(Ano);
}

QString SqlRelGerotPassagens()
{
    return QStringLiteral(R"(
        SELECT Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo,
               Passagem.Saida AS Viagem_DataSaida, Passagem.HorInic AS Viagem_HoraSaida,
               IF(Passagem.Sentido = '1', '1', '2') AS Viagem_Sentido,
               REPLACE(MIN(Prefixo.Prefixo), '-', '') AS LinhaPrefixo,
               CONCAT(LinhaOrigem.Nome, ' / ', UFLinhaOrigem.Sigla, ' x ', LinhaDestino.Nome, ' / ',
                      UFLinhaDestino.Sigla) AS LinhaDescricao,
               CONCAT(Origem.Nome, ' / ', UFOrigem.Sigla, ' x ', Destino.Nome, ' / ', UFDestino.Sigla) AS SecaoDescricao,
               CONCAT(MONTH(Passagem.Viagem), ' / ', YEAR(Passagem.Viagem)) AS MesAno,
               YEAR(Passagem.Viagem) * 100 + MONTH(Passagem.Viagem) AS AnoMes,
               CONCAT(Passagem.Categ, ' ', IFNULL(MIN(Prefixo.Descricao_Reduzida), '')) AS TipoDeServico,
               COUNT(*) AS QtdPassagem
          FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Viagem)
          JOIN Linha ON Linha.Codigo = Passagem.CodLin
          JOIN Seccionamento AS Origem ON Origem.Codigo = Passagem.CodOrig
          JOIN Localidade AS LocalidadeOrigem ON LocalidadeOrigem.Id = Origem.Localidade_Id
          JOIN UF AS UFOrigem ON UFOrigem.Id = LocalidadeOrigem.UF_Id
          JOIN Seccionamento AS Destino ON Destino.Codigo = Passagem.CodDes
          JOIN Localidade AS LocalidadeDestino ON LocalidadeDestino.Id = Destino.Localidade_Id
          JOIN UF AS UFDestino ON UFDestino.Id = LocalidadeDestino.UF_Id
          JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Localidade AS LocalidadeLinhaOrigem ON LocalidadeLinhaOrigem.Id = LinhaOrigem.Localidade_Id
          JOIN UF AS UFLinhaOrigem ON UFLinhaOrigem.Id = LocalidadeLinhaOrigem.UF_Id
          JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
          JOIN Localidade AS LocalidadeLinhaDestino ON LocalidadeLinhaDestino.Id = LinhaDestino.Localidade_Id
          JOIN UF AS UFLinhaDestino ON UFLinhaDestino.Id = LocalidadeLinhaDestino.UF_Id
          LEFT JOIN (SELECT PrefixoLinha.Linha_Id, IFNULL(PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo) AS Prefixo,
                            TipoVeiculo.CategoriaZVD, TipoVeiculo.Descricao_Reduzida
                       FROM PrefixoLinha
                       JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
                       JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id) AS Prefixo
                 ON Prefixo.Linha_Id = Linha.Id AND Prefixo.CategoriaZVD = Passagem.Categ
         WHERE Passagem.Viagem BETWEEN :DataViagem_Inicial AND :DataViagem_Final
           AND Passagem.Categ IN ('03', '04', '05')
           AND Passagem.SitBilh = 'N'
           AND Passagem.TipoBilh IN ('01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16', '17', '18',
                                     '19', '20', '21', '22', '23', '26')
           AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO', 'RESERVA')
           AND Passagem.Tarifa > 0
           AND Passagem.Viagem IS NOT NULL
           AND NOT EXISTS (SELECT 1
                             FROM EstaduaisLinha
                             JOIN ItinerarioLinha ON ItinerarioLinha.Linha_Id = EstaduaisLinha.Linha_Id_Estadual
                            WHERE EstaduaisLinha.Linha_Id = Linha.Id
                              AND ((ItinerarioLinha.SeccionamentoInicial_Id = Origem.Id
                                    AND ItinerarioLinha.SeccionamentoFinal_Id = Destino.Id)
                                   OR (ItinerarioLinha.SeccionamentoInicial_Id = Destino.Id
                                       AND ItinerarioLinha.SeccionamentoFinal_Id = Origem.Id)))
         GROUP BY Linha.Id, Linha.Codigo, Viagem_Sentido, Passagem.Saida, Passagem.HorInic, Passagem.CodOrig,
                  Passagem.CodDes, Passagem.Categ, AnoMes, MesAno, LinhaDescricao, SecaoDescricao)");
}

QString SqlRelGerot()
{
    // Inner rows: one per departure, stretch and category of the sold tickets. The seats of each
    // seat map are counted once (Mapa), and a departure's seats once per departure (Partida), both
    // joined to the inner rows rather than asked row by row. Rows are split by month and direction
    // too, so no row mixes several.
    return QStringLiteral(R"(
        SELECT Dentro.Linha_Codigo,
               MIN(Dentro.LinhaPrefixo) AS LinhaPrefixo,
               MIN(Dentro.LinhaDescricao) AS LinhaDescricao,
               Dentro.SecaoDescricao,
               IF(Dentro.Viagem_Sentido = '1', 'Ida', 'Volta') AS Sentido,
               Dentro.MesAno,
               Dentro.TipoDeServico,
               SUM(Dentro.QtdPassagem) AS TotalPassagensVendidas,
               SUM(IF(Dentro.Viagem_DataSaida IS NULL, 44, IFNULL(Partida.Lugares, 0))) AS TotalLugaresOfertados
          FROM (
)") + SqlRelGerotPassagens()
           + QStringLiteral(R"(
               ) AS Dentro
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
            ON Partida.Linha_Id = Dentro.Linha_Id AND Partida.DataSaida = Dentro.Viagem_DataSaida
           AND Partida.HoraSaida = Dentro.Viagem_HoraSaida AND Partida.Sentido = Dentro.Viagem_Sentido
         GROUP BY Dentro.Linha_Codigo, Dentro.SecaoDescricao, Dentro.TipoDeServico, Dentro.AnoMes, Dentro.MesAno,
                  Dentro.Viagem_Sentido
         ORDER BY LinhaPrefixo, LinhaDescricao, Dentro.SecaoDescricao, Dentro.TipoDeServico, Dentro.AnoMes,
                  Dentro.Viagem_Sentido)");
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirRelGerot(SqlConnection& Conexao, int Ano, int MesInicial, int MesFinal)
{
    auto q = KyOpenQuery(Conexao, SqlRelGerot(),
                         {{"DataViagem_Inicial", GerotDataInicial(Ano, MesInicial)},
                          {"DataViagem_Final", GerotDataFinal(Ano, MesFinal)}});
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    for (const TColunaGerot& c : ColunasGerot) {
        Field& f = q->FieldByName(QLatin1String(c.Campo));
        f.setDisplayLabel(QString::fromUtf8(c.Rotulo));
        if (c.Largura)
            f.setDisplayWidth(c.Largura);
        if (c.Formato)
            f.setDisplayFormat(QLatin1String(c.Formato));
    }
    return q;
}
