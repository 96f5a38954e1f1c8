/*
 * Counts transfers by reason, or by the classifications under a reason, for each month or day of
 * the month, and adds the counts up into mechanical and general totals. Both counting functions
 * get their conditions and binds from Condicoes, share one set of joins and pass the ordered rows
 * to Espalhar, which gives one vector of counts per key. TotalizarBaldeacoes works on those
 * vectors in memory and does not touch the database. The condition text and its binds are built
 * side by side, so a placeholder added to one needs its value in the other.
 */
#include "BaldeacaoMotivos.h"

#include "KyQuery.h"
#include "SqlConnection.h"
#include "uParametro.h"

#include <QStringList>

#include <numeric>

namespace baldeacaoMotivos {

// The joins from a transfer to its vehicle, stop with its state, trip, schedule and line with the
// states of its two ends; Baldeacao is already in the FROM clause.
const char* const JuncoesBaldeacao = R"(
          JOIN ViagemVeiculo ON ViagemVeiculo.Id = Baldeacao.ViagemVeiculo_Id
          JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
          JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
          JOIN UF ON UF.Id = Localidade.UF_Id
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Localidade AS LocalidadeOrigem ON LocalidadeOrigem.Id = LinhaOrigem.Localidade_Id
          JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
          JOIN Localidade AS LocalidadeDestino ON LocalidadeDestino.Id = LinhaDestino.Localidade_Id)";

// The conditions of the filter, every value bound; the reason only when asked (the
// classifications are limited by their own reason).
QString Condicoes(const TFiltroBaldeacaoMotivo& F, bool Motivo, SqlBinds& Binds)
{
    // Each filter adds a piece of SQL together with its bind, and the pieces are joined at the
    // end. The period is unconditional, so the list cannot be empty and the WHERE has something to
    // hold.
    QStringList c;
    // A date range rather than the year of the date: the same rows, read through the date index.
    c << QStringLiteral("Baldeacao.DataOperacao >= :DataInicial AND Baldeacao.DataOperacao <= :DataFinal");
    Binds.push_back({"DataInicial", F.DataInicial.toQDate().toString(QStringLiteral("yyyy-MM-dd"))});
    Binds.push_back({"DataFinal", F.DataFinal.toQDate().toString(QStringLiteral("yyyy-MM-dd"))});
    // Leaves out transfers whose trip vehicle has a cancellation. NOT EXISTS, unlike a join,
    // cannot multiply the rows being counted.
    c << QStringLiteral("NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel"
                        " WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)");
    // An id of zero or less means no filter.
    if (F.Veiculo_Id > 0) {
        c << QStringLiteral("ViagemVeiculo.Veiculo_Id = :Veiculo_Id");
        Binds.push_back({"Veiculo_Id", F.Veiculo_Id});
    }
    // With Motivo true the caller's query has to join BaldeacaoItem, which the shared joins do not
    // include.
    if (Motivo && F.MotivoBaldeacao_Id > 0) {
        c << QStringLiteral("BaldeacaoItem.MotivoBaldeacao_Id = :MotivoBaldeacao_Id");
        Binds.push_back({"MotivoBaldeacao_Id", F.MotivoBaldeacao_Id});
    }
    if (!F.Sentido.isEmpty()) {
        c << QStringLiteral("Linha.Sentido = :Sentido");
        Binds.push_back({"Sentido", F.Sentido});
    }
    if (!F.UF.trimmed().isEmpty()) {
        // The state is that of the stop where the transfer is recorded, not of the line's ends.
        // LIKE lets the user type a pattern, such as S% for the codes starting with S.
        c << QStringLiteral("UF.Sigla LIKE :UF");
        Binds.push_back({"UF", F.UF.trimmed()});
    }
    if (!F.Seccionamentos.isEmpty()) {
        QList<Variant> ids;
        for (int id : F.Seccionamentos)
            ids << Variant(id);
        // The prefixes Secc and Linha differ so that the placeholders of the two lists do not
        // clash. The empty test above avoids an IN with nothing in it, which is invalid SQL.
        c << QStringLiteral("Seccionamento.Id IN (%1)").arg(KyBindList("Secc", ids, Binds));
    }
    if (!F.Linhas.isEmpty()) {
        QList<Variant> ids;
        for (int id : F.Linhas)
            ids << Variant(id);
        c << QStringLiteral("Linha.Id IN (%1)").arg(KyBindList("Linha", ids, Binds));
    }
    // 1 keeps lines with both ends in the same state and 2 those crossing states; another value
    // does not filter.
    if (F.TipoLinha == 1)
        c << QStringLiteral("LocalidadeOrigem.UF_Id = LocalidadeDestino.UF_Id");
    else if (F.TipoLinha == 2)
        c << QStringLiteral("LocalidadeOrigem.UF_Id <> LocalidadeDestino.UF_Id");
    // Just 0 and 1 filter, and the test also limits what is written straight into the SQL.
    if (F.EmTrecho == 0 || F.EmTrecho == 1)
        c << QStringLiteral("Baldeacao.EmTrecho = %1").arg(F.EmTrecho);
    // The option is one above the column's value: 1 selects Encomendas 0 and 2 selects Encomendas
    // 1.
    if (F.TipoVeiculo == 1)
        c << QStringLiteral("Veiculo.Encomendas = 0");
    else if (F.TipoVeiculo == 2)
        c << QStringLiteral("Veiculo.Encomendas = 1");
    // The pieces are joined by a bare AND, so a new one containing OR needs its own brackets.
    return c.join(QStringLiteral("\n           AND "));
}

// Days take 31 slots whatever the month; the slots a shorter month lacks stay at zero.
int Periodos(TPeriodoBaldeacao P)
{
    return P == TPeriodoBaldeacao::Mes ? 12 : 31;
}

// The year is not part of the key, nor the month when counting by day: over a range of two years,
// both Januaries add up in slot 1.
QString ExpressaoPeriodo(TPeriodoBaldeacao P)
{
    return P == TPeriodoBaldeacao::Mes ? QStringLiteral("MONTH(Baldeacao.DataOperacao)")
                                       : QStringLiteral("DAYOFMONTH(Baldeacao.DataOperacao)");
}

// Rows of (key, label, period, count) in key order into one count row per key.
std::vector<TContagemBaldeacao> Espalhar(TKyZReadOnlyQuery& q, TPeriodoBaldeacao P)
{
    std::vector<TContagemBaldeacao> r;
    const int n = Periodos(P);
    for (q.First(); !q.Eof(); q.Next()) {
        const int id = q.FieldByName("Motivo_Id").AsInteger();
        const QString rotulo = q.FieldByName("Motivo").AsString();
        // Both id and label are compared because several classifications share one reason id. Rows
        // of a key must arrive together, as the ORDER BY of both queries ensures, or the key would
        // get a second entry.
        if (r.empty() || r.back().Motivo_Id != id || r.back().Motivo != rotulo)
            r.push_back({id, rotulo, std::vector<int>(size_t(n), 0)});
        const int p = q.FieldByName("Periodo").AsInteger();
        // Periods start at 1 and the vector at 0, so March, period 3, goes to index 2. A value
        // outside the range is skipped.
        if (p >= 1 && p <= n)
            r.back().Qtd[size_t(p - 1)] += q.FieldByName("Qtd").AsInteger();
    }
    return r;
}

} // namespace baldeacaoMotivos

using namespace baldeacaoMotivos;

int TContagemBaldeacao::Total() const
{
    return std::accumulate(Qtd.begin(), Qtd.end(), 0);
}

QString RotuloMotivoBaldeacao(int Id, const QString& Descricao)
{
    // Pads the id to two digits, so 7 gives "07 - " and the description. For ids up to 99 this
    // equals the label that ContarBaldeacoesMotivo builds in SQL.
    return QStringLiteral("%1 - %2").arg(Id, 2, 10, QLatin1Char('0')).arg(Descricao);
}

// The count is of joined items, so a transfer with items under two reasons adds one to each.
std::vector<TContagemBaldeacao> ContarBaldeacoesMotivo(SqlConnection& Conexao, const TFiltroBaldeacaoMotivo& F,
                                                       TPeriodoBaldeacao Periodo)
{
    SqlBinds binds;
    const QString onde = Condicoes(F, true, binds);
    const QString sql = QStringLiteral(R"(
        SELECT MotivoBaldeacao.Id AS Motivo_Id,
               CONCAT(LPAD(MotivoBaldeacao.Id, 2, '0'), ' - ', MotivoBaldeacao.Descricao) AS Motivo,
               %1 AS Periodo, COUNT(Baldeacao.Id) AS Qtd
          FROM Baldeacao
          JOIN BaldeacaoItem ON BaldeacaoItem.Baldeacao_Id = Baldeacao.Id
          JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = BaldeacaoItem.MotivoBaldeacao_Id%2
         WHERE %3
         GROUP BY MotivoBaldeacao.Id, MotivoBaldeacao.Descricao, Periodo
         ORDER BY Motivo, Motivo_Id, Periodo)")
                            .arg(ExpressaoPeriodo(Periodo), QLatin1String(JuncoesBaldeacao), onde);
    auto q = KyOpenQuery(Conexao, sql, binds);
    return Espalhar(*q, Periodo);
}

std::vector<TContagemBaldeacao> ContarClassificacoesMotivo(SqlConnection& Conexao, const TFiltroBaldeacaoMotivo& F,
                                                           TPeriodoBaldeacao Periodo)
{
    SqlBinds binds;
    // The reason is left out of the shared conditions and tested on the classification below,
    // which also keeps its bind from being added twice.
    QString onde = Condicoes(F, false, binds);
    if (F.MotivoBaldeacao_Id > 0) {
        onde += QStringLiteral("\n           AND MotivoBaldeacaoSubTipo.MotivoBaldeacao_Id = :MotivoBaldeacao_Id");
        binds.push_back({"MotivoBaldeacao_Id", F.MotivoBaldeacao_Id});
    }
    const QString sql = QStringLiteral(R"(
        SELECT MotivoBaldeacaoSubTipo.MotivoBaldeacao_Id AS Motivo_Id, MotivoBaldeacaoSubTipo.Descricao AS Motivo,
               %1 AS Periodo, COUNT(Baldeacao.Id) AS Qtd
          FROM BaldeacaoItemMotivo
          JOIN MotivoBaldeacaoSubTipo ON MotivoBaldeacaoSubTipo.Id = BaldeacaoItemMotivo.MotivoBaldeacaoSubTipo_Id
          JOIN BaldeacaoItem ON BaldeacaoItem.Id = BaldeacaoItemMotivo.BaldeacaoItem_Id
          JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id%2
         WHERE %3
         GROUP BY MotivoBaldeacaoSubTipo.MotivoBaldeacao_Id, MotivoBaldeacaoSubTipo.Descricao, Periodo
         ORDER BY Motivo_Id, Motivo, Periodo)")
                            .arg(ExpressaoPeriodo(Periodo), QLatin1String(JuncoesBaldeacao), onde);
    auto q = KyOpenQuery(Conexao, sql, binds);
    return Espalhar(*q, Periodo);
}

// Reasons whose label equals MotivoBaldeacao, ignoring case, are set apart and the rest is summed
// as mechanical. With mechanical counts 3, 1 and a separate reason 2, 0, Geral is 5, 1,
// TotalMecanica 4 and TotalGeral 6.
TTotaisBaldeacao TotalizarBaldeacoes(const std::vector<TContagemBaldeacao>& Motivos, const QString& MotivoBaldeacao,
                                     int Periodos)
{
    TTotaisBaldeacao t;
    t.Mecanica.assign(size_t(Periodos), 0);
    for (const TContagemBaldeacao& m : Motivos) {
        if (m.Motivo.compare(MotivoBaldeacao, Qt::CaseInsensitive) == 0) {
            // The result keeps pointers into Motivos, so that vector must outlive it and must not
            // be resized meanwhile.
            t.NaoMecanicas.push_back(&m);
            continue;
        }
        for (int i = 0; i < Periodos && i < int(m.Qtd.size()); ++i)
            t.Mecanica[size_t(i)] += m.Qtd[size_t(i)];
    }
    t.TotalMecanica = std::accumulate(t.Mecanica.begin(), t.Mecanica.end(), 0);
    // The general counts start from the finished mechanical ones, so this has to follow the loop
    // above.
    t.Geral = t.Mecanica;
    t.TotalGeral = t.TotalMecanica;
    for (const TContagemBaldeacao* m : t.NaoMecanicas) {
        for (int i = 0; i < Periodos && i < int(m->Qtd.size()); ++i)
            t.Geral[size_t(i)] += m->Qtd[size_t(i)];
        // Total sums the whole vector while the loop stops at Periodos, so the two agree when
        // Periodos is the length the counts were made with.
        t.TotalGeral += m->Total();
    }
    return t;
}

QString ParametroMotivoBaldeacao()
{
    return GetParametro().AsString(QStringLiteral("MotivoBaldeacao"));
}

TKyLigacaoCodigo LigacaoUFBaldeacao()
{
    // A pattern that fits several states resolves to the one with the lowest Id.
    return {.Consulta = "SELECT Sigla, Nome FROM UF WHERE Sigla LIKE :Codigo ORDER BY Id LIMIT 1",
            .Buscar = buscaCodigo::UF(),
            .Mensagem = "Unidade federativa não cadastrada ou indisponível: %s"};
}
