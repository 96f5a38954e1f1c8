/*
 * Totals planned and real stop minutes of trips in MySQL and prints them as a fixed-width text
 * report. FiltroTempoParada turns the parameters into a condition and its bound values, and
 * CarregarTempoParada wraps that condition in a nested query, reads one row per group and appends
 * a total row. ImprimirTempoParada then lays those rows out through TPaginaTransito without
 * touching the database. Opcao selects the grouping in both steps, so the loader and the print
 * must receive the same value, or the printed columns stay blank.
 */
#include "CarroTransitoTempoParada.h"

#include "Exception.h"
#include "KyMessages.h"
#include "KyDateTime.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "TemposViagem.h"
#include "TextPrint.h"

#include <QStringList>

namespace tv = temposViagem;

// Appends to Binds in the same step as the condition that names the value, so SQL text and binds
// stay in pace. The caller's list may already hold other entries, because nothing is cleared here.
QString FiltroTempoParada(const TParametrosTempoParada& P, SqlBinds& Binds)
{
    QStringList c{QStringLiteral("Viagem.DataSaida >= :DataSaidaInicial"),
                  QStringLiteral("Viagem.DataSaida <= :DataSaidaFinal")};
    Binds.push_back({"DataSaidaInicial", Variant(P.DataInicial.datePart()), ftDate});
    Binds.push_back({"DataSaidaFinal", Variant(P.DataFinal.datePart()), ftDate});
    // The two flags exclude each other's opposite: without Direta a trip must be intermediate,
    // without Intermediaria it must not be. With both off the two conditions contradict each other
    // and no trip is left; with both on neither is added.
    if (!P.Direta)
        c << QStringLiteral("Viagem.Intermediaria");
    if (!P.Intermediaria)
        c << QStringLiteral("(NOT Viagem.Intermediaria)");
    // The three type flags work by exclusion, so a trip whose Tipo is none of the three names
    // passes whatever the flags say, while a null Tipo fails as soon as one flag is off.
    if (!P.Normal)
        c << QStringLiteral("Viagem.Tipo <> 'Normal'");
    if (!P.Extra)
        c << QStringLiteral("Viagem.Tipo <> 'Extra'");
    if (!P.Deslocamento)
        c << QStringLiteral("Viagem.Tipo <> 'Deslocamento'");
    if (!P.Linha_Codigo.isEmpty()) {
        c << QStringLiteral("Linha.Codigo = :Linha_Codigo");
        Binds.push_back({"Linha_Codigo", P.Linha_Codigo});
    }
    static const char* const tipos[] = {"Rodoviário", "Fretamento", "Encomenda"};
    c << QStringLiteral("Linha.Tipo = :Linha_Tipo");
    // qBound keeps the index inside the array: -1 reads "Rodoviário" and 7 reads "Encomenda". The
    // line type is a condition in every call, unlike the optional ones around it.
    Binds.push_back({"Linha_Tipo", QString::fromUtf8(tipos[qBound(0, P.TipoLinha, 2)])});
    if (!P.Sentido.isEmpty()) {
        c << QStringLiteral("Horario.Sentido = :Horario_Sentido");
        Binds.push_back({"Horario_Sentido", P.Sentido});
    }
    if (!P.HoraSaida.isNullOrUnassigned()) {
        c << QStringLiteral("Viagem.HoraSaida = :Viagem_HoraSaida");
        Binds.push_back({"Viagem_HoraSaida", Variant(P.HoraSaida.toDateTime().timePart()), ftTime});
    }
    // An empty list must skip the condition, since MySQL rejects "IN ()". No agency chosen
    // therefore means all stops.
    if (!P.Agencias.isEmpty()) {
        QList<Variant> ids;
        for (int id : P.Agencias)
            ids << Variant(id);
        c << QStringLiteral("Seccionamento.Id IN (%1)").arg(KyBindList("Agencia", ids, Binds));
    }
    return c.join(QStringLiteral(" AND "));
}

// A delay of 10 on 30 planned minutes gives 30 / (30 + 10) * 100 = 75. The test on Previsto also
// keeps the divisor above zero, given that the delays passed in are never negative.
double EfetividadeParada(int Previsto, int Atraso)
{
    return Previsto > 0 ? double(Previsto) / double(Previsto + Atraso) * 100.0 : 0.0;
}

std::vector<TTempoParada> CarregarTempoParada(SqlConnection& Conexao, const TParametrosTempoParada& P)
{
    SqlBinds binds;
    const QString filtro = FiltroTempoParada(P, binds);
    // Any Opcao other than 1 groups per stop.
    const bool porHorario = P.Opcao == 1;
    // Every stop of the trips, typed or not, only for the planned time per departure.
    const bool todasParadas = porHorario && P.SomenteTempoPrevisto;
    // The order of the tables decides what is counted. Starting at ViagemItem with a LEFT JOIN
    // keeps stops without an entry, whose planned minutes still add up; starting at CarroTransito
    // leaves them out.
    const QString origem =
        todasParadas
            ? QStringLiteral("ViagemItem LEFT JOIN CarroTransito ON CarroTransito.ViagemItem_Id = ViagemItem.Id")
            : QStringLiteral("CarroTransito JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id");
    // One row per stop, before grouping. The trip's situation is its ViagemSituacao row with the
    // highest Id, and a trip without such a row counts as 'Normal'; the same subquery is repeated
    // in the WHERE clause because a select alias cannot be used there. The four markers are filled
    // by a single arg() call, so a percent sign inside an inserted text is not taken for a marker.
    const QString entradas = QStringLiteral(R"(
SELECT IFNULL(ViagemItem.TempoParada, 0) AS PrevTempoParada, %1 AS TempoParada, %2 AS DataHoraSaida,
       IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') AS Viagem_Situacao, Seccionamento.Codigo AS Seccionamento_Codigo,
       Seccionamento.Nome AS Seccionamento_Nome, Linha.Codigo AS Linha_Codigo,
       Func_ViagemDescricao(Viagem.Id) AS Viagem_Descricao, Horario.Id AS Horario_Id,
       Viagem.HoraSaida AS Viagem_HoraSaida
  FROM %3
  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
  JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
  LEFT JOIN Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia
 WHERE Viagem.Confirmado AND %4
   AND IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') NOT IN ('Bloqueada', 'Cancelada', 'Concluída'))")
                                 .arg(tv::ParadaDigitada(), tv::SaidaDigitada(), origem, filtro);
    // Both variants must deliver PrevParada_MinutosTotal, Parada_MinutosTotal, Ordem and Chave,
    // which the outer query uses without knowing the mode. MIN() around the descriptive columns
    // yields one value per group and keeps the statement valid when MySQL demands full grouping.
    const QString grupo = porHorario
                              ? QStringLiteral("SELECT MIN(E.Linha_Codigo) AS Linha_Codigo,"
                                               " MIN(E.Viagem_Descricao) AS Viagem_Descricao, E.Viagem_HoraSaida,"
                                               " COUNT(*) AS Viagem_Total,"
                                               " SUM(IFNULL(E.PrevTempoParada, 0)) AS PrevParada_MinutosTotal,"
                                               " SUM(IFNULL(E.TempoParada, 0)) AS Parada_MinutosTotal,"
                                               " E.Viagem_HoraSaida AS Ordem, MIN(E.Horario_Id) AS Chave")
                              : QStringLiteral("SELECT E.Seccionamento_Codigo, MIN(E.Seccionamento_Nome) AS"
                                               " Seccionamento_Nome, SUM(E.PrevTempoParada) AS PrevParada_MinutosTotal,"
                                               " IFNULL(SUM(E.TempoParada), 0) AS Parada_MinutosTotal,"
                                               " MIN(E.DataHoraSaida) AS Ordem, E.Seccionamento_Codigo AS Chave");
    const QString agrupar = porHorario ? QStringLiteral(" GROUP BY E.Horario_Id, E.Viagem_HoraSaida")
                                       : QStringLiteral(" GROUP BY E.Seccionamento_Codigo");
    // The delay is taken from the group's sums, not stop by stop: stops of 10 planned and 20 real,
    // then 20 planned and 10 real, sum to 30 against 30 and give no delay. A group faster than
    // planned gets 0 instead of a negative number. The extra levels exist because an alias cannot
    // be used beside its own definition or in the WHERE of the same SELECT. Chave settles the
    // order of groups with equal Ordem.
    const QString sql =
        QStringLiteral("SELECT ConsultaFinal.* FROM (SELECT G.*, IF(G.PrevParada_MinutosTotal > G.Parada_MinutosTotal,"
                       " 0, G.Parada_MinutosTotal - G.PrevParada_MinutosTotal) AS Atraso_MinutosTotal FROM (")
        + grupo + QStringLiteral(" FROM (") + entradas + QStringLiteral(") AS E") + agrupar
        + QStringLiteral(") AS G) AS ConsultaFinal"
                         " WHERE (:AtrasoMinutos IS NULL OR ConsultaFinal.Atraso_MinutosTotal >= :AtrasoMinutos)"
                         " ORDER BY ConsultaFinal.Ordem, ConsultaFinal.Chave");
    // A null value switches the limit off through the IS NULL branch. Otherwise the limit is
    // inclusive: with 180, a group exactly 180 minutes late stays.
    binds.push_back({"AtrasoMinutos", P.SomenteEmAtraso ? Variant(P.AtrasoMinutos) : Variant()});
    auto q = KyOpenQuery(Conexao, sql, binds);
    if (q->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    std::vector<TTempoParada> r;
    TTempoParada total;
    total.Total = true;
    for (q->First(); !q->Eof(); q->Next()) {
        TTempoParada g;
        const auto s = [&](const char* f) { return q->FieldByName(QLatin1String(f)).AsString(); };
        if (porHorario) {
            g.Linha_Codigo = s("Linha_Codigo");
            g.Viagem_Descricao = s("Viagem_Descricao");
            g.Viagem_HoraSaida = q->FieldByName("Viagem_HoraSaida").AsDateTime().timePart();
            g.Viagem_Total = q->FieldByName("Viagem_Total").AsInteger();
        } else {
            g.Seccionamento_Codigo = s("Seccionamento_Codigo");
            g.Seccionamento_Nome = s("Seccionamento_Nome");
        }
        g.PrevParada = q->FieldByName("PrevParada_MinutosTotal").AsInteger();
        g.Parada = q->FieldByName("Parada_MinutosTotal").AsInteger();
        g.Atraso = q->FieldByName("Atraso_MinutosTotal").AsInteger();
        g.Efetividade = EfetividadeParada(g.PrevParada, g.Atraso);
        // The total adds up the groups' delays instead of comparing its own sums. Groups of 30
        // planned and 45 real, then 30 planned and 20 real, have delays of 15 and 0, so the total
        // shows 15, although 65 against 60 would give 5.
        total.PrevParada += g.PrevParada;
        total.Parada += g.Parada;
        total.Atraso += g.Atraso;
        // Stays 0 when grouping per stop, where the query has no such column.
        total.Viagem_Total += g.Viagem_Total;
        r.push_back(g);
    }
    (porHorario ? total.Linha_Codigo : total.Seccionamento_Codigo) = QStringLiteral("TOTAL");
    // Computed from the summed minutes, not averaged over the groups: 60 planned with a delay of
    // 15 gives 80.
    total.Efetividade = EfetividadeParada(total.PrevParada, total.Atraso);
    r.push_back(total);
    return r;
}

// Expects the total row last, as CarregarTempoParada leaves it, since the rule above that row
// separates it from the groups.
void ImprimirTempoParada(TextJob& Job, const std::vector<TTempoParada>& Linhas, const TCabecalhoTempoParada& C,
                         int Opcao)
{
    const bool porHorario = Opcao == 1;
    // TPaginaTransito calls this back for each page, so it must read the page number from its
    // argument. It captures by reference, which holds because the page object dies with this
    // function.
    TPaginaTransito p(Job, [&](TPaginaTransito& P) {
        P.ImprimirSeparador(QLatin1Char('='));
        P.ImprimirLinha(PadRight(QStringLiteral("CARRO EM TRÂNSITO POR TEMPO DE PARADA"), 40),
                        TEstiloTransito::NegritoNormal);
        P.ImprimirLinha(PadRight(QStringLiteral("Demonstrativo de carro em trânsito por tempo de parada"), 55)
                            + PadLeft(QStringLiteral("Página: ") + IntToStrZero(P.Pagina(), 5), 105),
                        TEstiloTransito::NegritoComp20);
        P.ImprimirLinha(PadRight(C.Empresa, 40) + PadLeft(C.Agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")), 120),
                        TEstiloTransito::Comp20);
        P.ImprimirSeparador(QLatin1Char('='));
        P.ImprimirSeparador();
        P.ImprimirLinha(QStringLiteral("Período: ") + C.DataInicial + QStringLiteral(" até ") + C.DataFinal,
                        TEstiloTransito::Comp17);
        QString filtro;
        if (!C.Linha_Codigo.isEmpty())
            filtro +=
                PadRight(QStringLiteral("Linha..: ") + C.Linha_Codigo + QStringLiteral(" - ") + C.Linha_Descricao, 103);
        if (!C.Sentido.isEmpty())
            filtro += PadRight(QStringLiteral("Sentido: ") + C.Sentido, 20);
        if (!C.HoraSaida.isEmpty())
            filtro += PadRight(QStringLiteral("Horário: ") + C.HoraSaida, 20);
        if (!filtro.isEmpty())
            P.ImprimirLinha(filtro, TEstiloTransito::Comp17);
        if (!C.Atraso.isEmpty())
            P.ImprimirLinha(PadRight(QStringLiteral("Atraso.: ") + C.Atraso + QStringLiteral(" Horas"), 20),
                            TEstiloTransito::Comp17);
        P.ImprimirSeparador(QLatin1Char('='));
        const QStringList titulos =
            porHorario
                ? QStringList{PadRight(QStringLiteral("Linha"), 7),
                              PadRight(QStringLiteral("Descrição da viagem"), 72),
                              PadRight(QStringLiteral("Saída"), 17),
                              PadRight(QStringLiteral("Viagens"), 17),
                              PadRight(QStringLiteral("Parada prev."), 17),
                              PadRight(QStringLiteral("Parada real"), 17),
                              PadRight(QStringLiteral("Atraso"), 11)}
                : QStringList{PadRight(QStringLiteral("Código"), 7),
                              PadRight(QStringLiteral("Descrição do seccionamento"), 105),
                              PadRight(QStringLiteral("Parada prev."), 17), PadRight(QStringLiteral("Parada real"), 17),
                              PadRight(QStringLiteral("Atraso"), 11)};
        P.ImprimirLinha(titulos.join(QLatin1Char(' ')), TEstiloTransito::NegritoComp20);
        P.ImprimirSeparador(QLatin1Char('='));
    });
    p.Abrir(QStringLiteral("CARRO EM TRÂNSITO POR TEMPO DE PARADA"));
    for (const TTempoParada& g : Linhas) {
        const QStringList colunas =
            porHorario
                ? QStringList{PadRight(g.Linha_Codigo, 7),
                              PadRight(g.Viagem_Descricao, 72),
                              PadRight(g.Total ? QString()
                                               : g.Viagem_HoraSaida.toQDateTime().toString(QStringLiteral("hh:mm")),
                                       17),
                              PadRight(QString::number(g.Viagem_Total), 17),
                              PadRight(MinutesToText(g.PrevParada), 17),
                              PadRight(MinutesToText(g.Parada), 17),
                              PadRight(MinutesToText(g.Atraso), 17)}
                : QStringList{PadRight(g.Seccionamento_Codigo, 7), PadRight(g.Seccionamento_Nome, 105),
                              PadRight(MinutesToText(g.PrevParada), 17), PadRight(MinutesToText(g.Parada), 17),
                              PadRight(MinutesToText(g.Atraso), 17)};
        // The separator does no page check but the line after it does, so a total that no longer
        // fits moves to the next page, below the header, while its rule stays behind on the old
        // one.
        if (g.Total) {
            p.ImprimirSeparador(QLatin1Char('='));
            p.ImprimirLinha(colunas.join(QLatin1Char(' ')), TEstiloTransito::NegritoComp20);
        } else
            p.ImprimirLinha(colunas.join(QLatin1Char(' ')), TEstiloTransito::Comp20);
    }
    p.ImprimirSeparador(QLatin1Char('='));
    p.Fechar();
}
