#include "DemoAgenciaPorHorario.h"

#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "SqlConnection.h"
#include "SqlFusoHorario.h"

#include <QHash>

#include <array>
#include <optional>
#include <vector>

namespace {

constexpr int Horas = 24;

const char* const Descricoes[QtdMedidasAgenciaPorHorario] = {"Média de horários atendidos/hora",
                                                             "Média de vendas de bilhetes/hora",
                                                             "Média de embarques/hora", "Média de desembarques/hora"};

// The stops of the accepted trips leaving in the period, each at its section as an agency, with
// its local arrival; with a ticket column (CodEmb boarding, Desemb alighting) the stop counts the
// sold tickets of its trip there, else it counts once. The arrival is Func_ViagemChegadaLocal's:
// the trip's first active stop at the section, its minutes from the trip's moment on the standard
// clock, taken to the section's local time by the offset rule written out; the trip's moment and
// acceptance are worked out once a trip and the tickets counted by one grouped read of the
// period's departures, not at each stop (routines at each stop of a month of the operator's trips
// outlasted the main connection's wait). Every derived table is materialised once, so that no
// routine runs again for each row it is joined to and the tickets are not grouped again for each
// stop (the server's split of a grouped table by the joined key, which took longer than all else).
QString paradas(const QString& agencia, const char* coluna)
{
    const bool passageiros = coluna != nullptr;
    const QString padrao = QStringLiteral("TIMESTAMPADD(MINUTE, Parada.TempoTotal, V.Partida)");
    return QStringLiteral(R"(SET STATEMENT optimizer_switch = 'derived_merge=off,split_materialized=off' FOR
SELECT T.Agencia_Id, T.Agencia, HOUR(T.Chegada) AS Hora, %2 AS Qtd
  FROM (SELECT Seccionamento.Id AS Agencia_Id, CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Agencia,
               TIMESTAMPADD(MINUTE, %5, %6) AS Chegada%3
          FROM (SELECT Viagem.Id AS Viagem_Id, Linha.Codigo AS Linha_Codigo, Viagem.DataSaida, Viagem.HoraSaida,
                       IF(Horario.Sentido = 'Ida', '1', '2') AS Sentido,
                       qbx.Func_ViagemChegadaPadrao(Viagem.Id, 0) AS Partida
                  FROM qbx.Viagem
                  JOIN qbx.Horario ON Horario.Id = Viagem.Horario_Id
                  JOIN qbx.Linha ON Linha.Id = Horario.Linha_Id
                 WHERE Viagem.DataSaida BETWEEN :DataInicial AND :DataFinal
                   AND qbx.Func_ViagemOk(Viagem.Id, NULL, NULL, NULL, NULL, FALSE, 0, 0, 0, FALSE)) AS V
          JOIN qbx.View_ViagemItem AS Item ON Item.Viagem_Id = V.Viagem_Id
          JOIN qbx.Seccionamento ON Seccionamento.Codigo = Item.Seccionamento_Codigo%1
          LEFT JOIN qbx.Localidade AS LocalParada ON LocalParada.Id = Seccionamento.Localidade_Id
          JOIN (SELECT ViagemItem.Viagem_Id, ComplementoRota.Seccionamento_Id, MIN(ViagemItem.TempoTotal) AS TempoTotal
                  FROM qbx.Viagem
                  JOIN qbx.ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id
                  JOIN qbx.ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                 WHERE Viagem.DataSaida BETWEEN :DataInicial AND :DataFinal AND ViagemItem.Ativa = 1
                 GROUP BY ViagemItem.Viagem_Id, ComplementoRota.Seccionamento_Id) AS Parada
            ON Parada.Viagem_Id = V.Viagem_Id AND Parada.Seccionamento_Id = Seccionamento.Id%4) AS T
 WHERE DATE(T.Chegada) BETWEEN :DataInicial AND :DataFinal
 GROUP BY T.Agencia_Id, T.Agencia, HOUR(T.Chegada)
 ORDER BY T.Agencia, Hora)")
        .arg(agencia, passageiros ? QStringLiteral("SUM(T.Passageiros)") : QStringLiteral("COUNT(*)"),
             passageiros ? QStringLiteral(", IFNULL(Bilhetes.Qtd, 0) AS Passageiros") : QString(),
             passageiros ? QStringLiteral(R"(
          LEFT JOIN (SELECT Passagem.CodLin, Passagem.Saida, Passagem.HorInic, Passagem.Sentido,
                            Passagem.%1 AS Seccionamento_Codigo, COUNT(*) AS Qtd
                       FROM RoDaz.MVDQA50 AS Passagem
                      WHERE Passagem.Saida BETWEEN :DataInicial AND :DataFinal AND Passagem.SitBilh = 'N'
                        AND Passagem.Viagem IS NOT NULL AND Passagem.HorPart IS NOT NULL
                        AND Passagem.TipoBilh <> '04' AND Passagem.Poltrona IS NOT NULL
                      GROUP BY Passagem.CodLin, Passagem.Saida, Passagem.HorInic, Passagem.Sentido,
                               Passagem.%1) AS Bilhetes
            ON Bilhetes.CodLin = V.Linha_Codigo AND Bilhetes.Saida = V.DataSaida
           AND Bilhetes.HorInic = V.HoraSaida AND Bilhetes.Sentido = V.Sentido
           AND Bilhetes.Seccionamento_Codigo = Seccionamento.Codigo)")
                               .arg(QLatin1String(coluna))
                         : QString(),
             SqlFusoLocalidade(QStringLiteral("LocalParada"), padrao), padrao);
}

QString vendas(const QString& agencia)
{
    return QStringLiteral(R"(SELECT Seccionamento.Id AS Agencia_Id,
       CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Agencia, HOUR(Passagem.Hora) AS Hora, COUNT(*) AS Qtd
  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
  JOIN qbx.Seccionamento ON Seccionamento.Codigo = Passagem.CodAgExt
 WHERE Passagem.Venda BETWEEN :DataInicial AND :DataFinal AND Passagem.Hora IS NOT NULL%1
 GROUP BY Seccionamento.Id, Agencia, HOUR(Passagem.Hora)
 ORDER BY Agencia, Hora)")
        .arg(agencia);
}

struct Contagens {
    int Agencia_Id = 0;
    QString Agencia;
    std::array<std::optional<int>, Horas> PorHora = {};
};

} // namespace

QString TextoMedidaAgenciaPorHorario(int Medida)
{
    static const char* const textos[QtdMedidasAgenciaPorHorario] = {
        "Buscando média de horários atendidos / hora", "Buscando média de vendas de bilhetes / hora",
        "Buscando média de embarques / hora", "Buscando média de desembarques / hora"};
    return QString::fromUtf8(textos[Medida]);
}

void PrepararAgenciaPorHorario(TKyClientDataSet& Dados)
{
    std::vector<TKyCampoMemoria> campos = {{"Agencia", ftString, 50, "Agencia"},
                                           {"Descricao", ftString, 45, "Descricao"}};
    std::vector<QByteArray> nomes;
    nomes.reserve(Horas);
    for (int h = 0; h < Horas; ++h)
        nomes.push_back("hora_" + QByteArray::number(h));
    for (const QByteArray& n : nomes)
        campos.push_back({n.constData(), ftInteger, 0, nullptr, 8});
    campos.push_back({"Total", ftInteger, 0, "Total"});
    Dados.Criar(campos);
    for (int h = 0; h < Horas; ++h)
        Dados.FieldByName(QString::fromLatin1(nomes[h]))
            .setDisplayLabel(QStringLiteral("%1:00 hora").arg(h, 2, 10, QLatin1Char('0')));
}

void CarregarAgenciaPorHorario(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosAgenciaPorHorario& P,
                               const std::function<void(int Medida)>& Etapa)
{
    PrepararAgenciaPorHorario(Dados);
    const QString codigo = P.Agencia_Codigo.trimmed();
    for (int medida = 0; medida < QtdMedidasAgenciaPorHorario; ++medida) {
        if (Etapa)
            Etapa(medida);
        SqlBinds b = {{"DataInicial", P.DataInicial, ftDate}, {"DataFinal", P.DataFinal, ftDate}};
        QString sql;
        if (medida == 1) {
            sql =
                vendas(JuntarCondicoes({CondicaoAgencia(codigo, P.Agencias, b, QStringLiteral("Passagem.CodAgExt"))}));
        } else {
            const QString agencia = JuntarCondicoes({CondicaoAgencia(codigo, P.Agencias, b)});
            sql = paradas(agencia, medida == 0 ? nullptr : medida == 2 ? "CodEmb" : "Desemb");
        }
        // Per agency in the order the statement gives them, each hour found by the agency's key.
        std::vector<Contagens> agencias;
        QHash<int, std::size_t> indice;
        {
            auto q = KyOpenQuery(Conexao, sql, b);
            for (q->First(); !q->Eof(); q->Next()) {
                const int id = q->FieldByName("Agencia_Id").AsInteger();
                auto it = indice.constFind(id);
                if (it == indice.constEnd()) {
                    it = indice.insert(id, agencias.size());
                    agencias.push_back({id, q->FieldByName("Agencia").AsString().left(50), {}});
                }
                const int hora = q->FieldByName("Hora").AsInteger();
                if (hora >= 0 && hora < Horas)
                    agencias[*it].PorHora[hora] = q->FieldByName("Qtd").AsInteger();
            }
        }
        std::vector<std::vector<Variant>> linhas;
        const auto linha = [&](const Contagens& a, const QString& descricao, bool vazia) {
            std::vector<Variant> r = {a.Agencia, descricao};
            int total = 0;
            for (const auto& h : a.PorHora) {
                r.push_back(!vazia && h ? Variant(*h) : Variant::null());
                total += vazia || !h ? 0 : *h;
            }
            // The agency's own sum over its hours, so that a group's sum is that agency's.
            r.push_back(vazia ? Variant::null() : Variant(total));
            linhas.push_back(std::move(r));
        };
        if (medida == 0)
            for (const Contagens& a : agencias) {
                linha(a, QStringLiteral("Quadro atual (pessoa / hora)"), true);
                linha(a, QStringLiteral("Quadro sugerido (pessoa / hora)"), true);
            }
        for (const Contagens& a : agencias)
            linha(a, QString::fromUtf8(Descricoes[medida]), false);
        Dados.AppendRecords(std::move(linhas));
    }
}
