/*
 * Each total is one SUM query over the tickets, chosen by its position in
 * ItensVendidoTransportado, and that position ties the check marks, the values and the difference
 * row together. CarregarVendidoTransportado runs the checked ones, fills the result dataset and
 * returns the values, which CarregarEspelhos then needs to set beside the saved snapshots.
 * GravarEspelho takes its rows from the filled dataset, so a run must come before it. Snapshots
 * store a total by its label, not its position, so the label text is also the key that links old
 * snapshots to a new run.
 */
#include "VendidoTransportado.h"

#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyMultiInsert.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

#include <QHash>

// The order matters: the first five are the sold group, the last four the transported group, and
// the positions named below point into it. A condition is pasted at the end of the WHERE, so it
// must start with " AND " and may use only the two dates that are bound. Since the query already
// limits the group's own date, a sold item tests Viagem and a transported one tests Venda.
const std::array<TItemVendidoTransportado, QtdItensVendidoTransportado> ItensVendidoTransportado = {{
    {"chkTotalVendido", "Exibir total vendido", false, ""},
    {"chkTotalVendidoViajado", "Exibir total vendido e transportado", false,
     " AND Passagem.Viagem BETWEEN :DataInicial AND :DataFinal "},
    {"chkTotalVendidoEmAberto", "Exibir total vendido em aberto", false, " AND Passagem.Viagem IS NULL "},
    {"chkTotalVendidoViagemPosterior", "Exibir total vendido com viagem posterior", false,
     " AND Passagem.Viagem > :DataFinal "},
    {"chkTotalVendidoViagemAnterior", "Exibir total vendido com viagem anterior", false,
     " AND Passagem.Viagem < :DataInicial "},
    {"chkTotalTransportado", "Exibir total transportado", true, ""},
    {"chkTotalTransportadoVendido", "Exibir total transportado e vendido", true,
     " AND Passagem.Venda >= :DataInicial AND Passagem.Venda <= :DataFinal"},
    {"chkTotalTranspVendaPosterior", "Exibir total transportado com venda posterior", true,
     " AND Passagem.Venda > :DataFinal "},
    {"chkTotalTranspVendaAnterior", "Exibir total transportado com venda anterior", true,
     " AND Passagem.Venda < :DataInicial "},
}};

// GravarEspelho stores this text with the difference row and CarregarEspelhos leaves that row out
// by the same text. If it changed, difference rows saved earlier would show up as ordinary items.
const QString SRotuloDiferencaVendidoTransportado = QStringLiteral("Diferença [Transportado com venda posterior]");

namespace {

// Positions in ItensVendidoTransportado of the three totals that the difference row uses; they
// must follow any reordering of that table.
enum : int {
    iVendidoETransportado = 1,
    iTransportado = 5,
    iTranspVendaAnterior = 8,
};

} // namespace

// Item must be from 0 to 8, as it indexes the table directly. The result is compared with labels
// stored in snapshots, so a changed caption no longer matches the items saved under the old one.
QString RotuloItemVendidoTransportado(int Item)
{
    // "Exibir total " is 13 characters long, so "Exibir total vendido em aberto" becomes "vendido
    // em aberto" here and "Vendido em aberto" below.
    const QString r =
        QString::fromUtf8(ItensVendidoTransportado[std::size_t(Item)].Caption).mid(13).trimmed().toLower();
    return r.left(1).toUpper() + r.mid(1);
}

// The item's group picks one column, Venda or Viagem, that serves both as the date limited to the
// period and as the name of the forced index; the table must have an index of each name or the
// query fails. Only the transported group also requires the trip to exist, so a sold ticket counts
// without one.
Currency TotalVendidoTransportado(SqlConnection& Conexao, int Item, TDateTime DataInicial, TDateTime DataFinal)
{
    const TItemVendidoTransportado& item = ItensVendidoTransportado[std::size_t(Item)];
    // Each part needs its own IFNULL, because one null part would make the whole sum null and SUM
    // would skip the ticket. A fare of 50 with a toll of 3, no other parts and a discount of 10
    // counts as 43.
    const QString valor = QStringLiteral("IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0)"
                                         " + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.Balsa, 0)"
                                         " + IFNULL(Passagem.TaxaEmb, 0) + IFNULL(Passagem.ExcBag, 0) - ")
                          + SqlDescontosPassagem(QStringLiteral("Passagem"));
    // A ticket whose trip several rows match is still one ticket: its trip is tested, not joined.
    const QString sql = QStringLiteral(R"(SELECT SUM(%1) AS Total
  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (%2)
 WHERE Passagem.%2 BETWEEN :DataInicial AND :DataFinal
   AND Passagem.SitBilh IN ('N', 'D')
   AND Passagem.TipoBilh IN (%3)
   AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO')%4%5)")
                            .arg(valor, item.Transportado ? QStringLiteral("Viagem") : QStringLiteral("Venda"),
                                 QLatin1String(SqlTiposPassagemContados),
                                 item.Transportado ? QStringLiteral(R"(
   AND EXISTS(SELECT 1 FROM Linha
                JOIN Horario ON Horario.Linha_Id = Linha.Id
                 AND Horario.Sentido = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
                JOIN Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = Passagem.Saida
                 AND Viagem.HoraSaida = Passagem.HorInic
               WHERE Linha.Codigo = Passagem.CodLin))")
                                                   : QString(),
                                 QString::fromUtf8(item.Condicao));
    // The time of day is dropped, so the bounds are plain dates. The item's condition uses the
    // same two names and needs no binds of its own.
    const Variant total = KyScalar(
        Conexao, sql, {{"DataInicial", DataInicial.datePart(), ftDate}, {"DataFinal", DataFinal.datePart(), ftDate}});
    // SUM over no tickets is null, which becomes zero here.
    return total.isNullOrUnassigned() ? Currency() : total.toCurrency();
}

void PrepararVendidoTransportado(TKyClientDataSet& Demo)
{
    // Rows are appended as plain lists of values, so these two fields must stay in the order
    // label, value.
    Demo.Criar({{"Totais", ftString, 50, "Totais", 50}, {"Valor", ftCurrency, 0, "Valor consulta", 14}});
    SetFieldDisplay(Demo, QStringLiteral("Valor"), QStringLiteral("Valor consulta"), 14, FmtNumber2);
}

// The rows are gathered in linhas and reach Demo only at the end, so when Passo or a query throws,
// Demo has its fields but no rows.
TTotaisVendidoTransportado CarregarVendidoTransportado(TKyClientDataSet& Demo, SqlConnection& Conexao,
                                                       const std::array<bool, QtdItensVendidoTransportado>& Marcados,
                                                       TDateTime DataInicial, TDateTime DataFinal,
                                                       const std::function<void(const QString& Caption)>& Passo)
{
    PrepararVendidoTransportado(Demo);
    TTotaisVendidoTransportado t;
    t.Marcados = Marcados;
    std::vector<std::vector<Variant>> linhas;
    // Pass 0 takes the sold items and pass 1 the transported ones. The blank row after each pass
    // is added even when nothing in the group is checked.
    for (int grupo = 0; grupo < 2; ++grupo) {
        for (int i = 0; i < QtdItensVendidoTransportado; ++i) {
            if (ItensVendidoTransportado[std::size_t(i)].Transportado != (grupo == 1) || !Marcados[std::size_t(i)])
                continue;
            if (Passo)
                Passo(QString::fromUtf8(ItensVendidoTransportado[std::size_t(i)].Caption));
            t.Valores[std::size_t(i)] = TotalVendidoTransportado(Conexao, i, DataInicial, DataFinal);
            linhas.push_back({RotuloItemVendidoTransportado(i), t.Valores[std::size_t(i)]});
        }
        linhas.push_back({QString(), Variant::null()});
    }
    // What was transported but neither sold in the period nor before it. With 1000 transported,
    // 700 sold and transported and 200 sold earlier, the row shows 100. No row is added when the
    // sold and transported total is not above zero, which includes its being unchecked.
    const Currency transportado = t.Valores[iTransportado], vendidoETransportado = t.Valores[iVendidoETransportado],
                   anterior = t.Valores[iTranspVendaAnterior];
    if (vendidoETransportado > Currency() && transportado != vendidoETransportado + anterior)
        linhas.push_back({SRotuloDiferencaVendidoTransportado, transportado - vendidoETransportado - anterior});
    Demo.AppendRecords(std::move(linhas));
    Demo.First();
    return t;
}

void PrepararEspelhos(TKyClientDataSet& Espelho, TKyClientDataSet& EspelhoItem)
{
    // CarregarEspelhos fills both datasets by position, so the order of the fields here and of the
    // values there must change together.
    Espelho.Criar({{"Espelho_Id", ftInteger, 0, "Espelho_Id", 0, coOculto},
                   {"Relatorio_Periodo", ftString, 25, "Período", 25},
                   {"Usuario_Nome", ftString, 30, "Usuário", 30},
                   {"DataHora", ftDateTime, 0, "Data/hora registro", 18}});
    SetFieldDisplay(Espelho, QStringLiteral("DataHora"), {}, 18, QStringLiteral("dd/mm/yyyy hh:nn"));
    EspelhoItem.Criar({{"Espelho_Id", ftInteger, 0, "Espelho_Id", 0, coOculto},
                       {"Campo", ftString, 60, "Campo", 60},
                       {"ValorEspelho", ftCurrency, 0, "Valor espelho", 14},
                       {"ValorConsulta", ftCurrency, 0, "Valor consulta", 14},
                       {"Diferenca", ftCurrency, 0, "Diferença", 14},
                       {"PercDiferenca", ftCurrency, 0, "Percentual", 14}});
    for (const char* c : {"ValorEspelho", "ValorConsulta", "Diferenca"})
        SetFieldDisplay(EspelhoItem, QLatin1String(c), {}, 14, FmtNumber2);
    SetFieldDisplay(EspelhoItem, QStringLiteral("PercDiferenca"), {}, 14, FmtPercent2);
    // Keeps the items in order of the snapshot's id, the field that both datasets share.
    EspelhoItem.setIndexFieldNames(QStringLiteral("Espelho_Id"));
}

// One query brings the header and items together, the header repeated on each item's row. A
// snapshot with no item besides the difference row yields no rows and is not listed; one without a
// user still is, thanks to the LEFT JOIN.
void CarregarEspelhos(TKyClientDataSet& Espelho, TKyClientDataSet& EspelhoItem, SqlConnection& Conexao,
                      const TTotaisVendidoTransportado& Totais)
{
    PrepararEspelhos(Espelho, EspelhoItem);
    // Label to position, to find this run's value for a saved item.
    QHash<QString, int> porRotulo;
    for (int i = 0; i < QtdItensVendidoTransportado; ++i)
        porRotulo.insert(RotuloItemVendidoTransportado(i), i);
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Espelho.Id AS Espelho_Id, Espelho.Relatorio_Periodo,
       Usuarios.Nome AS Usuario_Nome, Espelho.DataHora, EspelhoItem.Campo, EspelhoItem.Valor
  FROM Espelho
  JOIN EspelhoItem ON EspelhoItem.Espelho_Id = Espelho.Id
  LEFT JOIN Usuarios ON Usuarios.IdUser = Espelho.Usuario_Id
 WHERE EspelhoItem.Campo <> :Diferenca
 ORDER BY Espelho.Id, EspelhoItem.Id)"),
                         {{"Diferenca", SRotuloDiferencaVendidoTransportado}});
    std::vector<std::vector<Variant>> espelhos, itens;
    // Zero means no snapshot yet, so it relies on no snapshot having that id.
    int ultimo = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName(QStringLiteral("Espelho_Id")).AsInteger();
        // The query is ordered by snapshot, so a change of id marks the first row of the next one
        // and each header is added once.
        if (id != ultimo) {
            espelhos.push_back({id, q->FieldByName(QStringLiteral("Relatorio_Periodo")).AsString(),
                                q->FieldByName(QStringLiteral("Usuario_Nome")).AsString(),
                                q->FieldByName(QStringLiteral("DataHora")).AsDateTime()});
            ultimo = id;
        }
        const QString campo = q->FieldByName(QStringLiteral("Campo")).AsString();
        const Field& fValor = q->FieldByName(QStringLiteral("Valor"));
        const Currency espelho = fValor.AsCurrency();
        // In field order: id, label, saved value, this run's value, difference, percentage. The
        // last three stay null when the label is not one of the nine.
        std::vector<Variant> item = {id,
                                     campo,
                                     fValor.IsNull() ? Variant::null() : Variant(espelho),
                                     Variant::null(),
                                     Variant::null(),
                                     Variant::null()};
        // Only the nine totals are compared; this run's value of an unchecked total is 0.
        if (const auto it = porRotulo.constFind(campo); it != porRotulo.constEnd()) {
            const Currency consulta = Totais.Valores[std::size_t(it.value())];
            item[3] = consulta;
            item[4] = consulta - espelho;
            // Taking away 100 turns the ratio into a change: 110 now against 100 saved gives
            // 10.00, and 90 gives -10.00.
            const std::optional<Currency> perc = PercentualExato(consulta, espelho, false, 100);
            item[5] = perc ? Variant(*perc) : Variant::null();
        }
        itens.push_back(std::move(item));
    }
    Espelho.AppendRecords(std::move(espelhos));
    EspelhoItem.AppendRecords(std::move(itens));
    Espelho.First();
    EspelhoItem.First();
}

// The header and its items share one transaction, so an exception before the commit leaves no part
// of the snapshot. A user id of zero or less is stored as null.
int GravarEspelho(SqlConnection& Conexao, const TEspelhoNovo& E, TKyClientDataSet& Demo)
{
    SqlTransaction t(Conexao);
    KyExecSQL(Conexao,
              QStringLiteral("INSERT INTO Espelho (Relatorio_Descricao, Relatorio_Periodo, DataHora, Usuario_Id)"
                             " VALUES (:Descricao, :Periodo, :DataHora, :Usuario_Id)"),
              {{"Descricao", E.Descricao},
               {"Periodo", E.Periodo},
               {"DataHora", E.DataHora, ftDateTime},
               {"Usuario_Id", E.Usuario_Id > 0 ? Variant(E.Usuario_Id) : Variant::null(), ftInteger}});
    // Must be read right after the header's insert and on the same connection, before the item
    // inserts can change it.
    const int id = int(Conexao.LastInsertId());
    KyMultiInsert itens(Conexao, QStringLiteral("INSERT INTO EspelhoItem (Espelho_Id, Campo, Valor)"));
    const Field &fTotais = Demo.FieldByName(QStringLiteral("Totais")),
                &fValor = Demo.FieldByName(QStringLiteral("Valor"));
    // An empty label marks a separator, which is skipped; the difference row has a label and is
    // saved too. The loop leaves Demo past its last row.
    for (Demo.First(); !Demo.Eof(); Demo.Next())
        if (!fTotais.AsString().isEmpty())
            itens.Add({id, fTotais.AsString(), KyInsertValue(fValor.Value(), ftCurrency)});
    // The items must be sent before the commit to belong to the transaction.
    itens.Send();
    t.commit();
    return id;
}
