/*
 * Loads the courtesy tickets of a sale period into an in-memory dataset and prices each one.
 * PrepararCortesia lays out the empty columns; ProcessarCortesia calls it first, runs one query,
 * then walks the tickets and asks the fare engine for each fare it has not yet found. Finished
 * records gather in a vector and reach the dataset together after the last ticket. The two
 * functions are tied by position: the values of a record follow the order in which the columns are
 * created.
 */
#include "LiberacaoCortesia.h"

#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyTarifaTS.h"
#include "SqlConnection.h"

#include <QHash>

// The order of these fields is a contract with ProcessarCortesia, which fills records by position:
// twelve values copied from the query, then the computed Tarifa. The text sizes of Agencia,
// Itinerario, Linha and Passageiro (40, 40, 7 and 50) equal the LEFT cuts in its SELECT, so change
// both together.
void PrepararCortesia(TKyClientDataSet& Passagem)
{
    Passagem.Criar({{"Empresa", ftString, 6},
                    {"Modelo", ftString, 7},
                    {"Serie", ftString, 5},
                    {"Bilhete", ftString, 12},
                    {"Agencia", ftString, 40},
                    {"Itinerario", ftString, 40},
                    {"Linha", ftString, 7},
                    {"DataSaida", ftDateTime},
                    {"HoraSaida", ftTime},
                    {"Viagem", ftDate},
                    {"HoraViagem", ftTime},
                    {"Passageiro", ftString, 50},
                    {"Tarifa", ftCurrency}});
}

void ProcessarCortesia(TKyClientDataSet& Passagem, SqlConnection& Conexao, const TParametrosCortesia& P,
                       const std::function<void()>& Passo)
{
    // A load starts from an empty result, so a cancelled or failed one leaves nothing behind.
    PrepararCortesia(Passagem);
    // A blank agency is bound as null, which makes the ":pAgencia_Codigo IS NULL" branch true and
    // lets every agency through. BETWEEN takes in both end dates. The left joins keep a ticket
    // whose agency or stops are not registered, and IFNULL stops a missing name from turning the
    // whole CONCAT into null.
    const QString agencia = P.Agencia_Codigo.trimmed();
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Passagem.Codigo AS Empresa, TRIM(Passagem.Modelo) AS Modelo,
       TRIM(Passagem.Serie) AS Serie, TRIM(Passagem.Bilhete) AS Bilhete,
       LEFT(CONCAT(Passagem.CodAgExt, ' - ', IFNULL(Agencia.Nome, '')), 40) AS Agencia,
       LEFT(CONCAT(IFNULL(Embarque.Nome, ''), ' x ', IFNULL(Desembarque.Nome, '')), 40) AS Itinerario,
       LEFT(Passagem.CodLin, 7) AS Linha, Passagem.Saida AS DataSaida, Passagem.HorInic AS HoraSaida,
       Passagem.Viagem, Passagem.HorPart AS HoraViagem, LEFT(UPPER(Passagem.NomePass), 50) AS Passageiro,
       Passagem.CodEmb AS Embarque_Codigo, Passagem.Desemb AS Desembarque_Codigo,
       Passagem.CodOrig AS Origem_Codigo, Passagem.CodDes AS Destino_Codigo, Passagem.Venda,
       Passagem.Categ AS Categoria
  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
  LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
  LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb
  LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb
 WHERE Passagem.Venda BETWEEN :pDataInicial AND :pDataFinal AND Passagem.SitBilh = 'N'
   AND TRIM(Passagem.Modelo) IN ('66', '166')
   AND (:pAgencia_Codigo IS NULL OR Passagem.CodAgExt = :pAgencia_Codigo)
 ORDER BY Agencia.Nome, Passagem.Venda)"),
                         {{"pDataInicial", P.DataInicial, ftDate},
                          {"pDataFinal", P.DataFinal, ftDate},
                          {"pAgencia_Codigo", agencia.isEmpty() ? Variant::null() : Variant(agencia)}});
    // The same names in the same order as the first twelve fields of PrepararCortesia. The
    // remaining columns of the query feed the fare search only and are not shown.
    static const char* const descritivos[] = {"Empresa",   "Modelo",     "Serie",      "Bilhete",
                                              "Agencia",   "Itinerario", "Linha",      "DataSaida",
                                              "HoraSaida", "Viagem",     "HoraViagem", "Passageiro"};
    // Fields are looked up by name once, before the loop, and the pointers are then read again on
    // each row. They belong to the query, so q must outlive them.
    std::vector<const Field*> origem;
    for (const char* c : descritivos)
        origem.push_back(&q->FieldByName(c));
    const Field &fEmbarque = q->FieldByName("Embarque_Codigo"), &fDesembarque = q->FieldByName("Desembarque_Codigo"),
                &fOrigem = q->FieldByName("Origem_Codigo"), &fDestino = q->FieldByName("Destino_Codigo"),
                &fVenda = q->FieldByName("Venda"), &fCategoria = q->FieldByName("Categoria"),
                &fLinha = q->FieldByName("Linha");
    // Tickets of one line, stretch, category and sale day have one fare (the engine's date is the
    // day): it is asked for once, at the first of them, and given to every such ticket.
    TKyTarifaTS tarifa;
    // Fares already asked for in this load, by the key built below. It is local, so the next load
    // asks the engine again.
    QHash<QString, Currency> precos;
    // Rows wait here until the loop ends. If Passo or the fare search throws midway, the dataset
    // still holds no ticket.
    std::vector<std::vector<Variant>> registros;
    for (q->First(); !q->Eof(); q->Next()) {
        // Passo is optional, and calling an empty std::function would throw.
        if (Passo)
            Passo();
        std::vector<Variant> r;
        // One place more than the copied fields, for the fare.
        r.reserve(origem.size() + 1);
        for (const Field* f : origem)
            r.push_back(f->Value());
        const TConsultaTarifa consulta{.Connection = &Conexao,
                                       .Linha = fLinha.AsString(),
                                       .Origem = fOrigem.AsString(),
                                       .Destino = fDestino.AsString(),
                                       .Embarque = fEmbarque.AsString(),
                                       .Desembarque = fDesembarque.AsString(),
                                       .Categoria = fCategoria.AsString(),
                                       .DataOperacao = fVenda.AsDateTime(),
                                       .BuscarLinhaEstadual = true,
                                       .BuscarAdicionalLista = true};
        // The separator keeps neighbouring codes apart: without it, line "12" with origin "3" and
        // line "1" with origin "23" would both give "123" and share a fare. Every ticket-dependent
        // value given to the engine must also be part of the key, or tickets with different fares
        // would get the same one.
        const QChar s(0x1F);
        const QString chave = consulta.Linha + s + consulta.Origem + s + consulta.Destino + s + consulta.Embarque + s
                              + consulta.Desembarque + s + consulta.Categoria + s
                              + consulta.DataOperacao.toQDate().toString(Qt::ISODate);
        auto preco = precos.find(chave);
        // A search that finds nothing is stored too, as zero, so the engine is not asked again for
        // the same key. For example, fare 50, insurance 2, boarding fee 3, add-on 5 and discount
        // 10 give 50 + 2 + 3 + 5 - 10 = 50. The zero is what the screen looks for when it colours
        // rows without a fare.
        if (preco == precos.end()) {
            const bool achou = tarifa.Busca(consulta);
            preco = precos.insert(chave, achou ? tarifa.Tarifa() + tarifa.Seguro() + tarifa.TaxaEmbarque()
                                                     + tarifa.Adicional() - tarifa.DescontoRecurso()
                                               : Currency());
        }
        // The fare goes last, matching the position of Tarifa.
        r.push_back(*preco);
        registros.push_back(std::move(r));
    }
    Passagem.AppendRecords(std::move(registros));
    Passagem.First();
}
