/*
 * Builds one large ticket query and reads four results from it: revenue per departure date, per
 * date and selling party, each party's share, and the tickets themselves. Each Carregar function
 * passes its own select list and grouping to SqlResultadoTransportado, which wraps the ticket
 * query, adds the party filters and fills the binds. The rows are collected in a vector, with the
 * progress callback run before each one, and reach the dataset in a single append at the end. Row
 * values are matched to fields by position, so each Preparar definition and its loader must change
 * together. The per-party result has no fixed layout: its rows are pivoted first and its columns
 * follow from the parties found.
 */
#include "ReceitaTransportada.h"

#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QHash>

namespace {

// A company's code and person name, "00001 - VIACAO A LTDA", for the person the condition names.
QString empresaPor(const QString& Condicao, const QString& Codigo)
{
    // LIMIT 1 keeps the subquery to a single value, and the ordering makes that choice repeatable
    // when several companies match. With no match it yields NULL, which lets the COALESCE in
    // SqlPassagensTransportadas move on to its next source. A person without a name still gives
    // the code followed by the dash.
    return QStringLiteral("(SELECT CONCAT(%1, ' - ', IFNULL(Pessoa.Nome, '')) FROM PessoaEmpresa"
                          " JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id WHERE %2"
                          " ORDER BY PessoaEmpresa.Pessoa_Id LIMIT 1)")
        .arg(Codigo, Condicao);
}

// The loaders' callback defaults to an empty std::function, and calling an empty one throws
// std::bad_function_call, hence the test.
void passo(const TPassoCarga& Passo)
{
    if (Passo)
        Passo();
}

} // namespace

// The operating company is taken from the first source that yields one: the code on the ticket,
// the owner of the ticket's line, then the owner of the line of the trip named in the complement.
// The outer select splits the money by how the ticket was sold. With a gross value of 100, an
// intermediation of 10 and 110 paid, an ordinary sale gives 100 to the operator and 10 to the
// seller; a portal sale gives 0 to the operator and the whole 110 to the portal.
QString SqlPassagensTransportadas()
{
    // The situations are read once per ticket in the inner query, so the options test columns.
    const QString operadora =
        QStringLiteral("COALESCE(%1, %2, %3)")
            .arg(empresaPor(QStringLiteral("PessoaEmpresa.Codigo = TRIM(Passagem.Empresa)"),
                            QStringLiteral("TRIM(Passagem.Empresa)")),
                 empresaPor(QStringLiteral("PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id"),
                            QStringLiteral("TRIM(PessoaEmpresa.Codigo)")),
                 empresaPor(QStringLiteral("PessoaEmpresa.Pessoa_Id = (SELECT LinhaComp.Pessoa_Id FROM Viagem AS"
                                           " ViagemComp JOIN Horario AS HorarioComp ON HorarioComp.Id ="
                                           " ViagemComp.Horario_Id JOIN Linha AS LinhaComp ON LinhaComp.Id ="
                                           " HorarioComp.Linha_Id WHERE ViagemComp.Id = Complemento.Viagem_Id)"),
                            QStringLiteral("TRIM(PessoaEmpresa.Codigo)")));
    // When a ticket is linked to a voucher by a link of type 3 or 10, the seller is the voucher's
    // company; otherwise it is the ticket's own. IFNULL guards the name because CONCAT with a NULL
    // argument is NULL, which would lose the code as well.
    const QString agenciadora =
        QStringLiteral("IF(Origem.Id IS NOT NULL, CONCAT(TRIM(Origem.Codigo), ' - ', IFNULL(%1, '')),"
                       " CONCAT(TRIM(Passagem.Codigo), ' - ', IFNULL(%2, '')))")
            .arg(
                QStringLiteral("(SELECT Pessoa.Nome FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id ="
                               " PessoaEmpresa.Pessoa_Id WHERE PessoaEmpresa.Codigo = TRIM(Origem.Codigo) LIMIT 1)"),
                QStringLiteral("(SELECT Pessoa.Nome FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id ="
                               " PessoaEmpresa.Pessoa_Id WHERE PessoaEmpresa.Codigo = TRIM(Passagem.Codigo) LIMIT 1)"));
    // Two levels are needed because a select list cannot refer to its own aliases: EPortal,
    // ValorBruto and the situations are computed inside and used outside. The situation columns
    // take the newest row by Id. A trip without any situation row compares as NULL, so it passes
    // only when the blocked, concluded and cancelled options are all 1. Both period dates are
    // included. The joins to line, timetable, trip and issuing section are inner, so a ticket
    // lacking one of them is left out, and one matching twice would be summed twice.
    return QStringLiteral(R"(SELECT B.*,
       IF(B.EPortal, CONCAT(B.Emissor_Codigo, ' - ', B.Emissor_Nome), B.Agenciadora) AS AgenciadoraEPortal,
       IF(B.EPortal, 0, B.ValorBruto) AS ValorEmpresaOperadora,
       IF(B.EPortal, B.ValorTotalPago, B.Intermediacao) AS ValorEmpresaAgenciadora
  FROM (SELECT Passagem.Id AS Passagem_Id, Passagem.Codigo AS Passagem_Codigo,
               TRIM(Passagem.Modelo) AS Passagem_Modelo, TRIM(Passagem.Serie) AS Passagem_Serie,
               Passagem.Bilhete AS Passagem_Bilhete, Passagem.Poltrona AS Passagem_Poltrona,
               Passagem.Venda AS Passagem_DataVenda, Passagem.Viagem AS Passagem_DataViagem,
               Passagem.Saida AS Viagem_DataSaida, Passagem.HorInic AS Viagem_HoraSaida,
               CASE Passagem.SitBilh WHEN 'E' THEN 'EMITIDA' WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADA'
                    WHEN 'D' THEN 'DEVOLVIDA' WHEN 'S' THEN 'SUBSTITUÍDA' ELSE Passagem.SitBilh END AS Passagem_Situacao,
               CONCAT(IFNULL(Passagem.TipoBilh, ''), ' - ', IFNULL(TipoBilhete.Descricao, '')) AS Passagem_TipoBilhete,
               Emissor.Codigo AS Emissor_Codigo, Emissor.Nome AS Emissor_Nome,
               CONCAT(Emissor.Codigo, ' - ', IFNULL(Emissor.Nome, '')) AS Emissor,
               (SELECT CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) FROM PoloSeccionamento
                  JOIN Polo ON Polo.Id = PoloSeccionamento.Polo_Id JOIN CEEM ON CEEM.Id = Polo.CEEM_Id
                 WHERE PoloSeccionamento.Seccionamento_Id = Emissor.Id ORDER BY PoloSeccionamento.Id LIMIT 1) AS Emissor_CEEM,
               (SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                 ORDER BY ViagemSituacao.Id DESC LIMIT 1) AS Viagem_Situacao,
               (SELECT HorarioSituacao.Situacao FROM HorarioSituacao WHERE HorarioSituacao.Horario_Id = Horario.Id
                 ORDER BY HorarioSituacao.Id DESC LIMIT 1) AS Horario_Situacao,
               EXISTS(SELECT 1 FROM HorarioParalisacao WHERE HorarioParalisacao.Horario_Id = Horario.Id
                         AND Passagem.Saida BETWEEN HorarioParalisacao.DataInicial AND HorarioParalisacao.DataFinal)
                   AS Horario_Paralisado,
               %1 AS Operadora,
               %2 AS Agenciadora,
               Emissor.ApiKey IS NOT NULL AS EPortal,
               IFNULL(Passagem.Tarifa, 0) + IFNULL(Complemento.TaxaServicoValor, 0) + IFNULL(Passagem.Seguro, 0)
                 + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.TaxaEmb, 0) - %3 AS ValorBruto,
               IFNULL(Complemento.IntermediacaoValor, 0) AS Intermediacao,
               Func_PassagemValorPago(Passagem.Id) AS ValorTotalPago,
               TRIM(Origem.Codigo) AS PassagemOrigem_Codigo, TRIM(Origem.Modelo) AS PassagemOrigem_Modelo,
               TRIM(Origem.Serie) AS PassagemOrigem_Serie, Origem.Bilhete AS PassagemOrigem_Bilhete,
               Origem.Venda AS PassagemOrigem_Venda
          FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Saida)
          LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
          JOIN Linha ON Linha.Codigo = Passagem.CodLin
          JOIN Horario ON Horario.Linha_Id = Linha.Id
           AND CONVERT(Horario.Sentido USING utf8mb4) = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
          JOIN Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = Passagem.Saida
           AND Viagem.HoraSaida = Passagem.HorInic
          JOIN Seccionamento AS Emissor ON Emissor.Codigo = Passagem.CodAgExt
          LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
          LEFT JOIN RoDaz.MVDQA50 AS Origem ON Origem.Id =
               (SELECT PassagemVinculo.Passagem_Id_Principal FROM PassagemVinculo
                  JOIN RoDaz.MVDQA50 AS Voucher ON Voucher.Id = PassagemVinculo.Passagem_Id_Principal
                 WHERE PassagemVinculo.Passagem_Id_Vinculada = Passagem.Id AND PassagemVinculo.Tipo IN (3, 10)
                   AND TRIM(Voucher.Modelo) = 'VOUCHER'
                 ORDER BY PassagemVinculo.Id LIMIT 1)
         WHERE Passagem.Saida BETWEEN :DataInicio AND :DataFim
           AND Passagem.SitBilh = 'N'
           AND Passagem.TipoBilh NOT IN ('04', '08', '13', '24', '25', '27')
           AND Passagem.Viagem IS NOT NULL
           AND (IFNULL(Passagem.Poltrona, 0) > 0
                OR (CAST(TRIM(Passagem.Serie) AS UNSIGNED) >= 900 AND Passagem.CodOAg = '0007'))) AS B
 WHERE (:IncluirBloqueada = 1 OR (B.Horario_Situacao <> 'Bloqueado' AND B.Viagem_Situacao <> 'Bloqueada'))
   AND (:IncluirConcluida = 1 OR (B.Horario_Situacao <> 'Cancelado' AND B.Viagem_Situacao <> 'Concluída'))
   AND (:IncluirCancelada = 1 OR B.Viagem_Situacao <> 'Cancelada')
   AND (:IncluirParalisado = 1 OR NOT B.Horario_Paralisado))")
        .arg(operadora, agenciadora, SqlDescontosPassagem(QStringLiteral("Passagem")));
}

// Selecao and Agrupamento must name columns through the alias P. The party filters compare the
// first five characters of the "code - name" texts, so a typed code has to be complete: "00001"
// finds "00001 - VIACAO A LTDA", while "1" finds nothing. The seller filter tests
// AgenciadoraEPortal, so for a portal sale it is matched against the issuing section's code, not
// the selling company's. Binds is appended to, not cleared, and the loaders pass an empty list.
QString SqlResultadoTransportado(const QString& Selecao, const QString& Agrupamento,
                                 const TParametrosReceitaTransportada& P, SqlBinds& Binds)
{
    // The names must match the placeholders of both this wrapper and the ticket query inside it,
    // since the two are sent as one statement.
    Binds.push_back({"DataInicio", P.DataInicial, ftDate});
    Binds.push_back({"DataFim", P.DataFinal, ftDate});
    // The options travel as 0 or 1 because the query tests them with "= 1".
    Binds.push_back({"IncluirCancelada", int(P.IncluirCancelada)});
    Binds.push_back({"IncluirBloqueada", int(P.IncluirBloqueada)});
    Binds.push_back({"IncluirConcluida", int(P.IncluirConcluida)});
    Binds.push_back({"IncluirParalisado", int(P.IncluirParalisado)});
    // Trimming turns an edit holding only blanks into an empty code, which the condition reads as
    // no filter.
    Binds.push_back({"Transportadora_Codigo", P.Transportadora_Codigo.trimmed()});
    Binds.push_back({"Agenciadora_Codigo", P.Agenciadora_Codigo.trimmed()});
    // MariaDB 10.11 merging the ticket rows into a grouped result with the party filter loses
    // every row; materialised, they are read once and filtered.
    return QStringLiteral("SET STATEMENT optimizer_switch = 'derived_merge=off' FOR\nSELECT %1\n  FROM (%2) AS P\n "
                          "WHERE (:Transportadora_Codigo = '' OR LEFT(P.Operadora, 5) ="
                          " :Transportadora_Codigo)\n   AND (:Agenciadora_Codigo = '' OR LEFT(P.AgenciadoraEPortal, 5)"
                          " = :Agenciadora_Codigo)\n%3")
        .arg(Selecao, SqlPassagensTransportadas(), Agrupamento);
}

// Eleven fields, in the order in which CarregarMVP1 lists its values. The party fields are hidden
// and repeat the filter on the rows, leaving the date and the three amounts visible.
void PrepararMVP1(TKyClientDataSet& MVP1)
{
    MVP1.Criar({{"Ordenacao", ftInteger, 0, "Ordenacao", 0, coOculto},
                {"Transportadora_Id", ftInteger, 0, "Transportadora_Id", 0, coOculto},
                {"Transportadora_Codigo", ftString, 5, "Transportadora_Codigo", 0, coOculto},
                {"Transportadora_Nome", ftString, 100, "Transportadora_Nome", 0, coOculto},
                {"Agenciadora_Id", ftInteger, 0, "Agenciadora_Id", 0, coOculto},
                {"Agenciadora_Codigo", ftString, 5, "Agenciadora_Codigo", 0, coOculto},
                {"Agenciadora_Nome", ftString, 100, "Agenciadora_Nome", 0, coOculto},
                {"Data", ftDate, 0, "Data", 18},
                {"Receita", ftCurrency, 0, "Receita operadora", 22},
                {"Intermediacao", ftCurrency, 0, "Receita agenciadora", 22},
                {"Total", ftCurrency, 0, "Total", 22}});
    for (const char* c : {"Receita", "Intermediacao", "Total"})
        SetFieldDisplay(MVP1, QLatin1String(c), {}, 22, FmtNumber2);
}

// Four fields in the order of CarregarMVP3's rows. Percentual may be null, when there is no total
// to divide by.
void PrepararMVP3(TKyClientDataSet& MVP3)
{
    MVP3.Criar({{"Ordenacao", ftInteger, 0, "Ordenacao", 0, coOculto},
                {"Agenciadora", ftString, 100, "Empresa agenciadora", 80},
                {"ReceitaPaga", ftCurrency, 0, "Receita total", 18},
                {"Percentual", ftCurrency, 0, "Percentual", 18}});
    SetFieldDisplay(MVP3, QStringLiteral("ReceitaPaga"), {}, 18, FmtNumber2);
    // The share is stored in percent already, 25.00 for a quarter of the total, and not as a
    // fraction.
    SetFieldDisplay(MVP3, QStringLiteral("Percentual"), {}, 18, QStringLiteral("#0.00 %"));
}

// Twenty-one fields in the order of CarregarMVP4's rows; inserting or moving one here shifts the
// values after it unless the loader changes too. The PassagemOriginal fields describe the linked
// voucher and are null on a ticket that has none.
void PrepararMVP4(TKyClientDataSet& MVP4)
{
    MVP4.Criar({{"Ordenacao", ftInteger, 0, "Ordenacao", 0, coOculto},
                {"Passagem_Id", ftInteger, 0, "Passagem Ident.", 14},
                {"Passagem_Codigo", ftString, 5, "Códogo", 8},
                {"Passagem_Modelo", ftString, 10, "Modelo", 10},
                {"Passagem_Serie", ftString, 10, "Série", 8},
                {"Passagem_Bilhete", ftString, 10, "N° Bilhete", 12},
                {"Operadora", ftString, 100, "Empresa operadora", 70},
                {"Agenciadora", ftString, 100, "Empresa agenciadora", 70},
                {"Poltrona", ftString, 2, "N° Pol.", 8},
                {"SituacaoBilhete", ftString, 20, "Situação", 12},
                {"TipoBilhete", ftString, 20, "Tipo bilhete", 20},
                {"DataVenda", ftDate, 0, "Data venda", 14},
                {"DataViagem", ftDate, 0, "Data viagem", 14},
                {"ValorOperadora", ftCurrency, 0, "Valor via operadora", 18},
                {"ValorAgenciadora", ftCurrency, 0, "Valor via agenciadora", 18},
                {"ValorTotal", ftCurrency, 0, "Valor total", 18},
                {"PassagemOriginal_Codigo", ftString, 5, "Pas. Original Cód.", 18},
                {"PassagemOriginal_Modelo", ftString, 10, "Pas. Original Mod.", 18},
                {"PassagemOriginal_Serie", ftString, 10, "Pas. Original Sér.", 18},
                {"PassagemOriginal_Bilhete", ftString, 10, "Pas. Original Bilh.", 18},
                {"PassagemOriginal_Venda", ftDate, 0, "Pas. Original Venda", 18}});
    for (const char* c : {"ValorOperadora", "ValorAgenciadora", "ValorTotal"})
        SetFieldDisplay(MVP4, QLatin1String(c), {}, 18, FmtNumber2);
}

// One row per departure date. The total is the sum of the two shares, not the amount paid that
// CarregarMVP3 adds up, so the two agree only where gross value plus intermediation equals what
// was paid.
void CarregarMVP1(TKyClientDataSet& MVP1, SqlConnection& Conexao, const TParametrosReceitaTransportada& P,
                  const TPassoCarga& Passo)
{
    // Redefining the dataset before the query is what leaves it empty if the query or the callback
    // throws.
    PrepararMVP1(MVP1);
    SqlBinds b;
    // Grouping by date leaves room for one party text per row, so MIN picks the lowest in sort
    // order for the hidden name field.
    const QString sql = SqlResultadoTransportado(
        QStringLiteral("P.Viagem_DataSaida, SUM(P.ValorEmpresaOperadora) AS ReceitaDaOperadora,"
                       " SUM(P.ValorEmpresaAgenciadora) AS ReceitaDaAgenciadora,"
                       " SUM(P.ValorEmpresaOperadora) + SUM(P.ValorEmpresaAgenciadora) AS ReceitaTotal,"
                       " MIN(P.AgenciadoraEPortal) AS AgenciadoraEPortal"),
        QStringLiteral(" GROUP BY P.Viagem_DataSaida ORDER BY P.Viagem_DataSaida"), P, b);
    auto q = KyOpenQuery(Conexao, sql, b);
    std::vector<std::vector<Variant>> linhas;
    int ordem = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        passo(Passo);
        // Ordenacao counts from 1 in query order. The ids, the codes and the operator's name come
        // from the parameters, so they are the same on each row; only the seller's text, the date
        // and the amounts are read from the query.
        linhas.push_back({++ordem, P.Transportadora_Id, P.Transportadora_Codigo, P.Transportadora_Nome,
                          P.Agenciadora_Id, P.Agenciadora_Codigo, q->FieldByName("AgenciadoraEPortal").AsString(),
                          TDateTime::fromQDate(q->FieldByName("Viagem_DataSaida").AsDateTime().toQDate()),
                          q->FieldByName("ReceitaDaOperadora").AsCurrency(),
                          q->FieldByName("ReceitaDaAgenciadora").AsCurrency(),
                          q->FieldByName("ReceitaTotal").AsCurrency()});
    }
    // Nothing is added until the whole result has been read, so an interrupted load never shows
    // part of the dates.
    MVP1.AppendRecords(std::move(linhas));
    MVP1.First();
}

// Expects rows sorted by party, at most one per party and date; a party returning after another
// would open a second column. Take A on day 1 with 100 for the operator and 10 for the seller, A
// on day 2 with 50 and 5, and B on day 1 with 0 and 30. Day 1 becomes operator 100, A 10, B 30,
// total 140; day 2 becomes operator 50, A 5, B 0, total 55.
TMVP2 PivotarMVP2(const std::vector<TLinhaPartidoData>& Linhas)
{
    TMVP2 r;
    // Parties change where the text changes; the walk starts from an empty text.
    QString anterior;
    // The parties are counted in a pass of their own because a date row gets its full set of cells
    // when it is created, possibly before later parties have been met.
    for (const TLinhaPartidoData& l : Linhas)
        if (l.Agenciadora != anterior) {
            r.Agenciadoras << l.Agenciadora;
            anterior = l.Agenciadora;
        }
    // Holds positions rather than pointers, because the vector of date rows may move its elements
    // as it grows.
    QHash<QDate, std::size_t> porData;
    anterior.clear();
    // Repeats the change test of the first pass, so this number always points at the matching
    // entry of Agenciadoras. It stays at -1 while the leading rows have an empty party text, which
    // equals the starting text and opens no column.
    int partido = -1;
    for (const TLinhaPartidoData& l : Linhas) {
        if (l.Agenciadora != anterior) {
            ++partido;
            anterior = l.Agenciadora;
        }
        auto it = porData.constFind(l.Data);
        std::size_t i;
        // First time this date is seen: its row starts with no operator revenue and one unset cell
        // per party.
        if (it == porData.constEnd()) {
            i = r.Linhas.size();
            porData.insert(l.Data, i);
            r.Linhas.push_back({.Operadora = {},
                                .Data = l.Data,
                                .ReceitaDaOperadora = {},
                                .ReceitaDaAgenciadora = std::vector<std::optional<Currency>>(r.Agenciadoras.size()),
                                .ReceitaPaga = {}});
        } else
            i = it.value();
        // The reference is taken after the possible push_back, which could have invalidated an
        // earlier one.
        TMVP2::Linha& d = r.Linhas[i];
        // The text of the last party read for the date stays.
        d.Operadora = l.Operadora;
        // The operator's revenue is summed over the parties of the date, while a seller's cell
        // below is assigned once.
        d.ReceitaDaOperadora += l.ReceitaDaOperadora;
        // Rows with an empty party at the start have no cell, so only their operator revenue
        // reaches the date row.
        if (partido >= 0)
            d.ReceitaDaAgenciadora[std::size_t(partido)] = l.ReceitaDaAgenciadora;
    }
    // The total waits until all parties have been placed, since a date's cells are filled across
    // the whole walk.
    for (TMVP2::Linha& d : r.Linhas) {
        d.ReceitaPaga = d.ReceitaDaOperadora;
        for (std::optional<Currency>& v : d.ReceitaDaAgenciadora) {
            // A party without sales on this date gets zero here, so the result has no unset cells
            // and CarregarMVP2 can dereference each one.
            if (!v)
                v = Currency();
            d.ReceitaPaga += *v;
        }
    }
    return r;
}

// Reads the grouped rows, pivots them and only then builds the dataset, because its columns depend
// on the parties found. MVP2 is untouched until Criar, so a throw from the callback during reading
// keeps its earlier fields and rows, as an empty result does. The ordering by party and then date
// is the one PivotarMVP2 relies on.
int CarregarMVP2(TKyClientDataSet& MVP2, SqlConnection& Conexao, const TParametrosReceitaTransportada& P,
                 const TPassoCarga& Passo)
{
    SqlBinds b;
    const QString sql = SqlResultadoTransportado(
        QStringLiteral("P.AgenciadoraEPortal, P.Viagem_DataSaida, SUM(P.ValorEmpresaOperadora) AS ReceitaDaOperadora,"
                       " SUM(P.ValorEmpresaAgenciadora) AS ReceitaDaAgenciadora,"
                       " SUM(P.ValorTotalPago) AS ReceitaPaga, MIN(P.Operadora) AS Operadora"),
        QStringLiteral(" GROUP BY P.AgenciadoraEPortal, P.Viagem_DataSaida"
                       " ORDER BY P.AgenciadoraEPortal, P.Viagem_DataSaida"),
        P, b);
    auto q = KyOpenQuery(Conexao, sql, b);
    std::vector<TLinhaPartidoData> linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        passo(Passo);
        linhas.push_back({.Agenciadora = q->FieldByName("AgenciadoraEPortal").AsString(),
                          .Operadora = q->FieldByName("Operadora").AsString(),
                          .Data = q->FieldByName("Viagem_DataSaida").AsDateTime().toQDate(),
                          .ReceitaDaOperadora = q->FieldByName("ReceitaDaOperadora").AsCurrency(),
                          .ReceitaDaAgenciadora = q->FieldByName("ReceitaDaAgenciadora").AsCurrency()});
    }
    if (linhas.empty())
        return 0;
    const TMVP2 pivo = PivotarMVP2(linhas);
    std::vector<TKyCampoMemoria> campos = {{"Ordenacao", ftInteger, 0, "Ordenacao", 0, coOculto},
                                           {"Operadora", ftString, 100, "Operadora", 0, coOculto},
                                           {"DataDeSaida", ftDate, 0, "Data de saída", 18},
                                           {"Agenciadora", ftString, 100, "Agenciadora", 0, coOculto},
                                           {"ReceitaDaOperadora", ftCurrency, 0, "Receita operadora", 18}};
    // The field names and labels live as long as the definition is read.
    std::vector<QByteArray> nomes;
    // Three strings per party: two field names and the label. With the space reserved, the vector
    // does not reallocate while campos is given pointers into its elements.
    nomes.reserve(pivo.Agenciadoras.size() * 3);
    for (qsizetype n = 0; n < pivo.Agenciadoras.size(); ++n) {
        // Columns are numbered from 0, as in Agenciadora_0 and ReceitaDaAgenciadora_0, and the
        // party's text serves only as the label of the amount. The text column is hidden and
        // carries the party's name beside its amount.
        nomes.push_back("Agenciadora_" + QByteArray::number(n));
        const char* texto = nomes.back().constData();
        nomes.push_back("ReceitaDaAgenciadora_" + QByteArray::number(n));
        const char* receita = nomes.back().constData();
        nomes.push_back(pivo.Agenciadoras[n].toUtf8());
        campos.push_back({texto, ftString, 100, texto, 0, coOculto});
        campos.push_back({receita, ftCurrency, 0, nomes.back().constData(), 24});
    }
    campos.push_back({"ReceitaPaga", ftCurrency, 0, "Receita total", 18});
    MVP2.Criar(campos);
    SetFieldDisplay(MVP2, QStringLiteral("ReceitaDaOperadora"), {}, 18, FmtNumber2);
    SetFieldDisplay(MVP2, QStringLiteral("ReceitaPaga"), {}, 18, FmtNumber2);
    // Runs after Criar because the fields must exist; the number ties each column to the same
    // position in Agenciadoras.
    for (qsizetype n = 0; n < pivo.Agenciadoras.size(); ++n)
        SetFieldDisplay(MVP2, QStringLiteral("ReceitaDaAgenciadora_%1").arg(n), pivo.Agenciadoras[n], 24, FmtNumber2);
    std::vector<std::vector<Variant>> registros;
    registros.reserve(pivo.Linhas.size());
    int ordem = 0;
    for (const TMVP2::Linha& l : pivo.Linhas) {
        // The values follow campos: five fixed ones, a name and amount pair per party, then the
        // total. The fixed Agenciadora field is left null, as a date row covers several parties.
        std::vector<Variant> r = {++ordem, l.Operadora, TDateTime::fromQDate(l.Data), Variant::null(),
                                  l.ReceitaDaOperadora};
        for (std::size_t n = 0; n < l.ReceitaDaAgenciadora.size(); ++n) {
            r.push_back(pivo.Agenciadoras[qsizetype(n)]);
            // The cell vector is as long as Agenciadoras and was completed by the pivot, so the
            // index and the dereference both hold.
            r.push_back(*l.ReceitaDaAgenciadora[n]);
        }
        r.push_back(l.ReceitaPaga);
        registros.push_back(std::move(r));
    }
    MVP2.AppendRecords(std::move(registros));
    MVP2.First();
    // Counts the grouped rows read, not the dates stored: two parties on the same single date
    // return 2 for one dataset row.
    return int(linhas.size());
}

// By the rounding described in the header, 1 of 3 gives 33.33, 1 of 800 (0.125) gives 0.12 and 3
// of 800 (0.375) gives 0.38.
std::optional<Currency> PercentualReceita(Currency Parte, Currency Total)
{
    return PercentualExato(Parte, Total, true);
}

// Takes two passes, since no share can be worked out before the total of all parties is known.
// Amounts of 75 and 25 give 75.00 and 25.00. Each share is rounded by itself, so they need not add
// up to 100: three equal parties show 33.33 each, 99.99 together. A party filter narrows the total
// too, so the shares refer to the filtered rows.
void CarregarMVP3(TKyClientDataSet& MVP3, SqlConnection& Conexao, const TParametrosReceitaTransportada& P,
                  const TPassoCarga& Passo)
{
    PrepararMVP3(MVP3);
    SqlBinds b;
    const QString sql = SqlResultadoTransportado(
        QStringLiteral("P.AgenciadoraEPortal, SUM(P.ValorEmpresaOperadora) AS ReceitaDaOperadora,"
                       " SUM(P.ValorEmpresaAgenciadora) AS ReceitaDaAgenciadora, SUM(P.ValorTotalPago) AS ReceitaPaga"),
        QStringLiteral(" GROUP BY P.AgenciadoraEPortal ORDER BY P.AgenciadoraEPortal"), P, b);
    auto q = KyOpenQuery(Conexao, sql, b);
    std::vector<std::pair<QString, Currency>> partes;
    Currency total;
    for (q->First(); !q->Eof(); q->Next()) {
        passo(Passo);
        // This is the amount paid, summed over the party's tickets, not the operator and seller
        // split.
        partes.emplace_back(q->FieldByName("AgenciadoraEPortal").AsString(),
                            q->FieldByName("ReceitaPaga").AsCurrency());
        total += partes.back().second;
    }
    std::vector<std::vector<Variant>> linhas;
    int ordem = 0;
    for (const auto& [agenciadora, receita] : partes) {
        const std::optional<Currency> p = PercentualReceita(receita, total);
        // A total of zero gives no share, and the field is stored as null instead of as 0.
        linhas.push_back({++ordem, agenciadora, receita, p ? Variant(*p) : Variant::null()});
    }
    MVP3.AppendRecords(std::move(linhas));
    MVP3.First();
}

// The one result without grouping: a row per ticket, by departure date and then ticket id, which
// keeps the order stable among tickets of the same day.
void CarregarMVP4(TKyClientDataSet& MVP4, SqlConnection& Conexao, const TParametrosReceitaTransportada& P,
                  const TPassoCarga& Passo)
{
    PrepararMVP4(MVP4);
    SqlBinds b;
    const QString sql = SqlResultadoTransportado(QStringLiteral("P.*"),
                                                 QStringLiteral(" ORDER BY P.Viagem_DataSaida, P.Passagem_Id"), P, b);
    auto q = KyOpenQuery(Conexao, sql, b);
    // Keeps a missing date null instead of turning it into a default one, and drops any time part.
    // The voucher's sale date depends on this, being null whenever the ticket has no linked
    // voucher.
    const auto data = [&q](const char* c) {
        const Field& f = q->FieldByName(QLatin1String(c));
        return f.IsNull() ? Variant::null() : Variant(TDateTime::fromQDate(f.AsDateTime().toQDate()));
    };
    // Does the same for texts, so a missing value stays distinct from an empty one.
    const auto texto = [&q](const char* c) {
        const Field& f = q->FieldByName(QLatin1String(c));
        return f.IsNull() ? Variant::null() : Variant(f.AsString());
    };
    std::vector<std::vector<Variant>> linhas;
    int ordem = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        passo(Passo);
        // The values go in by position, in the field order of PrepararMVP4. The seller shown is
        // AgenciadoraEPortal, so a portal sale carries the portal's code and name, in line with
        // the split of its amounts.
        linhas.push_back({++ordem,
                          q->FieldByName("Passagem_Id").AsInteger(),
                          texto("Passagem_Codigo"),
                          texto("Passagem_Modelo"),
                          texto("Passagem_Serie"),
                          texto("Passagem_Bilhete"),
                          texto("Operadora"),
                          texto("AgenciadoraEPortal"),
                          texto("Passagem_Poltrona"),
                          texto("Passagem_Situacao"),
                          texto("Passagem_TipoBilhete"),
                          data("Passagem_DataVenda"),
                          data("Passagem_DataViagem"),
                          q->FieldByName("ValorEmpresaOperadora").AsCurrency(),
                          q->FieldByName("ValorEmpresaAgenciadora").AsCurrency(),
                          q->FieldByName("ValorTotalPago").AsCurrency(),
                          texto("PassagemOrigem_Codigo"),
                          texto("PassagemOrigem_Modelo"),
                          texto("PassagemOrigem_Serie"),
                          texto("PassagemOrigem_Bilhete"),
                          data("PassagemOrigem_Venda")});
    }
    // As in the other loads, the append comes after the last row, so a cancel leaves the prepared
    // dataset empty.
    MVP4.AppendRecords(std::move(linhas));
    MVP4.First();
}
