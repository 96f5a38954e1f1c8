/*
 * Builds two in-memory tables of penalties per agency, one for refunds and one for rebookings,
 * each closed by a total row. The database groups and sums the refunds, while the rebookings are
 * read row by row and added up in a map, because their agency and day are parsed out of the
 * history text. Both paths lay out the dataset first, collect rows of one shared shape and hand
 * them to one writer. A ticket's value comes from one shared SQL expression, to which only the
 * refunds add the boarding fee.
 */
#include "MultaDevolucaoRemarcacao.h"

#include "HistoricoPassagem.h"
#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QDate>
#include <QMap>

#include <vector>

namespace {

// Joined to its label and looked for inside mOp, so this text has to match what the history
// entries hold, accents included; it decides which earlier entries disqualify a later one.
const QString SOperacaoRemarcacao = QStringLiteral("Remarcação de passagem");

// The agency's parameter name is passed in because it has to equal the placeholder in the caller's
// SQL.
SqlBinds Binds(const TParametrosMultaDevolucao& P, const char* Agencia)
{
    // A blank code is bound as null, which the query's IS NULL test turns into no agency filter;
    // an empty text would be compared as if it were a code.
    const QString a = P.Agencia_Codigo.trimmed();
    return {{"DataInicial", P.DataInicial, ftDate},
            {"DataFinal", P.DataFinal, ftDate},
            {Agencia, a.isEmpty() ? Variant::null() : Variant(a)}};
}

// The fare column's name differs between the two statements, but the order of the four columns
// does not: Gravar appends its values by position, so a column moved here must move there too.
void Preparar(TKyClientDataSet& Dados, const char* Tarifa, const char* RotuloTarifa, const char* RotuloQuantidade,
              const char* RotuloMulta)
{
    Dados.Criar({{"Agencia", ftString, 40, "Agência emitente", 40},
                 {Tarifa, ftCurrency, 0, RotuloTarifa, 12},
                 {"Quantidade", ftInteger, 0, RotuloQuantidade, 10},
                 {"Multa", ftCurrency, 0, RotuloMulta, 12}});
    SetFieldDisplay(Dados, QStringLiteral("Quantidade"), QString::fromUtf8(RotuloQuantidade), 10, FmtInteger);
}

// One agency's row before it is written. While rebookings are being added up Agencia stays empty,
// since the map's key holds the code; the text is filled in at the end.
struct TLinhaMulta {
    QString Agencia = {};
    Currency Tarifa = {};
    qint64 Quantidade = 0;
    Currency Multa = {};
};

// Takes the rows by value because it appends the total to them. With no rows at all the table
// still gets a total line of zeros.
void Gravar(TKyClientDataSet& Dados, std::vector<TLinhaMulta> Linhas)
{
    TLinhaMulta total{.Agencia = QStringLiteral("TOTAL")};
    for (const TLinhaMulta& l : Linhas) {
        total.Tarifa += l.Tarifa;
        total.Quantidade += l.Quantidade;
        total.Multa += l.Multa;
    }
    // Appended after the summing loop, so the total never counts itself.
    Linhas.push_back(total);
    std::vector<std::vector<Variant>> registros;
    registros.reserve(Linhas.size());
    // The text is cut to the 40 characters the Agencia column was created with.
    for (const TLinhaMulta& l : Linhas)
        registros.push_back({l.Agencia.left(40), l.Tarifa, l.Quantidade, l.Multa});
    Dados.AppendRecords(std::move(registros));
    Dados.First();
}

// SQL for a ticket's value: fare, insurance, toll and ferry, less its discounts. Each column goes
// through IFNULL because a single NULL would turn the whole sum into NULL. TaxaEmb is pasted
// straight after the last addend, so it must bring its own leading plus sign or be empty.
QString ValorPassagem(const QString& TaxaEmb)
{
    return QStringLiteral("IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)"
                          " + IFNULL(Passagem.Balsa, 0)%1 - %2")
        .arg(TaxaEmb, SqlDescontosPassagem(QStringLiteral("Passagem")));
}

} // namespace

// The penalty is worked out on each agency's sum, not ticket by ticket, so cents are not rounded
// per ticket.
void ProcessarMultaDevolucao(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosMultaDevolucao& P)
{
    Preparar(Dados, "Tarifa", "Total devolvido", "Qtd. devolvido", "Multa 5%");
    // Counts refunded items, so a refund of three tickets adds 3. The boarding fee enters the sum
    // only when the refund gave it back, and a refund with a cancellation row is left out
    // altogether.
    const QString sql =
        QStringLiteral(R"(SELECT CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS Agencia,
       COUNT(*) AS Quantidade, SUM(%1) AS Tarifa
  FROM DevolucaoPassagem AS Devolucao
  JOIN DevolucaoPassagemItem AS Item ON Item.DevolucaoPassagem_Id = Devolucao.Id
  JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = Item.MVDQA50_Id
  JOIN Seccionamento AS Agencia ON Agencia.Id = Devolucao.Seccionamento_Id_AgenciaEmitente
 WHERE Devolucao.CobrarMulta = 1 AND Devolucao.DataRegistro BETWEEN :DataInicial AND :DataFinal
   AND (:Agencia_Codigo IS NULL OR Agencia.Codigo = :Agencia_Codigo)
   AND NOT EXISTS (SELECT 1 FROM DevolucaoPassagemCancel AS Cancel WHERE Cancel.DevolucaoPassagem_Id = Devolucao.Id)
 GROUP BY Agencia.Id
 ORDER BY Agencia)")
            .arg(ValorPassagem(QStringLiteral(" + IF(Devolucao.DevolverTaxaEmb = 1, IFNULL(Passagem.TaxaEmb, 0), 0)")));
    auto q = KyOpenQuery(Conexao, sql, Binds(P, "Agencia_Codigo"));
    std::vector<TLinhaMulta> linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        const Currency tarifa = q->FieldByName("Tarifa").AsCurrency();
        // The penalty starts from the sum before its own rounding: 250.50 * 5 / 100 = 12.525, kept
        // to three places.
        linhas.push_back({.Agencia = q->FieldByName("Agencia").AsString(),
                          .Tarifa = tarifa.rounded(3),
                          .Quantidade = q->FieldByName("Quantidade").AsInt64(),
                          .Multa = (tarifa * 5 / 100).rounded(3)});
    }
    Gravar(Dados, std::move(linhas));
}

// Narrows in two stages: the query picks candidates by day and drops repeated rebookings, then the
// loop applies the period and the agency to what the history text itself says. The penalty is the
// stored VendaRemarcacao.Valor, not a percentage computed here.
void ProcessarMultaRemarcacao(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosMultaDevolucao& P)
{
    Preparar(Dados, "TotalTarifa", "Total tarifa", "Qtd. remarcação", "Multa 20%");
    // A rebooking counts by the first entry of its ticket's history with the rebooking operation.
    // The history's indexed rebooking day finds the entries of the period, the day this reader
    // takes from every entry it would accept; each is kept when no earlier entry of its ticket
    // has the operation, whatever that entry says, and whenever its sale was registered.
    const auto ordem = [](const char* t) {
        // Compares cOrdem as a number, so that 10 comes after 9, where text order would put it
        // before. A value that is not all digits counts as 0, and entries with equal numbers are
        // ranked by Id.
        return QStringLiteral("IF(TRIM(%1.cOrdem) REGEXP '^[0-9]+$', CAST(TRIM(%1.cOrdem) AS UNSIGNED), 0)")
            .arg(QLatin1String(t));
    };
    // MySQL rejects the statement if either index named in FORCE INDEX does not exist, so renaming
    // one means changing it here as well.
    const QString sql = QStringLiteral(R"(SELECT %1 AS Tarifa, VendaRemarcacao.Valor, Historico.mOp AS Historico
  FROM RoDaz.MZVDA63 AS Historico FORCE INDEX (IX_MZVDA63_DiaRemarcacao)
  JOIN RoDaz.MVDQA50 AS Passagem
    ON Passagem.Codigo = Historico.cCodigo AND Passagem.Modelo = Historico.cMod
   AND Passagem.Serie = Historico.cSerie AND Passagem.Bilhete = Historico.cBilhet
  JOIN VendaRemarcacao ON VendaRemarcacao.Mvdqa50_Id = Passagem.Id
 WHERE Historico.nDiaRemarcacao BETWEEN :DiaInicial AND :DiaFinal AND VendaRemarcacao.Valor > 0
   AND NOT EXISTS (SELECT 1 FROM RoDaz.MZVDA63 AS Anterior FORCE INDEX (UK_MZVDA63_Ordem)
        WHERE Anterior.cCodigo = Passagem.Codigo AND Anterior.cMod = Passagem.Modelo
          AND Anterior.cSerie = Passagem.Serie AND Anterior.cBilhet = Passagem.Bilhete
          AND Anterior.mOp LIKE CONCAT('%', :Operacao, '%')
          AND (%2 < %3 OR (%2 = %3 AND Anterior.Id < Historico.Id))))")
                            .arg(ValorPassagem(QString()), ordem("Anterior"), ordem("Historico"));
    // Packs a date into one number whose order is the date order, which is what lets BETWEEN work
    // on it: year 2031, month 3, day 5 gives 20310000 + 300 + 5 = 20310305.
    const auto dia = [](TDateTime d) {
        const QDate q = d.toQDate();
        return q.year() * 10000 + q.month() * 100 + q.day();
    };
    auto q = KyOpenQuery(Conexao, sql,
                         {{"DiaInicial", dia(P.DataInicial)},
                          {"DiaFinal", dia(P.DataFinal)},
                          {"Operacao", THistoricoPassagem::Rotulo(QStringLiteral("Operação")) + SOperacaoRemarcacao}});
    const QString agencia = P.Agencia_Codigo.trimmed();
    QMap<QString, TLinhaMulta> porAgencia;
    // The references follow the cursor, so the fields are looked up by name once instead of on
    // every row.
    const Field &fHistorico = q->FieldByName("Historico"), &fTarifa = q->FieldByName("Tarifa"),
                &fValor = q->FieldByName("Valor");
    for (q->First(); !q->Eof(); q->Next()) {
        const TLeituraHistoricoPassagem h(fHistorico.AsString());
        const std::optional<TDateTime> dia = h.Data();
        // An entry whose text yields no date is skipped; both ends of the period are included.
        if (!dia || *dia < P.DataInicial || *dia > P.DataFinal)
            continue;
        const QString codigo = h.Seccionamento_Codigo();
        if (!agencia.isEmpty() && codigo != agencia)
            continue;
        // Indexing the map creates a zero row for a new code, so this comes after the filters;
        // otherwise agencies with nothing to show would appear. The map also keeps the rows in
        // code order.
        TLinhaMulta& l = porAgencia[codigo];
        ++l.Quantidade;
        l.Tarifa += fTarifa.AsCurrency();
        l.Multa += fValor.AsCurrency();
    }
    // The sections' names, whatever the user's sectors, in one look-up.
    QMap<QString, QString> nomes;
    // Without agencies the IN list would be empty, which is not valid SQL.
    if (!porAgencia.isEmpty()) {
        QList<Variant> codigos;
        for (const QString& c : porAgencia.keys())
            codigos << Variant(c);
        SqlBinds bn;
        const QString lista = KyBindList("Codigo", codigos, bn);
        auto n = KyOpenQuery(
            Conexao, QStringLiteral("SELECT Codigo, Nome FROM Seccionamento WHERE Codigo IN (%1)").arg(lista), bn);
        for (n->First(); !n->Eof(); n->Next())
            nomes.insert(n->FieldAt(0).AsString(), n->FieldAt(1).AsString());
    }
    std::vector<TLinhaMulta> linhas;
    for (auto it = porAgencia.begin(); it != porAgencia.end(); ++it) {
        TLinhaMulta l = it.value();
        // A code with no section found keeps its row and amounts and simply shows no name after
        // the dash.
        l.Agencia = it.key() + QStringLiteral(" - ") + nomes.value(it.key());
        linhas.push_back(l);
    }
    Gravar(Dados, std::move(linhas));
}
