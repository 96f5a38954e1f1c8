/*
 * Turns the CarroTransito records of a period into two in-memory results, one setting planned
 * against recorded times, stops, running times and passengers, the other listing registered
 * occurrences. Both follow the same path: a Sql function returns the statement and collects its
 * binds, a Preparar function lays out the fields, and a Carregar function does the preparing,
 * opens the query, converts row by row and appends the rows in one go. The two statements share
 * the SQL fragments for the drivers and for the next checkpoint, which read the Viagem and
 * ViagemItem of the statement around them. The first loader also calculates per row, so its fields
 * and values must stay in the same order; the second copies by field name. The period checks and
 * the duration text stand apart and need no connection.
 */
#include "Pontualidade.h"

#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QDateTime>

#include <cstdlib>

// The distance is taken without its sign, so the order of the dates does not matter. The 1st to
// the 6th is 5 days and not long; the 1st to the 7th is 6 and long. An invalid date gives a
// distance of 0, hence false.
bool PeriodoLongoPontualidade(const QDate& De, const QDate& Ate)
{
    return std::abs(De.daysTo(Ate)) > 5;
}

// Gives minutes as a sign and hh:mm: 75 becomes " 01:15" and -3 becomes "-00:03". The blank in
// place of a plus keeps both signs equally wide. Two digits are a minimum, so 6000 minutes give "
// 100:00".
QString TextoDuracaoPontualidade(int Minutos)
{
    // The sign is split off first, because dividing -75 directly would put a minus into both the
    // hours and the minutes.
    const int a = std::abs(Minutos);
    return QStringLiteral("%1%2:%3")
        .arg(Minutos < 0 ? QStringLiteral("-") : QStringLiteral(" "))
        .arg(a / 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'));
}

namespace {

// The drivers of the trip over the item's running time T: arriving (origin before T, destination
// at or after it) or leaving (origin at or before T, destination after it).
QString motoristas(bool Chegada)
{
    // A correlated subquery: the surrounding statement must have Viagem and ViagemItem in scope
    // under exactly these names. Take a driver assigned from minute 0 to minute 120: at 0 he is
    // only leaving, at 60 both arriving and leaving, at 120 only arriving. So at a change of
    // drivers each one appears on his own side. Assignments with a ViagemMotoristaCancel row are
    // left out, and the joined names are cut at 250 characters.
    return QStringLiteral(R"((SELECT LEFT(GROUP_CONCAT(CONCAT(IFNULL(MF.Codigo, ''), ' - ', IFNULL(MP.NomeUsual, ''))
                                     ORDER BY MO.TempoTotal, MD.TempoTotal SEPARATOR ', '), 250)
          FROM ViagemMotorista AS VM
          JOIN ViagemItem AS MO ON MO.Id = VM.ViagemItem_Id_Origem
          JOIN ViagemItem AS MD ON MD.Id = VM.ViagemItem_Id_Destino
          LEFT JOIN PessoaFuncionario AS MF ON MF.Pessoa_Id = VM.Pessoa_Id_Motorista
          LEFT JOIN Pessoa AS MP ON MP.Id = VM.Pessoa_Id_Motorista
         WHERE MO.Viagem_Id = Viagem.Id
           AND NOT EXISTS(SELECT 1 FROM ViagemMotoristaCancel WHERE ViagemMotoristaCancel.ViagemMotorista_Id = VM.Id)
           AND %1))")
        .arg(Chegada
                 ? QStringLiteral("MO.TempoTotal < ViagemItem.TempoTotal AND MD.TempoTotal >= ViagemItem.TempoTotal")
                 : QStringLiteral("MO.TempoTotal <= ViagemItem.TempoTotal AND MD.TempoTotal > ViagemItem.TempoTotal"));
}

// Each record's passengers from the tickets of its trip: the period's trips with records, their
// valid tickets (by line, direction, date and time) read once and grouped by boarding and
// alighting stop, the stops' running times in the trip from one grouped read of its active items
// (as Func_ViagemItem_TempoTotal gives them), set against each record's stop.
QString passageirosAgrupados()
{
    // Refers to the alias TV, so it only fits inside a query that names Viagem that way. Both the
    // stop times and the ticket groups use it, which keeps trips without a record out of the
    // ticket read.
    static const QString viagensComRegistro =
        QStringLiteral("EXISTS(SELECT 1 FROM ViagemItem AS XI JOIN CarroTransito AS XC ON XC.ViagemItem_Id = XI.Id"
                       " WHERE XI.Viagem_Id = TV.Id)");
    // Grouping leaves one row per trip and stop code, with the earliest time when the code occurs
    // more than once. Without it the two joins on this table would repeat ticket groups and
    // inflate the sums.
    const QString tempos = QStringLiteral(R"((SELECT VI.Viagem_Id, S.Codigo, MIN(VI.TempoTotal) AS TempoTotal
                  FROM Viagem AS TV
                  JOIN ViagemItem AS VI ON VI.Viagem_Id = TV.Id AND VI.Ativa = 1
                  JOIN ComplementoRota AS C ON C.Id = VI.ComplementoRota_Id
                  JOIN Seccionamento AS S ON S.Id = C.Seccionamento_Id
                 WHERE TV.DataSaida BETWEEN :DataInicial AND :DataFinal AND %1
                 GROUP BY VI.Viagem_Id, S.Codigo))")
                               .arg(viagensComRegistro);
    // For a record at minute 120, 3 tickets from a stop at minute 0 to one at minute 300 add 3 to
    // the arrivals and nothing else. Had they ended at this stop, they would count as arriving and
    // as alighting, since the destination test includes equality. A ticket stop missing from the
    // trip's active items has a null time, which makes the comparison fail and adds 0 to the
    // arrivals. Records of trips without tickets get no row here; the outer statement turns that
    // into zeros.
    return QStringLiteral(R"((SELECT K.Id AS CarroTransito_Id,
               SUM(IF(E.TempoTotal < K.TempoTotal AND D.TempoTotal >= K.TempoTotal, G.N, 0)) AS BilhetesChegada,
               SUM(IF(G.Desemb = K.Codigo, G.N, 0)) AS BilhetesDesembarque,
               SUM(IF(G.CodEmb = K.Codigo, G.N, 0)) AS BilhetesEmbarque
          FROM (SELECT KC.Id, KI.Viagem_Id, KI.TempoTotal, KS.Codigo
                  FROM CarroTransito AS KC
                  JOIN ViagemItem AS KI ON KI.Id = KC.ViagemItem_Id
                  JOIN ComplementoRota AS KR ON KR.Id = KI.ComplementoRota_Id
                  JOIN Seccionamento AS KS ON KS.Id = KR.Seccionamento_Id
                  JOIN Viagem AS KV ON KV.Id = KI.Viagem_Id
                 WHERE KV.DataSaida BETWEEN :DataInicial AND :DataFinal) AS K
          JOIN (SELECT TV.Id AS Viagem_Id, P.CodEmb, P.Desemb, COUNT(*) AS N
                  FROM Viagem AS TV
                  JOIN Horario AS TH ON TH.Id = TV.Horario_Id
                  JOIN Linha AS TL ON TL.Id = TH.Linha_Id
                  JOIN RoDaz.MVDQA50 AS P ON P.CodLin = TL.Codigo AND P.Sentido = IF(TH.Sentido = 'Ida', '1', '2')
                   AND P.Saida = TV.DataSaida AND P.HorInic = TV.HoraSaida
                 WHERE TV.DataSaida BETWEEN :DataInicial AND :DataFinal AND %1
                   AND P.SitBilh = 'N' AND P.TipoBilh <> '04' AND P.Viagem IS NOT NULL AND P.HorPart IS NOT NULL
                   AND P.Poltrona IS NOT NULL
                 GROUP BY TV.Id, P.CodEmb, P.Desemb) AS G ON G.Viagem_Id = K.Viagem_Id
          LEFT JOIN %2 AS E ON E.Viagem_Id = G.Viagem_Id AND E.Codigo = G.CodEmb
          LEFT JOIN %2 AS D ON D.Viagem_Id = G.Viagem_Id AND D.Codigo = G.Desemb
         GROUP BY K.Id))")
        .arg(viagensComRegistro, tempos);
}

// Combined arrival and departure texts: once when equal, else the non-empty ones, arrival first.
QString juntar(const QString& Chegada, const QString& Saida)
{
    // Two empty texts are equal and give an empty one, so the separator only appears between two
    // different, non-empty texts.
    if (Chegada == Saida || Saida.isEmpty())
        return Chegada;
    if (Chegada.isEmpty())
        return Saida;
    return Chegada + QStringLiteral(", ") + Saida;
}

// The section of the trip item's next checkpoint: the first later active item whose section asks
// for the vehicle-in-transit entry; null when there is none.
QString proximoPonto()
{
    // The comparison is strict, so neither the item itself nor another at the same minute
    // qualifies; among later items with equal times the lowest Id wins. Like the drivers'
    // fragment, it reads Viagem and ViagemItem from the statement it is placed in.
    return QStringLiteral(R"((SELECT NR.Seccionamento_Id FROM ViagemItem AS N
                             JOIN ComplementoRota AS NR ON NR.Id = N.ComplementoRota_Id
                             JOIN Seccionamento AS NS ON NS.Id = NR.Seccionamento_Id
                            WHERE N.Viagem_Id = Viagem.Id AND N.TempoTotal > ViagemItem.TempoTotal AND N.Ativa = 1
                              AND NS.DigitacaoCarroRequerida = 1
                            ORDER BY N.TempoTotal, N.Id LIMIT 1))");
}

// Whole minutes between two moments, whichever comes first: 119 seconds count as 1. An invalid
// moment gives 0, so callers that must tell "unknown" from "no time" test validity themselves.
int minutosEntre(const QDateTime& A, const QDateTime& B)
{
    return int(std::abs(A.secsTo(B)) / 60);
}

} // namespace

// Appends to Binds without clearing it, and the statement is only usable together with those
// binds. The inner query X works out each record and the Id of its next item; the outer joins then
// fetch that item's time, kilometres and arrival. Where no later checkpoint exists, the record's
// own section is looked up instead, and failing that its own item is used, so Proximo may be the
// record's own item. The optimizer switch at the head must stay, as it keeps X from being merged
// into those joins.
QString SqlPontualidade(const TParametrosPontualidade& P, SqlBinds& Binds)
{
    Binds.push_back({"DataInicial", P.DataInicial.datePart(), ftDate});
    Binds.push_back({"DataFinal", P.DataFinal.datePart(), ftDate});
    const QString linha = P.Linha_Codigo.trimmed();
    // A blank line code is bound as null, which the statement's ":Linha_Codigo IS NULL OR" test
    // lets through for every line. The type is given explicitly because a null value carries none.
    Binds.push_back({"Linha_Codigo", linha.isEmpty() ? Variant::null() : Variant(linha), ftString});
    QString empresas;
    // A single company code takes precedence over the list. With neither given, the condition
    // stays empty and the companies are not restricted.
    if (!P.Empresa_Codigo.trimmed().isEmpty()) {
        Binds.push_back({"Empresa_Codigo", P.Empresa_Codigo.trimmed()});
        empresas = QStringLiteral("\n   AND PessoaEmpresa.Codigo = :Empresa_Codigo");
    } else if (!P.Empresas.isEmpty()) {
        // The codes go in as binds, not as text in the statement; KyBindList receives Binds for
        // that purpose.
        QList<Variant> codigos;
        for (const QString& c : P.Empresas)
            codigos << Variant(c);
        empresas = QStringLiteral("\n   AND PessoaEmpresa.Codigo IN (%1)").arg(KyBindList("Empresa", codigos, Binds));
    }
    // The records are worked out once, apart: merged into the outer joins, the next checkpoint's
    // item (a stored function's result) would be looked for by testing every trip item against it.
    return QStringLiteral(R"(SET STATEMENT optimizer_switch = 'derived_merge=off' FOR
SELECT X.*,
       IFNULL(B.BilhetesChegada, 0) AS BilhetesChegada, IFNULL(B.BilhetesDesembarque, 0) AS BilhetesDesembarque,
       IFNULL(B.BilhetesEmbarque, 0) AS BilhetesEmbarque,
       Proximo.TempoTotal AS Proximo_TempoTotal,
       ProximoKm.KmPercurso AS Proximo_Km,
       IF(Proximo.Id IS NULL, NULL, qbx.Func_ViagemPrevChegada(X.Viagem_id, ProximoRota.Seccionamento_Id, Proximo.TempoTotal))
           AS Proximo_PrevChegada,
       (SELECT TIMESTAMP(PC.DataChegada, PC.HoraChegada) FROM CarroTransito AS PC WHERE PC.ViagemItem_Id = Proximo.Id
         ORDER BY PC.Id LIMIT 1) AS Proximo_Chegada
  FROM (SELECT Viagem.Id AS Viagem_id, PessoaEmpresa.Codigo AS Empresa_Codigo, Linha.Codigo AS Linha_Codigo,
               qbx.Func_LinhaDescricao(Linha.Codigo) AS Linha_descricao,
               (SELECT GrupoLinha.Descricao FROM GrupoLinhaItem JOIN GrupoLinha ON GrupoLinha.Id = GrupoLinhaItem.GrupoLinha_Id
                 WHERE GrupoLinhaItem.Linha_Id = Linha.Id ORDER BY GrupoLinhaItem.Id LIMIT 1) AS GrupoLinha_Descricao,
               qbx.Func_ViagemVizoPoltrona_Categoria(Viagem.VizoPoltrona_Id) AS Categoria,
               Linha.Tipo AS Servico, Viagem.HoraSaida, Viagem.DataSaida, Horario.Sentido, Viagem.Tipo AS Viagem_tipo,
               CONCAT(Secc.Codigo, ' - ', Secc.Nome) AS Seccionamento,
               qbx.Func_ViagemPrevChegada(Viagem.Id, Secc.Id, ViagemItem.TempoTotal) AS PrevChegada,
               qbx.Func_ViagemPrevSaida(Viagem.Id, Secc.Id, ViagemItem.TempoTotal, ViagemItem.TempoParada) AS PrevSaida,
               TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada) AS Chegada,
               TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida) AS Saida,
               DATE(TIMESTAMPADD(MINUTE, IFNULL(ViagemItem.TempoTotal, 0), TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida)))
                   AS DataInSecc,
               LinhaKmTempo.KmPercurso AS Km, ItinerarioLinhaRota.Id AS Itinerario_Id,
               ViagemItem.TempoTotal, ViagemItem.TempoParada,
               ViagemItem.TempoTotal >= (SELECT MAX(U.TempoTotal) FROM ViagemItem AS U WHERE U.Viagem_Id = Viagem.Id) AS Ultimo,
               IFNULL(qbx.Func_ViagemItem(Viagem.Id, IFNULL(%5, Secc.Id)), ViagemItem.Id) AS Proximo_Id,
               %1 AS MotoristaChegadaTexto, %2 AS MotoristaSaidaTexto,
               qbx.Func_ViagemVeiculo_Descricao(1, Viagem.Id, ViagemItem.TempoTotal) AS VeiculoChegadaTexto,
               qbx.Func_ViagemVeiculo_Descricao(0, Viagem.Id, ViagemItem.TempoTotal) AS VeiculoSaidaTexto,
               CarroTransitoMotivo.Descricao AS CarroTransitoMotivo_Descricao, CarroTransito.MotivoAtraso,
               CarroTransito.Obs, CONCAT(IFNULL(Agente.Codigo, ''), ' - ', IFNULL(AgentePessoa.NomeUsual, '')) AS Agente,
               Viagem.Intermediaria, CarroTransito.PassChegada, CarroTransito.PassEmbarque, CarroTransito.PassSaida,
               CarroTransito.Id AS CarroTransito_Id
          FROM CarroTransito
          JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
          JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = Horario.Sentido
          JOIN Seccionamento AS Secc ON Secc.Id = ComplementoRota.Seccionamento_Id
          JOIN PessoaFuncionario AS Agente ON Agente.Pessoa_Id = CarroTransito.Pessoa_Id_Agente
          JOIN Pessoa AS AgentePessoa ON AgentePessoa.Id = Agente.Pessoa_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          JOIN Seccionamento AS Referencia ON Referencia.Id = Horario.Seccionamento_Id_Referencia
          LEFT JOIN CarroTransitoMotivo ON CarroTransitoMotivo.Id = CarroTransito.CarroTransitoMotivo_Id
         WHERE Viagem.DataSaida BETWEEN :DataInicial AND :DataFinal
           AND (:Linha_Codigo IS NULL OR Linha.Codigo = :Linha_Codigo)%3) AS X
  LEFT JOIN %4 AS B ON B.CarroTransito_Id = X.CarroTransito_Id
  LEFT JOIN ViagemItem AS Proximo ON Proximo.Id = X.Proximo_Id
  LEFT JOIN ComplementoRota AS ProximoRota ON ProximoRota.Id = Proximo.ComplementoRota_Id
  LEFT JOIN LinhaKmTempo AS ProximoKm ON ProximoKm.ItinerarioLinhaRota_Id = X.Itinerario_Id
   AND ProximoKm.ComplementoRota_Id = Proximo.ComplementoRota_Id AND ProximoKm.Sentido = X.Sentido
 ORDER BY X.Viagem_id, X.TempoTotal)")
        .arg(motoristas(true), motoristas(false), empresas, passageirosAgrupados(), proximoPonto());
}

void PrepararPontualidade(TKyClientDataSet& Dados)
{
    // The order of these fields is a contract with the value list in CarregarPontualidade, which
    // is filled by position. A field added, removed or moved here needs the same change there.
    Dados.Criar({{"Viagem_id", ftInteger, 0, "ID Viagem", 10},
                 {"Empresa_Codigo", ftString, 5, "Empresa", 8},
                 {"Linha_Codigo", ftString, 5, "Linha", 8},
                 {"Linha_descricao", ftString, 100, "Descrição", 50},
                 {"GrupoLinha_Descricao", ftString, 50, "Grupo de Linha", 30},
                 {"Categoria", ftString, 100, "Categoria", 8},
                 {"Servico", ftString, 10, "Serviço", 12},
                 {"HoraSaida", ftTime, 0, "Horário de Saída", 15},
                 {"DataSaida", ftDate, 0, "Data da Saída", 12},
                 {"Sentido", ftString, 5, "Sentido", 10},
                 {"Viagem_tipo", ftString, 12, "Tipo", 10},
                 {"Seccionamento", ftString, 200, "Seccionamento", 30},
                 {"PrevDataHoraChegada", ftTime, 0, "Chegada Prevista", 15},
                 {"PrevDataHoraSaida", ftTime, 0, "Saída Prevista", 15},
                 {"DataHoraChegada", ftTime, 0, "Chegada Realizada", 15},
                 {"DataHoraSaida", ftTime, 0, "Saída Realizada", 15},
                 {"DataInSecc", ftDate, 0, "Data do Seccionamento", 18},
                 {"DistanciaKm", ftFloat, 0, "Km do Percurso", 14},
                 {"MotoristaChegada", ftString, 500, "Motorista", 40},
                 {"VeiculoChegada", ftString, 200, "Veículo", 16},
                 {"CarroTransitoMotivo_Descricao", ftString, 200, "Motivo Descrição", 15},
                 {"MotivoAtraso", ftString, 500, "Atraso Descrição", 70},
                 {"Obs", ftString, 500, "Observação", 70},
                 {"Agente", ftString, 120, "Agente Responsável", 50},
                 {"QtdPassChegada", ftInteger, 0, "Chegada", 10},
                 {"QtdPassDesembarque", ftInteger, 0, "Desembarque", 14},
                 {"QtdPassEmbarque", ftInteger, 0, "Embarque", 10},
                 {"QtdPassSaida", ftInteger, 0, "Saída", 8},
                 {"Tempo_Parada_Prev", ftString, 10, "Parada Prev.", 14},
                 {"Tempo_Parada_Real", ftString, 10, "Parada Real.", 14},
                 {"Tempo_Percurso_Prev", ftString, 10, "Percurso Prev.", 14},
                 {"Tempo_Percurso_Real", ftString, 10, "Percurso Real.", 14},
                 {"Tempo_Parada_diferenca", ftString, 15, "Diferença Tempo Parada", 25},
                 {"Tempo_Percurso_Diferenca", ftString, 15, "Diferença Tempo Percurso", 25}});
    SetFieldDisplay(Dados, QStringLiteral("DistanciaKm"), {}, 14, FmtNumber2);
    // These fields hold a time of day, shown as hours and minutes; the seconds are not displayed.
    for (const char* c : {"HoraSaida", "PrevDataHoraChegada", "PrevDataHoraSaida", "DataHoraChegada", "DataHoraSaida"})
        SetFieldDisplay(Dados, QLatin1String(c), {}, 15, QStringLiteral("hh:nn"));
}

// Replaces the content of Dados with the period's rows. The optional Passo runs once for each row
// read, before the row is worked out, so a caller can show progress.
void CarregarPontualidade(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosPontualidade& P,
                          const std::function<void()>& Passo)
{
    // Comes first, so that Dados has its fields even when the query returns no rows.
    PrepararPontualidade(Dados);
    SqlBinds b;
    auto q = KyOpenQuery(Conexao, SqlPontualidade(P, b), b);
    // Reads from the row the query currently stands on, so the helpers built on it give new values
    // after each Next.
    const auto campo = [&q](const char* c) -> const Field& { return q->FieldByName(QLatin1String(c)); };
    // A null becomes an invalid QDateTime, which is what the isValid tests below rely on to
    // recognise a missing moment.
    const auto momento = [&campo](const char* c) {
        const Field& f = campo(c);
        return f.IsNull() ? QDateTime() : f.AsDateTime().toQDateTime();
    };
    // Only the time of day is kept: an arrival at 00:10 on the following day is stored as 00:10.
    // The calculations therefore use the full moments, not these values.
    const auto hora = [](const QDateTime& d) {
        return d.isValid() ? Variant(TDateTime::fromQTime(d.time())) : Variant::null();
    };
    // Keeps null apart from an empty string, which AsString alone would not let the result
    // distinguish.
    const auto texto = [&campo](const char* c) {
        const Field& f = campo(c);
        return f.IsNull() ? Variant::null() : Variant(f.AsString());
    };
    std::vector<std::vector<Variant>> linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        if (Passo)
            Passo();
        const QDateTime prevChegada = momento("PrevChegada"), prevSaida = momento("PrevSaida"),
                        chegada = momento("Chegada"), saida = momento("Saida"),
                        proximoPrev = momento("Proximo_PrevChegada"), proximoChegada = momento("Proximo_Chegada");
        // The four counts satisfy arriving - alighting + boarding = leaving. Each branch reads
        // three of them and derives the fourth, so they always balance.
        int chegando, desembarque, embarque, saindo;
        // Here the counts come from the record itself and the alighting passengers are derived: 20
        // arriving, 5 boarding and 18 leaving give 7. In the other branch the tickets supply the
        // first three and the leaving count is derived: 20 - 7 + 5 = 18. The arriving tickets
        // include those that end at this stop, which is why the alighting ones are subtracted.
        if (campo("Intermediaria").AsInteger() != 0) {
            chegando = campo("PassChegada").AsInteger();
            embarque = campo("PassEmbarque").AsInteger();
            saindo = campo("PassSaida").AsInteger();
            desembarque = chegando + embarque - saindo;
        } else {
            chegando = campo("BilhetesChegada").AsInteger();
            desembarque = campo("BilhetesDesembarque").AsInteger();
            embarque = campo("BilhetesEmbarque").AsInteger();
            saindo = chegando - desembarque + embarque;
        }
        const int paradaPrev = campo("TempoParada").AsInteger();
        // The real stop needs both moments. With one missing, the 0 below is only a filler: the
        // real stop and its difference are stored as null.
        const bool temParada = chegada.isValid() && saida.isValid();
        const int paradaReal = temParada ? minutosEntre(saida, chegada) : 0;
        // At the trip's last item there is no stretch ahead, but the next item may have fallen
        // back to the record's own, so Ultimo is tested before any time is compared.
        const int percursoPrev =
            campo("Ultimo").AsInteger() != 0 || !proximoPrev.isValid() ? 0 : minutosEntre(proximoPrev, prevSaida);
        const int percursoReal = proximoChegada.isValid() && saida.isValid() ? minutosEntre(proximoChegada, saida) : 0;
        const Field& km = campo("Km");
        const Field& kmProximo = campo("Proximo_Km");
        // The stretch is the gap between the two positions on the line's itinerary, in the trip's
        // direction: 120 and 185.5 give 65.5. The sign is dropped so that it does not matter which
        // position is greater. Without a next position the distance is 0.
        const double distancia = kmProximo.IsNull() ? 0 : std::abs(km.AsFloat() - kmProximo.AsFloat());
        // Values go in the field order of PrepararPontualidade. The two differences are real minus
        // planned: a stop of 15 minutes planned as 10 gives " 00:05", one of 7 gives "-00:03".
        linhas.push_back({campo("Viagem_id").AsInteger(),
                          texto("Empresa_Codigo"),
                          texto("Linha_Codigo"),
                          texto("Linha_descricao"),
                          texto("GrupoLinha_Descricao"),
                          texto("Categoria"),
                          texto("Servico"),
                          campo("HoraSaida").IsNull() ? Variant::null() : Variant(campo("HoraSaida").AsDateTime()),
                          campo("DataSaida").AsDateTime(),
                          texto("Sentido"),
                          texto("Viagem_tipo"),
                          texto("Seccionamento"),
                          hora(prevChegada),
                          hora(prevSaida),
                          hora(chegada),
                          hora(saida),
                          campo("DataInSecc").IsNull() ? Variant::null() : Variant(campo("DataInSecc").AsDateTime()),
                          distancia,
                          juntar(campo("MotoristaChegadaTexto").AsString(), campo("MotoristaSaidaTexto").AsString()),
                          juntar(campo("VeiculoChegadaTexto").AsString(), campo("VeiculoSaidaTexto").AsString()),
                          texto("CarroTransitoMotivo_Descricao"),
                          texto("MotivoAtraso"),
                          texto("Obs"),
                          texto("Agente"),
                          chegando,
                          desembarque,
                          embarque,
                          saindo,
                          TextoDuracaoPontualidade(paradaPrev),
                          temParada ? Variant(TextoDuracaoPontualidade(paradaReal)) : Variant::null(),
                          TextoDuracaoPontualidade(percursoPrev),
                          TextoDuracaoPontualidade(percursoReal),
                          temParada ? Variant(TextoDuracaoPontualidade(paradaReal - paradaPrev)) : Variant::null(),
                          TextoDuracaoPontualidade(percursoReal - percursoPrev)});
    }
    // The rows are handed over together once the query has been read through; linhas must not be
    // used after the move. The cursor is then put back on the first row.
    Dados.AppendRecords(std::move(linhas));
    Dados.First();
}

// Unlike PeriodoLongoPontualidade, this keeps the sign, so a reversed period is never long. 1
// January to 1 February is 31 days and still false; to 2 February it is true.
bool IntervaloLongoRelPontualidade(const QDate& De, const QDate& Ate)
{
    return De.daysTo(Ate) > 31;
}

// Selects by the registration date of the record, where SqlPontualidade goes by the trip's
// departure date. The two loaders can therefore return different records for the same period.
QString SqlRelPontualidade(const TParametrosRelPontualidade& P, SqlBinds& Binds)
{
    Binds.push_back({"pDataInicial", P.DataInicial.datePart(), ftDate});
    Binds.push_back({"pDataFinal", P.DataFinal.datePart(), ftDate});
    const QString linha = P.Linha_Codigo.trimmed();
    Binds.push_back({"pLinha", linha.isEmpty() ? Variant::null() : Variant(linha), ftString});
    // Expects the employee table under the given alias and the person table under that alias plus
    // "P": "Agente1" reads Agente1 and Agente1P. Without an employee the text is empty, not a lone
    // dash.
    const auto agente = [](const char* A) {
        return QStringLiteral("IF(%1.Pessoa_Id IS NULL, '', CONCAT(IFNULL(%1.CodigoZVD, ''), ' - ', "
                              "IFNULL(%1P.NomeUsual, '')))")
            .arg(QLatin1String(A));
    };
    // The column names must match the fields of PrepararRelPontualidade, since the loader looks
    // them up by name. Records whose three passenger counts add up to 0 are left out, nulls
    // counting as 0. A missing registration time is taken as midnight, and the planned departure
    // is the planned arrival plus the stop's minutes. The section, reason and agents are outer
    // joined, so a record without them still appears.
    return QStringLiteral(R"(SELECT Viagem.Id AS Viagem_Id, ViagemItem.Id AS ViagemItem_id,
       IFNULL(CONCAT(Secc.Codigo, ' - ', Secc.Nome), '') AS LocalOcorrencia,
       TIMESTAMP(CarroTransito.DataRegistro, IFNULL(CarroTransito.HoraRegistro, '00:00')) AS dataHoraOcorrencia,
       CarroTransito.DataRegistro,
       IFNULL((SELECT S.Nome FROM Seccionamento AS S WHERE S.Id = %1), '') AS ProxParada_Nome,
       CONCAT(Linha.Codigo, ' - ', Origem.Nome, ' x ', Destino.Nome) AS Linha,
       qbx.Func_ViagemChegadaPadrao(Viagem.Id, ViagemItem.TempoTotal) AS ChegadaPadrao,
       TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada) AS ChegadaRealizada,
       TIMESTAMPADD(MINUTE, IFNULL(ViagemItem.TempoParada, 0),
                    qbx.Func_ViagemChegadaPadrao(Viagem.Id, ViagemItem.TempoTotal)) AS SaidaPadrao,
       TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida) AS SaidaRealizada,
       CarroTransito.PassChegada, CarroTransito.PassEmbarque, CarroTransito.PassSaida,
       qbx.Func_ViagemVeiculo_Descricao(1, Viagem.Id, ViagemItem.TempoTotal) AS VeiculoChegada,
       qbx.Func_ViagemVeiculo_Descricao(0, Viagem.Id, ViagemItem.TempoTotal) AS VeiculoSaida,
       %2 AS MotoristaChegada, %3 AS MotoristaSaida,
       %4 AS Agente1_Nome, %5 AS Agente2_Nome,
       CarroTransitoMotivo.Descricao AS MotivoDescricao, CarroTransito.MotivoAtraso, CarroTransito.Obs,
       CarroTransito.CarroTransitoMotivo_Id
  FROM CarroTransito
  JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
  JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
  JOIN Seccionamento AS Referencia ON Referencia.Id = Horario.Seccionamento_Id_Referencia
  LEFT JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
  LEFT JOIN Seccionamento AS Secc ON Secc.Id = ComplementoRota.Seccionamento_Id
  LEFT JOIN CarroTransitoMotivo ON CarroTransitoMotivo.Id = CarroTransito.CarroTransitoMotivo_Id
  LEFT JOIN PessoaFuncionario AS Agente1 ON Agente1.Pessoa_Id = CarroTransito.Pessoa_Id_Agente
  LEFT JOIN Pessoa AS Agente1P ON Agente1P.Id = Agente1.Pessoa_Id
  LEFT JOIN PessoaFuncionario AS Agente2 ON Agente2.Pessoa_Id = CarroTransito.Pessoa_Id_Agente2
  LEFT JOIN Pessoa AS Agente2P ON Agente2P.Id = Agente2.Pessoa_Id
 WHERE IFNULL(CarroTransito.PassChegada, 0) + IFNULL(CarroTransito.PassEmbarque, 0)
       + IFNULL(CarroTransito.PassSaida, 0) > 0
   AND (:pLinha IS NULL OR Linha.Codigo = :pLinha)
   AND CarroTransito.DataRegistro BETWEEN :pDataInicial AND :pDataFinal
 ORDER BY Viagem.Id, ViagemItem.Id)")
        .arg(proximoPonto(), motoristas(true), motoristas(false), agente("Agente1"), agente("Agente2"));
}

void PrepararRelPontualidade(TKyClientDataSet& Dados)
{
    // Each name here must exist as a column of SqlRelPontualidade, including the hidden ones. The
    // string sizes are also the lengths at which the loader cuts the texts.
    Dados.Criar({{"Viagem_Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"ViagemItem_id", ftInteger, 0, nullptr, 0, coOculto},
                 {"LocalOcorrencia", ftString, 50, "Local ocorrência", 50},
                 {"dataHoraOcorrencia", ftDateTime, 0, "Ocorrência", 20},
                 {"DataRegistro", ftDateTime, 0, nullptr, 0, coOculto},
                 {"ProxParada_Nome", ftString, 50, "Próxima parada", 50},
                 {"Linha", ftString, 100, "Linha", 50},
                 {"ChegadaPadrao", ftDateTime, 0, "Chegada prevista", 20},
                 {"ChegadaRealizada", ftDateTime, 0, "Chegada realizada", 20},
                 {"SaidaPadrao", ftDateTime, 0, "Saída prevista", 20},
                 {"SaidaRealizada", ftDateTime, 0, "Saída realizada", 20},
                 {"PassChegada", ftInteger, 0, "Passou Chegada", 15},
                 {"PassEmbarque", ftInteger, 0, "Passou Embarque", 15},
                 {"PassSaida", ftInteger, 0, "Passou Saída", 15},
                 {"VeiculoChegada", ftString, 60, "Veículo chegada", 12},
                 {"VeiculoSaida", ftString, 60, "Veículo saída", 12},
                 {"MotoristaChegada", ftString, 50, "Motorista chegada", 50},
                 {"MotoristaSaida", ftString, 50, "Motorista saída", 50},
                 {"Agente1_Nome", ftString, 50, "Agente 1", 50},
                 {"Agente2_Nome", ftString, 50, "Agente 2", 50},
                 {"MotivoDescricao", ftString, 50, "Motivo descrição", 50},
                 {"MotivoAtraso", ftString, 50, "Motivo atraso", 50},
                 {"Obs", ftString, 50, "Observação", 50},
                 {"CarroTransitoMotivo_Id", ftInteger, 0, nullptr, 0, coOculto}});
    for (const char* c :
         {"dataHoraOcorrencia", "DataRegistro", "ChegadaPadrao", "ChegadaRealizada", "SaidaPadrao", "SaidaRealizada"})
        SetFieldDisplay(Dados, QLatin1String(c), {}, 20, QStringLiteral("dd/mm/yyyy  hh:nn:ss"));
}

// Replaces the content of Dados and returns the number of rows read, 0 when the period has none.
int CarregarRelPontualidade(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosRelPontualidade& P)
{
    PrepararRelPontualidade(Dados);
    SqlBinds b;
    auto q = KyOpenQuery(Conexao, SqlRelPontualidade(P, b), b);
    std::vector<std::vector<Variant>> linhas;
    const int n = Dados.FieldCount();
    // The query's columns are looked up by name once, in the order of the result's fields, instead
    // of for every row. The pointers belong to q, so it has to stay open while the rows are read.
    std::vector<const Field*> origem;
    for (int i = 0; i < n; ++i)
        origem.push_back(&q->FieldByName(Dados.FieldAt(i).FieldName()));
    for (q->First(); !q->Eof(); q->Next()) {
        std::vector<Variant> linha;
        linha.reserve(n);
        // The result field's type decides the conversion. Null is handled first, so that it does
        // not turn into an empty text, a zero or a date. Texts are cut to the field's size: a
        // 60-character list of drivers keeps its first 50. Whatever is neither text nor integer is
        // read as a date and time, so a field of another kind needs a branch of its own.
        for (int i = 0; i < n; ++i) {
            const Field& f = *origem[size_t(i)];
            const Field& destino = Dados.FieldAt(i);
            if (f.IsNull())
                linha.push_back(Variant::null());
            else if (destino.DataType() == ftString)
                linha.push_back(f.AsString().left(destino.Size()));
            else if (destino.DataType() == ftInteger)
                linha.push_back(f.AsInteger());
            else
                linha.push_back(f.AsDateTime());
        }
        linhas.push_back(std::move(linha));
    }
    // Counted before the move, after which linhas can no longer be relied on for its size.
    const int lidas = int(linhas.size());
    Dados.AppendRecords(std::move(linhas));
    Dados.First();
    return lidas;
}
