/*
 * Works out the passenger-kilometre index of one schedule and lays its boarding and alighting
 * pairs out as bars over the stops. CalcularIAP reads the stops and the pairs and hands both to
 * MontarMapaIAP, which uses no database. The pairs arrive sorted by boarding kilometre, and both
 * the lane search and the colour change lean on that order. CorIAP and ColunaExcel turn numbers
 * into a colour and into column letters.
 */
#include "DemoIAP.h"

#include "DataSet.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "PassagemLegado.h"

#include <array>

// The result is sorted by running kilometre, and a stop's index in it becomes its column on the
// map.
std::vector<TParadaMapaIAP> LerParadasIAP(SqlConnection& Conexao, int Horario_Id)
{
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Seccionamento.Codigo, Seccionamento.Nome
  FROM Horario
  JOIN HorarioItem ON HorarioItem.Horario_Id = Horario.Id
  JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id
  JOIN LinhaKmTempo ON LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = Horario.Sentido
  JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
       AND ItinerarioLinhaRota.Id = LinhaKmTempo.ItinerarioLinhaRota_Id
  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
 WHERE Horario.Id = :Horario AND Seccionamento.Tipo <> 'Garagem'
 ORDER BY LinhaKmTempo.KmPercurso, Seccionamento.Codigo)"),
                         {{"Horario", Horario_Id}});
    // The joins can return a stop code more than once; its first row, the one with the least
    // kilometre, is kept.
    std::vector<TParadaMapaIAP> r;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString c = q->FieldByName("Codigo").AsString();
        if (std::none_of(r.begin(), r.end(), [&](const TParadaMapaIAP& p) { return p.Codigo == c; }))
            r.push_back({c, q->FieldByName("Nome").AsString()});
    }
    return r;
}

std::vector<TParIAP> LerParesIAP(SqlConnection& Conexao, const TParametrosDemoIAP& P)
{
    // The three flags are bound as 1 or 0 and returned by the CASE over the trip's latest
    // situation, so a 0 drops its tickets. A trip in another situation, or with none recorded, is
    // kept.
    SqlBinds binds{{"Linha", P.Linha_Codigo},
                   {"SentidoCodigo", passagemLegado::SentidoCodigo(P.Sentido)},
                   {"DataInicial", P.DataInicial.toQDate().toString(Qt::ISODate)},
                   {"DataFinal", P.DataFinal.toQDate().toString(Qt::ISODate)},
                   {"IncluirConcluida", P.Concluida ? 1 : 0},
                   {"IncluirBloqueada", P.Bloqueada ? 1 : 0},
                   {"IncluirCancelada", P.Cancelada ? 1 : 0}};
    QString hora;
    // The condition and its bind are added together, so the placeholder exists exactly when a
    // value does.
    if (P.HoraSaida) {
        hora = QStringLiteral(" AND Passagem.HorInic = :Hora");
        binds.push_back({"Hora", P.HoraSaida->toQTime().toString(QStringLiteral("hh:mm:ss"))});
    }
    // Grouped per pair; the kilometres of the pair on one of its trips.
    auto q = KyOpenQuery(
        Conexao,
        QStringLiteral(R"(SELECT G.*, Func_ViagemKmTotal_Seccionamento(G.Viagem_Id, G.Embarque_Id) AS KmEmbarque,
       Func_ViagemKmTotal_Seccionamento(G.Viagem_Id, G.Desembarque_Id) AS KmDesembarque
  FROM (SELECT Passagem.CodEmb, Passagem.Desemb, MIN(Embarque.Id) AS Embarque_Id,
               MIN(Desembarque.Id) AS Desembarque_Id, COUNT(*) AS QtdPassagem, MIN(Viagem.Id) AS Viagem_Id
          FROM RoDaz.MVDQA50 AS Passagem
          JOIN Linha ON Linha.Codigo = Passagem.CodLin
          JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
          JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
          JOIN Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
          JOIN Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = Passagem.Saida
               AND Viagem.HoraSaida = Passagem.HorInic
         WHERE Passagem.CodLin = :Linha AND Passagem.Sentido = :SentidoCodigo
           AND Passagem.Saida BETWEEN :DataInicial AND :DataFinal)")
            + hora + QStringLiteral(R"(
           AND Passagem.TipoBilh NOT IN ('04', '08', '24', '25', '27') AND Passagem.SitBilh = 'N'
           AND Passagem.Viagem IS NOT NULL
           AND IFNULL((SELECT CASE ViagemSituacao.Situacao WHEN 'Concluída' THEN :IncluirConcluida
                                   WHEN 'Bloqueada' THEN :IncluirBloqueada WHEN 'Cancelada' THEN :IncluirCancelada
                                   ELSE 1 END
                         FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                        ORDER BY ViagemSituacao.Id DESC LIMIT 1), 1)
         GROUP BY Passagem.CodEmb, Passagem.Desemb) AS G
 ORDER BY KmEmbarque, KmDesembarque, G.CodEmb, G.Desemb)"),
        binds);
    // A pair's length is the difference of two readings along the same trip: boarding at 120 and
    // alighting at 300 gives 180.
    std::vector<TParIAP> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("CodEmb").AsString(), q->FieldByName("Desemb").AsString(),
                     q->FieldByName("QtdPassagem").AsInteger(),
                     q->FieldByName("KmDesembarque").AsFloat() - q->FieldByName("KmEmbarque").AsFloat()});
    return r;
}

TMapaIAP MontarMapaIAP(const std::vector<TParadaMapaIAP>& Paradas, const std::vector<TParIAP>& Pares,
                       const TParametrosDemoIAP& P)
{
    TMapaIAP m;
    m.Paradas = Paradas;
    // Upper and lower case count as equal here; -1 means the stop has no column.
    const auto coluna = [&](const QString& codigo) {
        for (std::size_t i = 0; i < Paradas.size(); ++i)
            if (Paradas[i].Codigo.compare(codigo, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    // Colours run from 1 to 30 and start again at 1, changing with each new boarding stop. The
    // primeiro flag gives the first pair colour 1 even if its code is empty.
    int cor = 0;
    QString embarqueAnterior;
    bool primeiro = true;
    for (const TParIAP& par : Pares) {
        if (primeiro || par.Embarque != embarqueAnterior)
            cor = cor % 30 + 1;
        primeiro = false;
        embarqueAnterior = par.Embarque;
        m.Passagens += par.QtdPassagem;
        // Rounded after each pair, so moving the rounding out of the loop could change the last
        // decimals.
        m.PassagemKm = double(RoundDec(4, m.PassagemKm + par.QtdPassagem * par.KmPercurso));
        const int p = coluna(par.Embarque), q = coluna(par.Desembarque);
        // A stop off the schedule's map has no column: the pair is counted and drawn nowhere.
        if (p < 0 || q < 0 || q < p)
            continue;
        // Testing the boarding column is enough because earlier bars start no further right. Bars
        // 0-3, 1-2 and 4-5 take lanes 0, 1 and 0. The last column belongs to a bar, so another one
        // boarding there needs a different lane.
        std::size_t faixa = 0;
        while (faixa < m.Faixas.size() && m.Faixas[faixa][std::size_t(p)])
            ++faixa;
        if (faixa == m.Faixas.size())
            m.Faixas.emplace_back(Paradas.size());
        for (int c = p; c <= q; ++c)
            m.Faixas[faixa][std::size_t(c)] = TCelulaIAP{c, p, q, cor, par.Embarque, par.Desembarque, par.QtdPassagem};
    }
    m.Poltronas = P.QtdPoltrona;
    // With 3000 km over 10 trips and 460 seats this is 300 * 460 = 138000; 69000
    // passenger-kilometres then give 50.00. Without trips it is 0 and the index stays empty
    // instead of dividing by zero.
    m.KmIntegral = P.QtdViagem > 0 ? double(RoundDec(4, P.KmPercurso / P.QtdViagem * P.QtdPoltrona)) : 0;
    if (m.KmIntegral > 0)
        m.ResultadoIAP = double(RoundDec(2, m.PassagemKm / m.KmIntegral * 100));
    return m;
}

TMapaIAP CalcularIAP(SqlConnection& Conexao, const TParametrosDemoIAP& P)
{
    return MontarMapaIAP(LerParadasIAP(Conexao, P.Horario_Id), LerParesIAP(Conexao, P), P);
}

// Numbers count from 1; one outside the range gives an empty string.
QString CorIAP(int Numero)
{
    static const std::array<const char*, 30> cores = {
        "FFFF00", "99CC32", "0000FF", "6B238E", "5F9F9F", "42426F", "00009C", "9F5F9F", "3232CD", "5C3317",
        "9F5F9F", "D98719", "B87333", "FF7F00", "8C1717", "FF00FF", "8E236B", "A52A2A", "7F00FF", "9932CD",
        "871F78", "6F4242", "8E6B23", "236B8E", "2F4F2F", "238E23", "215E21", "FF0000", "4E2F2F", "4F2F4F"};
    return Numero >= 1 && Numero <= 30 ? QString::fromLatin1(cores[std::size_t(Numero - 1)]) : QString();
}

// Letters form a base 26 without a zero, hence the n - 1. For 28: 27 % 26 gives B, n becomes 1 and
// gives A, so "AB". Zero or less gives an empty string.
QString ColunaExcel(int Numero)
{
    QString r;
    for (int n = Numero; n > 0; n = (n - 1) / 26)
        r.prepend(QChar(u'A' + (n - 1) % 26));
    return r;
}
