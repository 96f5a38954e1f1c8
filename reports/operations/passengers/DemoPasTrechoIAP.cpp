/*
 * Two queries feed one pass: the first gives the seats per line, direction and time, the second
 * the stops of each such key in kilometre order with their tickets. CalcularResumoIAP walks the
 * stops into stretches, drops the empty ones, sums the rest per key, then applies threshold, order
 * and curve and closes with a total row. Rows are plain Variant vectors laid out by an enum, so
 * field lists, enum and fills have to agree. Both lists are replaced only at the end, or emptied
 * when no stretch remains, and FiltrarTrechosIAP then ties the stretches to the current schedule
 * row.
 */
#include "DemoPasTrechoIAP.h"

#include "DataSet.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyQuery.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// The fields both lists share, in their order.
const std::vector<TKyCampoMemoria> CamposTrechoIAP = {
    {"Linha_Codigo", ftString, 5, nullptr, 0, coOculto},
    {"Linha_Descricao", ftString, 30, "Linha", 35},
    {"Horario_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Horario_Sentido", ftString, 5, "Sentido", 6},
    {"Viagem_Descricao", ftString, 63, nullptr, 0, coOculto},
    {"Viagem_HoraSaida", ftTime, 0, "Horário", 5},
    {"Viagem_Tipo", ftString, 12, "Tipo", 10},
    {"Viagem_Qtd", ftInteger, 0, "Viagens", 7},
    {"Embarque_Codigo", ftString, 4, nullptr, 0, coOculto},
    {"Embarque_Nome", ftString, 30, nullptr, 0, coOculto},
    {"Embarque_Tipo", ftString, 30, nullptr, 0, coOculto},
    {"Embarque_KmPercurso", ftCurrency, 0, nullptr, 0, coOculto},
    {"Embarque_Descricao", ftString, 40, "Origem", 30},
    {"Desembarque_Codigo", ftString, 4, nullptr, 0, coOculto},
    {"Desembarque_Nome", ftString, 30, nullptr, 0, coOculto},
    {"Desembarque_Tipo", ftString, 30, nullptr, 0, coOculto},
    {"Desembarque_KmPercurso", ftCurrency, 0, nullptr, 0, coOculto},
    {"Desembarque_Descricao", ftString, 40, "Destino", 30},
    {"KmPercurso", ftCurrency, 0, "Km percurso", 10},
    {"TotalPassagem", ftCurrency, 0, "Receita", 12},
    {"QtdPassagem", ftInteger, 0, "Passagens", 8},
    {"QtdPoltrona", ftInteger, 0, "Poltronas", 8},
    {"Aproveitamento", ftCurrency, 0, "Aproveitamento", 10},
};
// Positions in CamposTrechoIAP, entry for entry, so a field added or moved there needs the same
// change here. iComuns is the number of shared fields, 23. A stretch row uses these positions as
// they are; a schedule row has Quebra in front, so there every position is shifted by one.
enum {
    iLinha,
    iLinhaDescricao,
    iHorario,
    iSentido,
    iDescricao,
    iHora,
    iTipo,
    iQtdViagem,
    iEmbCodigo,
    iEmbNome,
    iEmbTipo,
    iEmbKm,
    iEmbDescricao,
    iDesCodigo,
    iDesNome,
    iDesTipo,
    iDesKm,
    iDesDescricao,
    iKm,
    iReceita,
    iQtdPassagem,
    iQtdPoltrona,
    iAproveitamento,
    iComuns
};

// The extra field lands at position iComuns, where the walk stores whether the stretch starts
// inside the filter.
std::vector<TKyCampoMemoria> CamposViagemIAP()
{
    std::vector<TKyCampoMemoria> c = CamposTrechoIAP;
    c.push_back({"MostrarResultado", ftInteger, 0, nullptr, 0, coOculto});
    return c;
}

// Quebra comes first and is 1 for a schedule and 0 for the total. This is what shifts the shared
// fields by one in the schedule rows.
std::vector<TKyCampoMemoria> CamposHorarioIAP()
{
    std::vector<TKyCampoMemoria> c = {{"Quebra", ftInteger, 0, nullptr, 0, coOculto}};
    c.insert(c.end(), CamposTrechoIAP.begin(), CamposTrechoIAP.end());
    // A schedule row sums many stretches and has no single origin or destination, so both columns
    // are hidden. The change is made on the copy, which leaves the shared list as the stretch grid
    // needs it.
    for (const char* f : {"Embarque_Descricao", "Desembarque_Descricao"})
        for (TKyCampoMemoria& x : c)
            if (QLatin1String(x.Nome) == QLatin1String(f))
                x.Opcoes = x.Opcoes | coOculto;
    // These four follow the shared fields, and CalcularResumoIAP fills them by position, iComuns +
    // 1 to iComuns + 4. Their order here must stay the same as there.
    c.push_back({"PercParticipacao", ftCurrency, 0, "Participação", 10});
    c.push_back({"PercAcumulado", ftCurrency, 0, "Acumulado", 10});
    c.push_back({"QtdAcumulado", ftInteger, 0, "Acumulado", 10});
    c.push_back({"CurvaABC", ftString, 5, "Curva", 5});
    return c;
}

// Looks the fields up by name, so it has to run after Criar has defined them, and again after each
// new Criar.
void Formatar(TKyClientDataSet& L, bool Horario)
{
    L.FieldByName("Viagem_HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
    L.FieldByName("KmPercurso").setDisplayFormat(Horario ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.0"));
    L.FieldByName("TotalPassagem").setDisplayFormat(QStringLiteral("#,##0.00"));
    L.FieldByName("QtdPassagem").setDisplayFormat(QStringLiteral("#,##0"));
    L.FieldByName("QtdPoltrona").setDisplayFormat(QStringLiteral("#,##0"));
    L.FieldByName("Aproveitamento").setDisplayFormat(QStringLiteral("#,##0.00%"));
    if (Horario) {
        L.FieldByName("PercParticipacao").setDisplayFormat(QStringLiteral("#,##0.00%"));
        L.FieldByName("PercAcumulado").setDisplayFormat(QStringLiteral("#,##0.00%"));
        L.FieldByName("QtdAcumulado").setDisplayFormat(QStringLiteral("#,##0"));
        L.FieldByName("TotalPassagem").setVisible(false);
    } else {
        // The stretch grid shows the stops, km and figures only.
        for (const char* f : {"Linha_Descricao", "Horario_Sentido", "Viagem_HoraSaida", "Viagem_Tipo", "Viagem_Qtd"})
            L.FieldByName(f).setVisible(false);
        // The first three index fields are the schedule key, and FiltrarTrechosIAP passes its
        // range values in that same order. The two kilometre fields then keep the stretches of one
        // key in travel order.
        L.setIndexFieldNames(
            QStringLiteral("Linha_Codigo;Horario_Sentido;Viagem_HoraSaida;Embarque_KmPercurso;Desembarque_KmPercurso"));
    }
}

// One row of the main query: a stop within one line, direction and time, with its tickets summed
// over the trips of the period. Viagens, Poltronas, KmInicial and KmFinal belong to the key and
// are repeated on each of its stops.
struct TParadaIAP {
    QString Linha, Descricao, Sentido, Tipo, Codigo, Nome, SeccTipo;
    int Horario_Id = 0, Viagens = 0, Embarque = 0, Desembarque = 0, Poltronas = 0;
    TDateTime Hora;
    double Km = 0, KmInicial = 0, KmFinal = 0, ReceitaEmbarque = 0, ReceitaDesembarque = 0;
};

// Text key under which the seats are stored and later looked up, for example "0101|Ida|08:30".
// Both sides must build it here, because the time is written to the minute only.
QString Chave(const QString& l, const QString& s, TDateTime h)
{
    return l + QLatin1Char('|') + s + QLatin1Char('|') + h.toQTime().toString(QStringLiteral("hh:mm"));
}

} // namespace

namespace {

// A percentage of 0 or less keeps every row. Both comparisons are strict, so with a threshold of
// 50 a row at exactly 50 is dropped either way. A row without seats counts as 0: "above" drops it
// and "below" keeps it.
bool PassaBalizador(const TLinhaRankingIAP& l, double Percentual, bool Acima)
{
    if (!(Percentual > 0))
        return true;
    const double a = l.Aproveitamento.value_or(0);
    return Acima ? a > Percentual : a < Percentual;
}

// The comparison must stay strict, since the sort needs equal rows to compare false both ways. Any
// Ordenacao other than 1 means by passengers.
bool AntesNoRanking(const TLinhaRankingIAP& a, const TLinhaRankingIAP& b, int Ordenacao)
{
    if (Ordenacao == 1)
        return a.Aproveitamento.value_or(0) > b.Aproveitamento.value_or(0);
    return a.QtdPassagem > b.QtdPassagem;
}

} // namespace

// Shares PassaBalizador with CalcularResumoIAP, which tests its rows itself because it also has to
// keep their positions.
void AplicarBalizador(std::vector<TLinhaRankingIAP>& Linhas, double Percentual, bool Acima)
{
    std::erase_if(Linhas, [&](const TLinhaRankingIAP& l) { return !PassaBalizador(l, Percentual, Acima); });
}

// The sort is stable, so rows with equal figures keep the order they came in.
void OrdenarRankingIAP(std::vector<TLinhaRankingIAP>& Linhas, int Ordenacao)
{
    std::stable_sort(Linhas.begin(), Linhas.end(),
                     [Ordenacao](const auto& a, const auto& b) { return AntesNoRanking(a, b, Ordenacao); });
}

// Expects the rows already in their final order, because the cumulation runs from first to last.
// The row that crosses a limit goes to the next class. With 20, 8 and 5 passengers the total is 33
// and the limits are 26 and 26 + 4 = 30, so the cumulations 20, 28 and 33 give A, B and C.
void CalcularCurvaABC(std::vector<TLinhaRankingIAP>& Linhas, bool Ranking)
{
    long long total = 0;
    for (const TLinhaRankingIAP& l : Linhas)
        total += l.QtdPassagem;
    // Whole-number division cuts the fraction of each limit separately: 80 % of 33 is 26 and 15 %
    // is 4, not 26.4 and 4.95.
    const long long a80 = total * 80 / 100, a15 = total * 15 / 100;
    long long acumulado = 0;
    for (TLinhaRankingIAP& l : Linhas) {
        acumulado += l.QtdPassagem;
        l.QtdAcumulado = int(acumulado);
        // The guard covers an empty or all-zero list, where the share would otherwise divide by
        // zero.
        l.PercParticipacao = total > 0 ? l.QtdPassagem * 100.0 / double(total) : 0;
        l.PercAcumulado = total > 0 ? acumulado * 100.0 / double(total) : 0;
        if (Ranking)
            l.CurvaABC = acumulado <= a80 ? QStringLiteral("A")
                                          : (acumulado <= a80 + a15 ? QStringLiteral("B") : QStringLiteral("C"));
    }
}

void PrepararResumoIAP(TKyClientDataSet& Horario, TKyClientDataSet& Viagem)
{
    Horario.Criar(CamposHorarioIAP());
    Formatar(Horario, true);
    Viagem.Criar(CamposViagemIAP());
    Formatar(Viagem, false);
}

void CalcularResumoIAP(SqlConnection& Conexao, const TParametrosTrechoIAP& P, TKyClientDataSet& Horario,
                       TKyClientDataSet& Viagem)
{
    SqlBinds binds{{"DataInicial", P.DataInicial.toQDate().toString(Qt::ISODate)},
                   {"DataFinal", P.DataFinal.toQDate().toString(Qt::ISODate)},
                   {"IncluirReceita", P.IncluirReceita ? 1 : 0},
                   {"Origem", P.SeccInicial_Codigo.isEmpty() ? Variant() : Variant(P.SeccInicial_Codigo)},
                   {"Destino", P.SeccFinal_Codigo.isEmpty() ? Variant() : Variant(P.SeccFinal_Codigo)}};
    // Each optional filter adds a condition with a placeholder to this text and its value to
    // binds, so the two must grow together. The text goes into the inner trip query, which limits
    // the trips before their stops are grouped.
    QString viagens;
    if (!P.Linha_Codigo.isEmpty()) {
        viagens += QStringLiteral(" AND Linha.Codigo = :Linha");
        binds.push_back({"Linha", P.Linha_Codigo});
    }
    if (!P.Sentido.isEmpty()) {
        viagens += QStringLiteral(" AND Horario.Sentido = :Sentido");
        binds.push_back({"Sentido", P.Sentido});
    }
    if (P.HoraSaida) {
        viagens += QStringLiteral(" AND Viagem.HoraSaida = :Hora");
        binds.push_back({"Hora", P.HoraSaida->toQTime().toString(QStringLiteral("hh:mm:ss"))});
    }
    if (!P.Viagem_Tipo.isEmpty()) {
        viagens += QStringLiteral(" AND Viagem.Tipo = :Tipo");
        binds.push_back({"Tipo", P.Viagem_Tipo});
    }
    // Works on Linha.Id while the single-line filter works on Linha.Codigo. When both are given a
    // trip has to satisfy both.
    if (!P.Linhas.isEmpty()) {
        QList<Variant> ids;
        for (int id : P.Linhas)
            ids << Variant(id);
        viagens += QStringLiteral(" AND Linha.Id IN (") + KyBindList("Linhas", ids, binds) + QLatin1Char(')');
    }
    // The tickets of each counted trip by boarding and by alighting stop, with their revenue when asked.
    const QString passagens =
        QStringLiteral(R"(SELECT Passagem.CodLin, Passagem.Sentido, Passagem.Saida, Passagem.HorInic,
                   Passagem.%1 AS Codigo, COUNT(*) AS Qtd,
                   IF(:IncluirReceita, SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0)
                       + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.ExcBag, 0)
                       + IFNULL(Passagem.TaxaEmb, 0)
                       - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                                  WHERE DescontoItem.Empresa = Passagem.Codigo
                                    AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                                    AND DescontoItem.Serie = TRIM(Passagem.Serie)
                                    AND DescontoItem.Bilhete = Passagem.Bilhete), 0)), 0) AS Receita
              FROM RoDaz.MVDQA50 AS Passagem
             WHERE Passagem.Saida BETWEEN :DataInicial AND :DataFinal AND Passagem.SitBilh = 'N'
               AND Passagem.TipoBilh NOT IN ('04', '08', '13', '24', '25', '27') AND Passagem.Viagem IS NOT NULL
             GROUP BY Passagem.CodLin, Passagem.Sentido, Passagem.Saida, Passagem.HorInic, Passagem.%1)");
    // K holds one row per trip and stop, with MIN taking one kilometre position when the stop
    // occurs on several routes of the line. Only trips whose latest ViagemSituacao row says
    // 'Normal' get in. The tickets are already counted per departure and stop before they are
    // joined, once by CodEmb and once by Desemb, so boardings and alightings do not multiply each
    // other. The outer grouping adds up the trips of a key. The final order is what the walk
    // relies on: keys together, stops by kilometre.
    const QString sql = QStringLiteral(R"(SELECT K.Linha_Codigo, K.Horario_Sentido, K.Viagem_HoraSaida, K.Secc_Codigo,
       K.Secc_Nome, K.Secc_Tipo, MIN(K.Secc_KmPercurso) AS Secc_KmPercurso, MIN(K.Horario_Id) AS Horario_Id,
       MIN(K.Viagem_Tipo) AS Viagem_Tipo, COUNT(DISTINCT K.Viagem_Id) AS Viagem_Qtd,
       MIN(K.Linha_Descricao) AS Linha_Descricao,
       SUM(IFNULL(E.Qtd, 0)) AS QtdEmbarque, SUM(IFNULL(D.Qtd, 0)) AS QtdDesembarque,
       SUM(IFNULL(E.Receita, 0)) AS ReceitaEmbarque, SUM(IFNULL(D.Receita, 0)) AS ReceitaDesembarque,
       IFNULL(Func_LinhaKmPercurso(K.Linha_Codigo, :Origem, K.Horario_Sentido), 0) AS KmPercurso_Inicial,
       IFNULL(Func_LinhaKmPercurso(K.Linha_Codigo, :Destino, K.Horario_Sentido), 0) AS KmPercurso_Final
  FROM (SELECT Viagem.Id AS Viagem_Id, Linha.Codigo AS Linha_Codigo, Horario.Id AS Horario_Id,
               Horario.Sentido AS Horario_Sentido, Viagem.Tipo AS Viagem_Tipo, Viagem.DataSaida,
               Viagem.HoraSaida AS Viagem_HoraSaida, Seccionamento.Codigo AS Secc_Codigo,
               Seccionamento.Nome AS Secc_Nome, Seccionamento.Tipo AS Secc_Tipo,
               MIN(LinhaKmTempo.KmPercurso) AS Secc_KmPercurso,
               CONCAT(Linha.Codigo, ' - ', Origem.Nome, ' x ', Destino.Nome) AS Linha_Descricao
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
          JOIN ComplementoRota ON ComplementoRota.Rota_Id = ItinerarioLinhaRota.Rota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
               AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id
         WHERE Viagem.DataSaida BETWEEN :DataInicial AND :DataFinal
           AND (SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                 ORDER BY ViagemSituacao.Id DESC LIMIT 1) = 'Normal')")
                        + viagens + QStringLiteral(R"(
         GROUP BY Viagem.Id, Seccionamento.Codigo, Seccionamento.Nome, Seccionamento.Tipo) AS K
  LEFT JOIN ()") + passagens.arg(QStringLiteral("CodEmb"))
                        + QStringLiteral(R"() AS E ON E.CodLin = K.Linha_Codigo
       AND E.Sentido = IF(K.Horario_Sentido = 'Ida', '1', '2') AND E.Saida = K.DataSaida
       AND E.HorInic = K.Viagem_HoraSaida AND E.Codigo = K.Secc_Codigo
  LEFT JOIN ()") + passagens.arg(QStringLiteral("Desemb"))
                        + QStringLiteral(R"() AS D ON D.CodLin = K.Linha_Codigo
       AND D.Sentido = IF(K.Horario_Sentido = 'Ida', '1', '2') AND D.Saida = K.DataSaida
       AND D.HorInic = K.Viagem_HoraSaida AND D.Codigo = K.Secc_Codigo
 GROUP BY K.Linha_Codigo, K.Horario_Sentido, K.Viagem_HoraSaida, K.Secc_Codigo, K.Secc_Nome, K.Secc_Tipo
 ORDER BY K.Linha_Codigo, K.Horario_Sentido, K.Viagem_HoraSaida, Secc_KmPercurso, K.Secc_Codigo)");
    // The seats of every trip of a key in the period, whatever its situation.
    QHash<QString, int> poltronas;
    {
        // Takes the period alone, so it may also return keys the other filters exclude; those are
        // simply not looked up. A trip's own seat map goes before its schedule's. Each trip adds
        // its seats: three trips with 46 seats give 138.
        auto q = KyOpenQuery(Conexao,
                             QStringLiteral(R"(SELECT Linha.Codigo, Horario.Sentido, Viagem.HoraSaida, COUNT(*) AS Qtd
  FROM Viagem
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN VizoPoltronaItem ON VizoPoltronaItem.VizoPoltrona_Id = IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id)
 WHERE Viagem.DataSaida BETWEEN :DataInicial AND :DataFinal
 GROUP BY Linha.Codigo, Horario.Sentido, Viagem.HoraSaida)"),
                             {{"DataInicial", P.DataInicial.toQDate().toString(Qt::ISODate)},
                              {"DataFinal", P.DataFinal.toQDate().toString(Qt::ISODate)}});
        for (q->First(); !q->Eof(); q->Next())
            poltronas.insert(Chave(q->FieldByName("Codigo").AsString(), q->FieldByName("Sentido").AsString(),
                                   q->FieldByName("HoraSaida").AsDateTime()),
                             q->FieldByName("Qtd").AsInteger());
    }
    std::vector<TParadaIAP> paradas;
    {
        auto q = KyOpenQuery(Conexao, sql, binds);
        for (q->First(); !q->Eof(); q->Next()) {
            TParadaIAP s;
            s.Linha = q->FieldByName("Linha_Codigo").AsString();
            s.Descricao = q->FieldByName("Linha_Descricao").AsString();
            s.Sentido = q->FieldByName("Horario_Sentido").AsString();
            // Only the time of day is kept, because the walk compares Hora to tell one key from
            // the next.
            s.Hora = q->FieldByName("Viagem_HoraSaida").AsDateTime().timePart();
            s.Tipo = q->FieldByName("Viagem_Tipo").AsString();
            s.Codigo = q->FieldByName("Secc_Codigo").AsString();
            s.Nome = q->FieldByName("Secc_Nome").AsString();
            s.SeccTipo = q->FieldByName("Secc_Tipo").AsString();
            s.Horario_Id = q->FieldByName("Horario_Id").AsInteger();
            s.Viagens = q->FieldByName("Viagem_Qtd").AsInteger();
            s.Embarque = q->FieldByName("QtdEmbarque").AsInteger();
            s.Desembarque = q->FieldByName("QtdDesembarque").AsInteger();
            s.Km = q->FieldByName("Secc_KmPercurso").AsFloat();
            s.KmInicial = P.SeccInicial_Codigo.isEmpty() ? 0 : q->FieldByName("KmPercurso_Inicial").AsFloat();
            s.KmFinal = P.SeccFinal_Codigo.isEmpty() ? 0 : q->FieldByName("KmPercurso_Final").AsFloat();
            s.ReceitaEmbarque = q->FieldByName("ReceitaEmbarque").AsFloat();
            s.ReceitaDesembarque = q->FieldByName("ReceitaDesembarque").AsFloat();
            // Needs Linha, Sentido and Hora set above. A key without a seat map gets 0, which
            // later leaves the occupancy empty.
            s.Poltronas = poltronas.value(Chave(s.Linha, s.Sentido, s.Hora));
            paradas.push_back(std::move(s));
        }
    }

    // The walk, key by key: a key's last stop forms no stretch.
    const bool filtro = !P.SeccInicial_Codigo.isEmpty() && !P.SeccFinal_Codigo.isEmpty();
    const auto mesmaChave = [](const TParadaIAP& a, const TParadaIAP& b) {
        return a.Linha == b.Linha && a.Sentido == b.Sentido && a.Hora == b.Hora;
    };
    std::vector<std::vector<Variant>> trechos;
    std::size_t i = 0;
    while (i < paradas.size()) {
        std::size_t fim = i;
        // Finds the last stop of the key. This works only because the query returns the stops of a
        // key next to each other.
        while (fim + 1 < paradas.size() && mesmaChave(paradas[fim + 1], paradas[i]))
            ++fim;
        // The count starts with the boardings at the first stop. If the stops have boardings 10,
        // 5, 0 and alightings 0, 3, 12, the first stretch carries 10 and the second 10 + 5 - 3 =
        // 12.
        int abordo = paradas[i].Embarque;
        double receita = paradas[i].ReceitaEmbarque;
        for (std::size_t k = i; k < fim;) {
            const TParadaIAP& de = paradas[k];
            std::size_t j = k + 1;
            // Stops where nobody boards or alights are passed over, so the stretch runs on to the
            // next one with movement. The bound j < fim lets the key's last stop end a stretch
            // even without movement.
            while (j < fim && paradas[j].Embarque == 0 && paradas[j].Desembarque == 0)
                ++j;
            const TParadaIAP& ate = paradas[j];
            // Tests the start of the stretch only: from the first filter stop inclusive to the
            // second exclusive. With positions 100 and 250, stretches starting at 100 and 180 pass
            // and one starting at 250 does not.
            const bool mostrar = de.Km >= de.KmInicial && de.Km <= de.KmFinal && de.KmFinal > de.Km;
            std::vector<Variant> r(iComuns + 1);
            r[iLinha] = de.Linha.left(5);
            r[iLinhaDescricao] = de.Descricao.left(30);
            r[iHorario] = de.Horario_Id;
            r[iSentido] = de.Sentido.left(5);
            r[iHora] = de.Hora;
            r[iTipo] = de.Tipo.left(12);
            r[iQtdViagem] = de.Viagens;
            r[iEmbCodigo] = de.Codigo.left(4);
            r[iEmbNome] = de.Nome.left(30);
            r[iEmbTipo] = de.SeccTipo.left(30);
            r[iEmbKm] = Currency::fromDouble(de.Km);
            r[iEmbDescricao] = (de.Codigo + QStringLiteral(" - ") + de.Nome).left(40);
            r[iDesCodigo] = ate.Codigo.left(4);
            r[iDesNome] = ate.Nome.left(30);
            r[iDesTipo] = ate.SeccTipo.left(30);
            r[iDesKm] = Currency::fromDouble(ate.Km);
            r[iDesDescricao] = (ate.Codigo + QStringLiteral(" - ") + ate.Nome).left(40);
            // A stop at 0.5 km or less rounds (half to even) to 0: no length.
            r[iKm] = Currency::fromDouble(std::nearbyint(ate.Km) > 0 ? ate.Km - de.Km : 0);
            // The revenue of the tickets on board, not of those sold at this stop. A ticket's
            // amount enters where it boards and leaves where it alights, so it appears on each
            // stretch it rides.
            r[iReceita] = Currency::fromDouble(receita);
            r[iQtdPassagem] = abordo;
            r[iQtdPoltrona] = de.Poltronas;
            // Without seats the field stays unset, which keeps "no seats" apart from an occupancy
            // of 0.
            if (de.Poltronas > 0)
                r[iAproveitamento] = Currency::fromDouble(double(abordo) / de.Poltronas * 100);
            r[iComuns] = mostrar ? 1 : 0;
            trechos.push_back(std::move(r));
            // Applied after the row is stored, since the movement at the end stop changes the load
            // of the next stretch, not of this one.
            receita += ate.ReceitaEmbarque - ate.ReceitaDesembarque;
            abordo += ate.Embarque - ate.Desembarque;
            k = j;
        }
        i = fim + 1;
    }
    // Removal waits until the walk is over, because the load inside the filter depends on
    // passengers who boarded before it. Stretches without passengers go too, so their kilometres
    // and seats do not enter the sums per key.
    std::erase_if(trechos, [filtro](const std::vector<Variant>& r) {
        return (filtro && r[iComuns].toInt() == 0) || r[iQtdPassagem].toInt() == 0;
    });
    // Both lists are emptied before the exception, so no earlier result stays on show.
    if (trechos.empty()) {
        PrepararResumoIAP(Horario, Viagem);
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    }

    // One row per key, summing its stretches.
    std::vector<std::vector<Variant>> horarios;
    std::vector<TLinhaRankingIAP> ranking;
    for (std::size_t a = 0; a < trechos.size();) {
        std::size_t b = a;
        double km = 0, receita = 0;
        long long passagens = 0, lugares = 0;
        // The removal above kept the order, so the stretches of a key are still adjacent and a
        // change in any of the three values closes the group.
        for (; b < trechos.size() && trechos[b][iLinha] == trechos[a][iLinha]
               && trechos[b][iSentido] == trechos[a][iSentido] && trechos[b][iHora] == trechos[a][iHora];
             ++b) {
            km += trechos[b][iKm].toDouble();
            receita += trechos[b][iReceita].toDouble();
            passagens += trechos[b][iQtdPassagem].toInt();
            lugares += trechos[b][iQtdPoltrona].toInt();
        }
        // One slot for Quebra, the shared fields and the four ranking fields.
        std::vector<Variant> h(iComuns + 5);
        h[0] = 1;
        // Taken from the first stretch, since these values are the same on all stretches of the
        // key. Viagem_Qtd in particular must not be summed, or each trip would count once per
        // stretch.
        for (int c : {iLinha, iLinhaDescricao, iHorario, iSentido, iHora, iTipo, iQtdViagem})
            h[std::size_t(c) + 1] = trechos[a][std::size_t(c)];
        h[iKm + 1] = Currency::fromDouble(km);
        h[iReceita + 1] = Currency::fromDouble(receita);
        h[iQtdPassagem + 1] = int(passagens);
        h[iQtdPoltrona + 1] = int(lugares);
        TLinhaRankingIAP r;
        // Passengers are summed over the stretches, so one who rides two of them counts twice.
        // Seats are summed the same way, which keeps the ratio sound: 30 and 20 passengers on
        // stretches of 50 seats give 50 / 100, or 50 %.
        r.QtdPassagem = int(passagens);
        if (lugares > 0) {
            r.Aproveitamento = double(passagens) / double(lugares) * 100;
            h[iAproveitamento + 1] = Currency::fromDouble(*r.Aproveitamento);
        }
        horarios.push_back(std::move(h));
        ranking.push_back(r);
        a = b;
    }
    // Threshold, order and curve on the ranking, carried to the rows by their position.
    struct TPar {
        TLinhaRankingIAP r;
        // Position of the row in horarios, which is filled in step with ranking. It leads back to
        // the full row after the sort.
        std::size_t i;
    };
    std::vector<TPar> pares;
    // The threshold comes before the curve, so shares and classes refer to the rows kept and not
    // to all schedules.
    for (std::size_t k = 0; k < ranking.size(); ++k)
        if (PassaBalizador(ranking[k], P.Balizador, P.Acima))
            pares.push_back({ranking[k], k});
    std::stable_sort(pares.begin(), pares.end(),
                     [&](const TPar& a, const TPar& b) { return AntesNoRanking(a.r, b.r, P.Ordenacao); });
    std::vector<TLinhaRankingIAP> ordenados;
    for (const TPar& x : pares)
        ordenados.push_back(x.r);
    CalcularCurvaABC(ordenados, P.Ranking);
    std::vector<std::vector<Variant>> linhas;
    long long somaViagens = 0, somaPassagens = 0, somaLugares = 0;
    double somaKm = 0;
    for (std::size_t k = 0; k < pares.size(); ++k) {
        // ordenados was filled from pares in the same order, so position k means the same schedule
        // in both.
        std::vector<Variant> h = horarios[pares[k].i];
        h[iComuns + 1] = Currency::fromDouble(ordenados[k].PercParticipacao);
        h[iComuns + 2] = Currency::fromDouble(ordenados[k].PercAcumulado);
        h[iComuns + 3] = ordenados[k].QtdAcumulado;
        // Without the ranking CurvaABC is an empty text and the field is stored as null.
        h[iComuns + 4] = ordenados[k].CurvaABC.isEmpty() ? Variant() : Variant(ordenados[k].CurvaABC);
        somaViagens += h[iQtdViagem + 1].toInt();
        somaPassagens += h[iQtdPassagem + 1].toInt();
        somaLugares += h[iQtdPoltrona + 1].toInt();
        somaKm += h[iKm + 1].toDouble();
        linhas.push_back(std::move(h));
    }
    // Added after ranking and curve, so it takes no part in either and stays last. When the
    // threshold keeps no schedule, it is the only row.
    std::vector<Variant> total(iComuns + 5);
    total[0] = 0;
    total[iLinhaDescricao + 1] = QStringLiteral("TOTAL");
    total[iQtdViagem + 1] = int(somaViagens);
    total[iQtdPassagem + 1] = int(somaPassagens);
    total[iQtdPoltrona + 1] = int(somaLugares);
    total[iKm + 1] = Currency::fromDouble(somaKm);
    // Computed from the sums, not as an average of the rows: 50 of 100 and 30 of 300 give 80 / 400
    // = 20 %, where averaging 50 % and 10 % would give 30 %.
    total[iAproveitamento + 1] =
        Currency::fromDouble(somaLugares > 0 ? double(somaPassagens) / double(somaLugares) * 100 : 0);
    total[iComuns + 1] = Currency::fromDouble(100);
    linhas.push_back(std::move(total));

    // The rows are moved away here, so everything read from trechos has to be done by now. The
    // list also keeps the stretches of schedules the threshold dropped; no schedule row leads to
    // them.
    Viagem.Criar(CamposViagemIAP(), std::move(trechos));
    Formatar(Viagem, false);
    // Has to follow Criar and Formatar, which define the fields and their standard visibility.
    Viagem.FieldByName("TotalPassagem").setVisible(P.IncluirReceita);
    Horario.Criar(CamposHorarioIAP(), std::move(linhas));
    Formatar(Horario, true);
    Horario.FieldByName("CurvaABC").setVisible(P.Ranking);
    // The range is taken from the current schedule row, so the cursor is placed on the first one
    // before filtering.
    Horario.First();
    FiltrarTrechosIAP(Horario, Viagem);
}

// Reads the schedule row that is current at the moment of the call, so it has to be called again
// after each move in Horario.
void FiltrarTrechosIAP(TKyClientDataSet& Horario, TKyClientDataSet& Viagem)
{
    if (!Horario.Active() || !Viagem.Active())
        return;
    // The total row and an empty list have no schedule key. Blank key values replace the range, so
    // the stretches of the previously selected schedule do not stay visible.
    if (Horario.IsEmpty() || Horario.FieldByName("Quebra").AsInteger() == 0) {
        Viagem.SetRange({Variant(QString()), Variant(), Variant()});
        return;
    }
    Viagem.SetRange({Horario.FieldByName("Linha_Codigo").Value(), Horario.FieldByName("Horario_Sentido").Value(),
                     Horario.FieldByName("Viagem_HoraSaida").Value()});
}
