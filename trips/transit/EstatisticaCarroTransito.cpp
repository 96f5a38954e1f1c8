/*
 * Builds a statistic of vehicle stops: one statement reads the entries, an in-memory table holds
 * them with a total and an average row, and a spreadsheet takes the chosen columns.
 * PrepararEstatistica creates the fields and must run before CarregarEstatistica, which copies the
 * opened query into them. The field list kCampos ties the steps together, since its names are also
 * the query's column names, apart from Quebra and the four counts. Quebra marks the kind of row: 0
 * an entry, 1 the total, 2 the averages. Grid and spreadsheet take their texts from
 * TextoEstatistica and differ only in the decimal separator.
 */
#include "EstatisticaCarroTransito.h"

#include "Exception.h"
#include "FiltroCarroTransito.h"
#include "KyDBClient.h"
#include "KyDateTime.h"
#include "KyQuery.h"
#include "SqlFusoHorario.h"
#include "XlsWriter.h"

#include <QDir>

#include <algorithm>
#include <vector>

namespace estatisticaTransito {

// The four counts are stored as currency like ReceitaPorKm, so the field type cannot tell them
// apart. This test by name picks them out for formatting, loading and export.
bool Contagem(const QString& campo)
{
    return campo == QLatin1String("PassChegada") || campo == QLatin1String("PassDesembarque")
           || campo == QLatin1String("PassEmbarque") || campo == QLatin1String("PassSaida");
}

// Both fields are plain integers holding minutes; the name is what sends them through
// MinutesToText instead of being shown as bare numbers.
bool Minutos(const QString& campo)
{
    return campo == QLatin1String("PrevTempoParada") || campo == QLatin1String("TempoParada");
}

// "1.234,56" with a comma, "1234.56" with a point (which would read as a thousands separator).
QString Dinheiro(Currency v, QChar separador)
{
    QString s = v.toFixed(2, separador);
    if (separador != QLatin1Char(','))
        return s;
    // The sign is not a digit to group: for "-123,00" the first candidate position is 1, which
    // equals inicio, so no point lands between the minus and the 1.
    const qsizetype inicio = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Works leftwards from the decimal separator, so an insertion does not shift the positions
    // still to come. "1234567,50" has its comma at 7: a point goes in at 4, then at 1, giving
    // "1.234.567,50".
    for (qsizetype i = s.indexOf(separador) - 3; i > inicio; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return s;
}

// The fields of the table: name, type, size, label, width.
struct TCampoEstatistica {
    // Also the column name CarregarEstatistica looks up in the query's result, except for Quebra
    // and the counts.
    const char* Nome;
    TFieldType Tipo;
    // Given for string fields only, 0 for the others; longer texts from the query are cut to the
    // field's size on loading.
    int Tamanho;
    // Null for the two fields that are kept hidden, Quebra and Periodo.
    const char* Rotulo;
    int Largura;
};
// A field added here is looked up by the same name in the query's result, so the statement needs
// that column too, and AjustarCamposOpcionais and ColunasExportadas need it in the matching group.
// Labels repeat ("Chegada" is both a count and a moment), so columns are addressed by name, not by
// label.
const TCampoEstatistica kCampos[] = {
    {"Quebra", ftInteger, 0, nullptr, 0},
    {"Seccionamento", ftString, 30, "Descrição", 30},
    {"PassChegada", ftCurrency, 0, "Chegada", 10},
    {"PassDesembarque", ftCurrency, 0, "Desemb.", 10},
    {"PassEmbarque", ftCurrency, 0, "Emb.", 10},
    {"PassSaida", ftCurrency, 0, "Saída", 10},
    {"Empresa_Codigo", ftString, 6, "Empresa", 6},
    {"Linha_Codigo", ftString, 6, "Linha", 6},
    {"Viagem_Descricao", ftString, 40, "Itinerário", 40},
    {"Viagem_DataHoraSaida", ftDateTime, 0, "Início", 16},
    {"Viagem_VizoViagem", ftString, 10, "N° do vizo", 10},
    {"PrevDataHoraChegada", ftDateTime, 0, "Prev. Chegada", 16},
    {"PrevDataHoraSaida", ftDateTime, 0, "Prev. Saída", 16},
    {"PrevTempoParada", ftInteger, 0, "Prev. Parada", 10},
    {"DataHoraChegada", ftDateTime, 0, "Chegada", 16},
    {"DataHoraSaida", ftDateTime, 0, "Saída", 16},
    {"TempoParada", ftInteger, 0, "Parada", 6},
    {"VeiculoChegada", ftString, 20, "Veículo chegada", 20},
    {"VeiculoSaida", ftString, 20, "Veículo saída", 20},
    {"DataHoraRegistro", ftDateTime, 0, "Registro em", 16},
    {"ReceitaPorKm", ftCurrency, 0, "Receita por km", 10},
    {"Periodo", ftString, 40, nullptr, 0},
};

} // namespace estatisticaTransito

using namespace estatisticaTransito;

// Entries of trips with Intermediaria set use the typed numbers: 30 arriving, 5 boarding and 28
// leaving give 30 + 5 - 28 = 7 alighting, and a null among the three makes that result null. Other
// entries count tickets. At a stop at minute 120, a seated ticket from minute 0 to 300 counts as
// arriving, one from 0 to 120 as arriving and alighting, and one that boards at this stop as
// boarding; leaving is arriving minus alighting plus boarding.
std::unique_ptr<TKyZReadOnlyQuery> AbrirEstatisticaCarroTransito(SqlConnection& Conexao,
                                                                 const TParametrosEstatisticaCarroTransito& P)
{
    // Set-based, no routine called per row: the filtered entries (K) and their trips (V); once
    // per trip, the standard moment its stops' minutes count from (the rule of
    // Func_ViagemChegadaPadrao), its description and km (VB, KM), its vehicle assignments each
    // with the stop minutes of the next one (AV), and its tickets grouped by boarding and
    // alighting stop with those stops' positions (T, TT, TP). Each entry then takes its counts and
    // its trip's revenue from its trip's groups (A), its two vehicles by a range join on AV, and
    // its predicted moments on its stop's local clock (X and the outer select).
    // All inner joins: an entry whose line has no company code or whose schedule has no reference
    // section is not listed.
    QString sql = QStringLiteral(R"(
        WITH K AS (
        SELECT CarroTransito.Id, ViagemItem.TempoTotal, ViagemItem.TempoParada, Viagem.Id AS Viagem_Id,
               Seccionamento.Codigo AS Seccionamento_Codigo, Seccionamento.Nome AS Seccionamento_Nome,
               Seccionamento.Localidade_Id, Linha.Codigo AS Linha_Codigo, PessoaEmpresa.Codigo AS Empresa_Codigo,
               IF(Horario.Sentido = 'Ida', '1', '2') AS Passagem_Sentido,
               Horario.Seccionamento_Id_Referencia, Referencia.Localidade_Id AS Referencia_Localidade_Id,
               Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS Viagem_HoraSaida, Viagem.VizoViagem,
               IFNULL(Viagem.Intermediaria, 0) <> 0 AS Intermediaria,
               CarroTransito.PassChegada, CarroTransito.PassEmbarque, CarroTransito.PassSaida,
               TIMESTAMP(CarroTransito.DataChegada, CarroTransito.HoraChegada) AS DataHoraChegada,
               TIMESTAMP(CarroTransito.DataSaida, CarroTransito.HoraSaida) AS DataHoraSaida,
               TIMESTAMP(CarroTransito.DataRegistro, CarroTransito.HoraRegistro) AS DataHoraRegistro
          FROM CarroTransito
          JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          JOIN Seccionamento AS Referencia ON Referencia.Id = Horario.Seccionamento_Id_Referencia
         WHERE {filtro}),
        V AS (
        SELECT DISTINCT Viagem_Id, Linha_Codigo, Passagem_Sentido, Viagem_DataSaida, Viagem_HoraSaida,
               Seccionamento_Id_Referencia, Referencia_Localidade_Id
          FROM K),
        VB AS (
        SELECT V.Viagem_Id, MIN(View_Viagem.Viagem_Descricao) AS Descricao,
               TIMESTAMPADD(MINUTE,
                            - IFNULL((SELECT MIN(R.TempoTotal)
                                        FROM ViagemItem AS R
                                        JOIN ComplementoRota AS RC ON RC.Id = R.ComplementoRota_Id
                                       WHERE R.Viagem_Id = V.Viagem_Id
                                         AND RC.Seccionamento_Id = V.Seccionamento_Id_Referencia), 0)
                            - IFNULL((SELECT R.TempoParada
                                        FROM ViagemItem AS R
                                        JOIN ComplementoRota AS RC ON RC.Id = R.ComplementoRota_Id
                                       WHERE R.Viagem_Id = V.Viagem_Id
                                         AND RC.Seccionamento_Id = V.Seccionamento_Id_Referencia
                                       ORDER BY R.TempoTotal, R.Id
                                       LIMIT 1), 0)
                            - {fusoReferencia},
                            TIMESTAMP(V.Viagem_DataSaida, V.Viagem_HoraSaida)) AS Base
          FROM V
          LEFT JOIN Localidade AS LocReferencia ON LocReferencia.Id = V.Referencia_Localidade_Id
          LEFT JOIN View_Viagem ON View_Viagem.Viagem_Id = V.Viagem_Id
         GROUP BY V.Viagem_Id),
        KM AS (
        SELECT V.Viagem_Id, MAX(LinhaKmTempo.KmPercurso) - MIN(LinhaKmTempo.KmPercurso) AS KmTotal
          FROM V
          JOIN Viagem ON Viagem.Id = V.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
          JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
           AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
         WHERE :Receita = 1
         GROUP BY V.Viagem_Id),
        AV AS (
        SELECT ViagemItem.Viagem_Id, ViagemItem.TempoTotal, Veiculo.Codigo,
               CONCAT(Veiculo.Codigo, ' - ', IFNULL(Empresa.NomeUsual, '')) AS Descricao,
               LEAD(ViagemItem.TempoTotal) OVER (PARTITION BY ViagemItem.Viagem_Id
                                                 ORDER BY ViagemItem.TempoTotal, ViagemVeiculo.Id) AS Proxima
          FROM V
          JOIN ViagemItem ON ViagemItem.Viagem_Id = V.Viagem_Id AND ViagemItem.TempoTotal IS NOT NULL
          JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
          JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
          LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Veiculo.Pessoa_Id_Empresa
         WHERE NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel
                            WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)),
        TT AS (
        SELECT ViagemItem.Viagem_Id, Seccionamento.Codigo, MIN(ViagemItem.TempoTotal) AS TempoTotal
          FROM V
          JOIN ViagemItem ON ViagemItem.Viagem_Id = V.Viagem_Id AND ViagemItem.Ativa = 1
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         GROUP BY ViagemItem.Viagem_Id, Seccionamento.Codigo),
        T AS (
        SELECT V.Viagem_Id, P.CodEmb, P.Desemb,
               SUM(IFNULL(P.TipoBilh, '') <> '04' AND P.Viagem IS NOT NULL AND P.HorPart IS NOT NULL) AS N,
               SUM(IFNULL(P.TipoBilh, '') <> '04' AND P.Viagem IS NOT NULL AND P.HorPart IS NOT NULL
                   AND P.Poltrona IS NOT NULL) AS NP,
               IF(:Receita = 1,
                  SUM(IFNULL(P.Tarifa, 0) + IFNULL(P.Seguro, 0) + IFNULL(P.Pedagio, 0) + IFNULL(P.Balsa, 0)
                      + IFNULL(P.TaxaEmb, 0)
                      - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                                 WHERE DescontoItem.Empresa = P.Codigo AND DescontoItem.Modelo = TRIM(P.Modelo)
                                   AND DescontoItem.Serie = TRIM(P.Serie) AND DescontoItem.Bilhete = P.Bilhete), 0)),
                  NULL) AS Valor
          FROM V
          JOIN RoDaz.MVDQA50 AS P ON P.CodLin = V.Linha_Codigo AND P.Sentido = V.Passagem_Sentido
           AND P.Saida = V.Viagem_DataSaida AND P.HorInic = V.Viagem_HoraSaida AND P.SitBilh = 'N'
         GROUP BY V.Viagem_Id, P.CodEmb, P.Desemb),
        TP AS (
        SELECT T.Viagem_Id, T.CodEmb, T.Desemb, T.N, T.NP, T.Valor, E.TempoTotal AS TempoEmbarque,
               D.TempoTotal AS TempoDesembarque
          FROM T
          LEFT JOIN TT AS E ON E.Viagem_Id = T.Viagem_Id AND E.Codigo = T.CodEmb
          LEFT JOIN TT AS D ON D.Viagem_Id = T.Viagem_Id AND D.Codigo = T.Desemb),
        A AS (
        SELECT K.Id,
               IFNULL(SUM(IF(TP.TempoEmbarque < K.TempoTotal AND TP.TempoDesembarque >= K.TempoTotal, TP.NP, 0)), 0)
                   AS Chegada,
               IFNULL(SUM(IF(TP.Desemb = K.Seccionamento_Codigo, TP.N, 0)), 0) AS Desembarque,
               IFNULL(SUM(IF(TP.CodEmb = K.Seccionamento_Codigo, TP.N, 0)), 0) AS Embarque,
               SUM(TP.Valor) AS Receita
          FROM K
          LEFT JOIN TP ON TP.Viagem_Id = K.Viagem_Id
         GROUP BY K.Id),
        X AS (
        SELECT K.*, A.Chegada, A.Desembarque, A.Embarque, VB.Descricao AS Viagem_Descricao,
               TIMESTAMPADD(MINUTE, IFNULL(K.TempoTotal, 0), VB.Base) AS PadraoChegada,
               TIMESTAMPADD(MINUTE, IFNULL(K.TempoTotal, 0) + K.TempoParada, VB.Base) AS PadraoSaida,
               VC.Descricao AS VeiculoChegada, VS.Descricao AS VeiculoSaida,
               IF(:Receita = 1 AND KM.KmTotal > 0, IFNULL(A.Receita, 0) / KM.KmTotal, NULL) AS ReceitaPorKm
          FROM K
          JOIN A ON A.Id = K.Id
          JOIN VB ON VB.Viagem_Id = K.Viagem_Id
          LEFT JOIN KM ON KM.Viagem_Id = K.Viagem_Id
          LEFT JOIN AV AS VC ON VC.Viagem_Id = K.Viagem_Id AND VC.TempoTotal < K.TempoTotal
                AND (VC.Proxima IS NULL OR VC.Proxima >= K.TempoTotal)
          LEFT JOIN AV AS VS ON VS.Viagem_Id = K.Viagem_Id AND VS.TempoTotal <= K.TempoTotal
                AND (VS.Proxima IS NULL OR VS.Proxima > K.TempoTotal)
         WHERE (:Veiculo IS NULL OR VC.Codigo = :Veiculo OR VS.Codigo = :Veiculo))
        SELECT X.Seccionamento_Nome AS Seccionamento,
               X.Intermediaria,
               IF(X.Intermediaria, X.PassChegada, X.Chegada) AS QtdPassChegada,
               IF(X.Intermediaria, X.PassChegada + X.PassEmbarque - X.PassSaida, X.Desembarque) AS QtdPassDesembarque,
               IF(X.Intermediaria, X.PassEmbarque, X.Embarque) AS QtdPassEmbarque,
               IF(X.Intermediaria, X.PassSaida, X.Chegada - X.Desembarque + X.Embarque) AS QtdPassSaida,
               X.Empresa_Codigo,
               X.Linha_Codigo,
               X.Viagem_Descricao,
               TIMESTAMP(X.Viagem_DataSaida, X.Viagem_HoraSaida) AS Viagem_DataHoraSaida,
               X.VizoViagem AS Viagem_VizoViagem,
               TIMESTAMPADD(MINUTE, {fusoChegada}, X.PadraoChegada) AS PrevDataHoraChegada,
               IF(X.TempoParada IS NULL, NULL, TIMESTAMPADD(MINUTE, {fusoSaida}, X.PadraoSaida)) AS PrevDataHoraSaida,
               IFNULL(X.TempoParada, 0) AS PrevTempoParada,
               X.DataHoraChegada,
               X.DataHoraSaida,
               TIMESTAMPDIFF(MINUTE, X.DataHoraChegada, X.DataHoraSaida) AS TempoParada,
               X.VeiculoChegada,
               X.VeiculoSaida,
               X.DataHoraRegistro,
               X.ReceitaPorKm,
               CONCAT(DATE_FORMAT(:Inicio, '%d/%m/%Y'), ' até ', DATE_FORMAT(:Fim, '%d/%m/%Y')) AS Periodo,
               X.Viagem_Id,
               X.Id
          FROM X
          LEFT JOIN Localidade AS LocParada ON LocParada.Id = X.Localidade_Id
         ORDER BY {ordem})");
    // VB goes back from the trip's departure to minute 0. A departure at 08:00 from a reference
    // section at minute 60 with a 10 minute halt puts the base at 06:50, so a stop at minute 120
    // is expected at 08:50, before any zone shift. The reference locality's shift is subtracted
    // there and the stop's own is added in the outer select. The aliases passed here must match
    // the joins in the statement. X.Id ends both orders, so that equal moments still sort the same
    // way.
    sql.replace(QStringLiteral("{fusoReferencia}"),
                SqlFusoLocalidade(QStringLiteral("LocReferencia"),
                                  QStringLiteral("TIMESTAMP(V.Viagem_DataSaida, V.Viagem_HoraSaida)"), true))
        .replace(QStringLiteral("{fusoChegada}"),
                 SqlFusoLocalidade(QStringLiteral("LocParada"), QStringLiteral("X.PadraoChegada")))
        .replace(QStringLiteral("{fusoSaida}"),
                 SqlFusoLocalidade(QStringLiteral("LocParada"), QStringLiteral("X.PadraoSaida")))
        .replace(QStringLiteral("{ordem}"), P.Seccionamento_Codigo.trimmed().isEmpty()
                                                ? QStringLiteral("X.Viagem_Descricao, Viagem_DataHoraSaida, "
                                                                 "X.DataHoraSaida, X.Id")
                                                : QStringLiteral("X.DataHoraSaida, X.Id"));
    // The vehicle is tested in X and not among the entry conditions, because an entry's vehicles
    // are known only after the join on AV; a match on either the arriving or the departing one
    // keeps the entry. With assignments at minutes 0 and 120, a stop at 120 arrives with the first
    // and departs with the second. Of two assignments at the same minute the higher
    // ViagemVeiculo.Id wins, so the join never doubles an entry.
    SqlBinds binds{{"Receita", P.VisualizarReceita ? 1 : 0},
                   {"Inicio", DataFiltroTransito(P.DataInicial)},
                   {"Fim", DataFiltroTransito(P.DataFinal)},
                   {"Veiculo", TextoFiltroTransito(P.Veiculo_Codigo)}};
    // Comes after the binds exist, because the conditions are built against the same set that goes
    // to the query. The filter restricts K alone: vehicles, tickets and km are read through V for
    // the whole trip, so an entry's numbers do not depend on which other entries were selected.
    sql.replace(QStringLiteral("{filtro}"), CondicoesCarroTransito({.Seccionamento_Codigo = P.Seccionamento_Codigo,
                                                                    .TipoPeriodo = P.TipoPeriodo,
                                                                    .DataInicial = P.DataInicial,
                                                                    .DataFinal = P.DataFinal,
                                                                    .Linha_Codigo = P.Linha_Codigo,
                                                                    .Sentido = P.Horario_Sentido,
                                                                    .DataSaida = P.Viagem_DataSaida,
                                                                    .HoraSaida = P.Viagem_HoraSaida,
                                                                    .VizoViagem = P.Viagem_VizoViagem,
                                                                    .Tipo = P.Viagem_Tipo,
                                                                    .Intermediaria = P.Viagem_Intermediaria},
                                                                   binds));
    // With Receita at 0 the KM part yields no rows and ReceitaPorKm stays null. With 1 it is the
    // revenue of the whole trip over the trip's km, for example 5000 over 400 km = 12.50, repeated
    // on each entry of that trip. A trip without a positive km gets null, not a division by zero.
    return KyOpenQuery(Conexao, sql, binds);
}

// Reads the row the table's cursor is on, including its Quebra, so the caller must position the
// table first. The tests by name come before the one by type, because counts, revenue and minutes
// need more than their type tells.
QString TextoEstatistica(const TKyClientDataSet& Tabela, const QString& Campo, QChar Separador)
{
    const Field& f = Tabela.FieldByName(Campo);
    if (f.IsNull())
        return QString();
    // Entries and the total show whole numbers, the averages two decimals: 12.5 on the averages
    // row reads "12,50" in the grid and "12.50" for the export.
    if (Contagem(Campo))
        return f.AsCurrency().toFixed(Tabela.FieldByName("Quebra").AsInteger() == 2 ? 2 : 0, Separador);
    if (Campo == QLatin1String("ReceitaPorKm"))
        return Dinheiro(f.AsCurrency(), Separador);
    if (Minutos(Campo))
        return MinutesToText(f.AsInteger());
    if (f.DataType() == ftDateTime)
        return f.AsDateTime().toQDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return f.AsString();
}

// Defines the table's fields from kCampos and attaches the display texts. The handlers keep a
// reference to Tabela, so the table must stay at the same place for as long as its fields are
// shown.
void PrepararEstatistica(TKyClientDataSet& Tabela)
{
    std::vector<TKyCampoMemoria> campos;
    for (const TCampoEstatistica& c : kCampos)
        campos.push_back({c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Largura});
    Tabela.Criar(campos);
    for (const TCampoEstatistica& c : kCampos) {
        Field& f = Tabela.FieldByName(c.Nome);
        // Strings are shown as stored and need no handler.
        if (f.DataType() == ftString)
            continue;
        f.OnGetText = [&Tabela](Field& campo, QString& texto, bool) {
            texto = TextoEstatistica(Tabela, campo.FieldName(), QLatin1Char(','));
        };
    }
    // Hidden but still read: Quebra by the formatting and the export, Periodo for the
    // spreadsheet's heading.
    Tabela.FieldByName("Quebra").setVisible(false);
    Tabela.FieldByName("Periodo").setVisible(false);
}

// Fills the table from the result and returns the number of entries, without the two summary rows
// it appends.
int CarregarEstatistica(TKyClientDataSet& Tabela, DataSet& Resultado)
{
    // Emptied before the check, so that after the exception the table holds no rows of an earlier
    // search.
    Tabela.EmptyDataSet();
    if (Resultado.IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    struct TOrigem {
        const char* Campo;
        const char* Coluna;
    };
    // The query returns the counts under their own names, so they are paired here instead of being
    // copied by equal name. The position in this list is also the index into qtds and somas, so a
    // further count would need a larger somas.
    static const TOrigem contagens[] = {{"PassChegada", "QtdPassChegada"},
                                        {"PassDesembarque", "QtdPassDesembarque"},
                                        {"PassEmbarque", "QtdPassEmbarque"},
                                        {"PassSaida", "QtdPassSaida"}};
    Currency somas[4];
    int linhas = 0;
    {
        // The guard lives in this inner block and is released at its end, before the final First()
        // places the cursor with the controls active again.
        DisabledControls quieto(Tabela);
        // The result's columns found once, not per row.
        std::vector<std::pair<Field*, const Field*>> copias;
        for (const TCampoEstatistica& c : kCampos) {
            const QString nome = QLatin1String(c.Nome);
            // Quebra has no column in the result, and the counts go through the pairs below
            // because they are also summed.
            if (nome == QLatin1String("Quebra") || Contagem(nome))
                continue;
            copias.emplace_back(&Tabela.FieldByName(nome), &Resultado.FieldByName(nome));
        }
        std::vector<std::pair<Field*, const Field*>> qtds;
        for (const TOrigem& o : contagens)
            qtds.emplace_back(&Tabela.FieldByName(o.Campo), &Resultado.FieldByName(o.Coluna));
        for (Resultado.First(); !Resultado.Eof(); Resultado.Next()) {
            Tabela.Append();
            Tabela.FieldByName("Quebra").setAsInteger(0);
            for (auto& [destino, origem] : copias) {
                // A null is left unset, so the cell shows an empty text instead of a zero or a
                // zero date.
                if (origem->IsNull())
                    continue;
                // An itinerary of 55 characters, for instance, keeps its first 40, the size of
                // Viagem_Descricao.
                if (destino->DataType() == ftString)
                    destino->setAsString(origem->AsString().left(destino->Size()));
                else
                    destino->setValue(origem->Value());
            }
            for (std::size_t i = 0; i < qtds.size(); ++i) {
                // A missing count adds nothing to the sum, yet its row still counts in linhas: 10,
                // null and 20 give a total of 30 and an average of 10.00 over three entries.
                if (qtds[i].second->IsNull())
                    continue;
                const Currency v = qtds[i].second->AsCurrency();
                qtds[i].first->setAsCurrency(v);
                somas[i] += v;
            }
            Tabela.Post();
            ++linhas;
        }
        // Appends one summary row: its label goes into the stop's column and valor turns each sum
        // into the number shown. The other fields stay unset, Periodo among them, so the period
        // can be read only from an entry row.
        const auto total = [&](int quebra, const char* nome, auto valor) {
            Tabela.Append();
            Tabela.FieldByName("Quebra").setAsInteger(quebra);
            Tabela.FieldByName("Seccionamento").setAsString(QString::fromUtf8(nome));
            for (std::size_t i = 0; i < qtds.size(); ++i)
                qtds[i].first->setAsCurrency(valor(somas[i]));
            Tabela.Post();
        };
        total(1, "TOTAL GERAL", [](Currency s) { return s; });
        // linhas is at least 1 here, since an empty result has already raised the exception. Sums
        // of 7 over 2 entries give 3.50.
        total(2, "MÉDIAS", [linhas](Currency s) { return s / std::int64_t(linhas); });
    }
    Tabela.First();
    return linhas;
}

// Shows or hides the grid's columns by group, on a table whose fields PrepararEstatistica has
// created. The groups match those of ColunasExportadas, so the grid and the spreadsheet offer the
// same columns for the same options; a change in one belongs in the other.
void AjustarCamposOpcionais(TKyClientDataSet& Tabela, const TOpcoesEstatistica& O)
{
    const struct {
        bool Mostrar;
        std::vector<const char*> Campos;
    } grupos[] = {
        {true, {"Seccionamento", "PassChegada", "PassDesembarque", "PassEmbarque", "PassSaida"}},
        {false, {"Quebra", "Periodo"}},
        {O.Empresa, {"Empresa_Codigo"}},
        {O.Linha, {"Linha_Codigo", "Viagem_Descricao"}},
        {O.DataHoraViagem, {"Viagem_DataHoraSaida"}},
        {O.NumVizo, {"Viagem_VizoViagem"}},
        {O.TemposPrevistos, {"PrevDataHoraChegada", "PrevDataHoraSaida", "PrevTempoParada"}},
        {O.TemposRealizados, {"DataHoraChegada", "DataHoraSaida", "TempoParada"}},
        {O.Veiculos, {"VeiculoChegada", "VeiculoSaida"}},
        {O.DataHoraRegistro, {"DataHoraRegistro"}},
        {O.Receita, {"ReceitaPorKm"}},
    };
    for (const auto& g : grupos)
        for (const char* c : g.Campos)
            Tabela.FieldByName(c).setVisible(g.Mostrar);
}

// The stop and the four counts come first whatever the options: the export prints the first five
// columns of the summary rows in bold by position. The optional ones follow in the order of
// kCampos.
QStringList ColunasExportadas(const TOpcoesEstatistica& O)
{
    QStringList c{QStringLiteral("Seccionamento"), QStringLiteral("PassChegada"), QStringLiteral("PassDesembarque"),
                  QStringLiteral("PassEmbarque"), QStringLiteral("PassSaida")};
    if (O.Empresa)
        c << QStringLiteral("Empresa_Codigo");
    if (O.Linha)
        c << QStringLiteral("Linha_Codigo") << QStringLiteral("Viagem_Descricao");
    if (O.DataHoraViagem)
        c << QStringLiteral("Viagem_DataHoraSaida");
    if (O.NumVizo)
        c << QStringLiteral("Viagem_VizoViagem");
    if (O.TemposPrevistos)
        c << QStringLiteral("PrevDataHoraChegada") << QStringLiteral("PrevDataHoraSaida")
          << QStringLiteral("PrevTempoParada");
    if (O.TemposRealizados)
        c << QStringLiteral("DataHoraChegada") << QStringLiteral("DataHoraSaida") << QStringLiteral("TempoParada");
    if (O.Veiculos)
        c << QStringLiteral("VeiculoChegada") << QStringLiteral("VeiculoSaida");
    if (O.DataHoraRegistro)
        c << QStringLiteral("DataHoraRegistro");
    if (O.Receita)
        c << QStringLiteral("ReceitaPorKm");
    return c;
}

// The name is fixed, so a second export to the same folder targets the same path.
QString ArquivoEstatistica(const QString& Pasta)
{
    return QDir(Pasta).filePath(QStringLiteral("Estatística de carro em trânsito.xls"));
}

// Writes three heading rows, the labels in row 3 and the table's rows from row 4 on, counting from
// 0. Colunas decides which fields appear and in what order, regardless of what the grid shows.
void ExportarEstatisticaCarroTransito(TKyClientDataSet& Tabela, const QStringList& Colunas, const QString& NomeArquivo)
{
    // The table's field count, not the size of Colunas: the headings are merged over the same
    // width whichever columns were chosen.
    const int n = Tabela.FieldCount();
    XlsWriter planilha(QStringLiteral("Plan1"));
    planilha.setPageSetup({.landscape = true, .paperSize = 9, .margins = 0, .centerFooter = QStringLiteral("&P")});

    XlsCellStyle titulo;
    titulo.fontName = QStringLiteral("Courier New");
    titulo.bold = true;
    // The loops below move the table's cursor, hence the request to restore it afterwards.
    DisabledControls quieto(Tabela, DisabledControls::RestoreCursor);
    // The period is read from the first row because the summary rows at the end carry none.
    Tabela.First();
    const QString cabecalhos[] = {QStringLiteral("ESTATÍSTICA DE CARRO EM TRÂNSITO"),
                                  QStringLiteral("PERÍODO: ") + Tabela.FieldByName("Periodo").AsString(), QString()};
    for (int i = 0; i < 3; ++i) {
        XlsCellStyle e = titulo;
        e.fontPoints = i == 0 ? 12 : 10;
        // The third heading is an empty spacer row; it is still styled and merged like the other
        // two.
        if (cabecalhos[i].isEmpty())
            planilha.writeBlank(i, 0, e);
        else
            planilha.writeText(i, 0, cabecalhos[i], e);
        planilha.mergeCells(i, 0, i, n - 1);
    }

    // From the labels on: the narrow small font; the labels and the last two rows' stop and
    // counts in bold.
    XlsCellStyle corpo;
    corpo.fontName = QStringLiteral("Arial Narrow");
    corpo.fontPoints = 8;
    XlsCellStyle negrito = corpo;
    negrito.bold = true;
    // Longest text per column in characters, starting with the label and raised by the rows. The
    // width set at the end is 0.9 of it plus 1, so a date text of 16 characters gives 15.4.
    std::vector<qsizetype> largura(std::size_t(Colunas.size()), 0);
    for (int c = 0; c < Colunas.size(); ++c) {
        const QString rotulo = Tabela.FieldByName(Colunas[c]).DisplayLabel();
        planilha.writeText(3, c, rotulo, negrito);
        largura[std::size_t(c)] = rotulo.size();
    }
    // Company and line codes are texts in the table but go out as numbers when they consist of
    // digits.
    const auto codigo = [](const QString& campo) {
        return campo == QLatin1String("Empresa_Codigo") || campo == QLatin1String("Linha_Codigo");
    };
    int linha = 4;
    for (Tabela.First(); !Tabela.Eof(); Tabela.Next(), ++linha) {
        // True for the total and the averages, whose Quebra is 1 and 2.
        const bool resumo = Tabela.FieldByName("Quebra").AsInteger() != 0;
        for (int c = 0; c < Colunas.size(); ++c) {
            const QString& campo = Colunas[c];
            // The first five columns are the stop and the four counts, which relies on the order
            // ColunasExportadas returns.
            XlsCellStyle estilo = resumo && c < 5 ? negrito : corpo;
            const QString texto = TextoEstatistica(Tabela, campo, QLatin1Char('.'));
            largura[std::size_t(c)] = std::max(largura[std::size_t(c)], texto.size());
            // Null values leave the cell unwritten.
            if (texto.isEmpty())
                continue;
            bool numero = false;
            const double valor = texto.toDouble(&numero);
            // Parsing alone is not enough: a stop name or a vizo number made of digits must stay
            // text, so only counts, revenue and codes become numbers. A code with letters fails to
            // parse and is written as text.
            if (numero && (Contagem(campo) || campo == QLatin1String("ReceitaPorKm") || codigo(campo))) {
                // Parsing a code drops its leading zeros and the format puts them back: "00123" is
                // stored as 123 and displayed as 00123. A count gets decimals only if its text has
                // a point, which happens on the averages row: "12.50" takes "0.00", while "12"
                // takes "0".
                estilo.format = codigo(campo) ? QStringLiteral("00000")
                                : (campo == QLatin1String("ReceitaPorKm") || texto.contains(QLatin1Char('.')))
                                    ? QStringLiteral("0.00")
                                    : QStringLiteral("0");
                planilha.writeNumber(linha, c, valor, estilo);
            } else {
                planilha.writeText(linha, c, texto, estilo);
            }
        }
    }
    // Fitted to the longest text of each column.
    for (int c = 0; c < Colunas.size(); ++c)
        planilha.setColumnWidth(c, double(largura[std::size_t(c)]) * 0.9 + 1);

    planilha.save(NomeArquivo);
}
