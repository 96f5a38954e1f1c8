/*
 * Builds the list of on-board vouchers for a period with one SQL statement and returns it as an
 * in-memory dataset. The parameters become bind values plus optional filter text. The query's rows
 * are copied into plain value lists, and these fill a new dataset whose columns carry the titles
 * and widths for display. Because the rows are copied, the result no longer depends on the open
 * query, and the caller owns it alone.
 */
#include "VendaEmbarcada.h"

#include "KyDBClient.h"
#include "KyQuery.h"

// The period is not checked here: a start after the end simply matches nothing. An empty result
// still comes back as a dataset with its columns and no rows, so the caller decides whether that
// is an error.
std::unique_ptr<TKyClientDataSet> CarregarVendaEmbarcada(SqlConnection& Conexao, const TParametrosVendaEmbarcada& P)
{
    // Only the day is sent, so any time held in the parameters is dropped. BETWEEN includes both
    // ends, so the same day given twice selects that one day.
    SqlBinds binds{{"DataInicial", P.DataInicial.toQDate().toString(QStringLiteral("yyyy-MM-dd"))},
                   {"DataFinal", P.DataFinal.toQDate().toString(QStringLiteral("yyyy-MM-dd"))}};
    // Only fixed text goes into the filter; the typed codes travel as binds. Each condition and
    // its bind are added in the same branch and must stay paired. With agency "0012" and no agent,
    // the text gains one condition and the list holds three binds.
    QString filtros;
    if (!P.Agencia_Codigo.isEmpty()) {
        filtros += QStringLiteral(" AND Agencia.Codigo = :Agencia");
        binds.push_back({"Agencia", P.Agencia_Codigo});
    }
    // The employee is LEFT JOINed, so without this condition a voucher whose operator has no
    // employee record still appears, with an empty name after the dash. With it, such vouchers
    // drop out.
    if (!P.Agente_Codigo.isEmpty()) {
        filtros += QStringLiteral(" AND Agente.CodigoZVD = :Agente");
        binds.push_back({"Agente", P.Agente_Codigo});
    }
    // Every part of Valor goes through COALESCE, since one NULL would make the whole sum NULL:
    // fare 100, insurance 5, toll 3 and discounts of 10 give 98. PassagemEmitida takes the lowest
    // link Id of type 3 or 10 and is NULL without one, while the NOT EXISTS looks at type 3 alone.
    // Origem and Destino supply no column, yet as inner joins they drop vouchers whose places are
    // not registered. The filter text lands right after :DataFinal, hence its leading space.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT Passagem.Id, Passagem.Codigo AS Empresa, TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie,
               TRIM(Passagem.Bilhete) AS Bilhete,
               CASE Passagem.SitBilh WHEN 'N' THEN 'Normal' WHEN 'C' THEN 'Cancelada' WHEN 'D' THEN 'Devolvida'
                    WHEN 'S' THEN 'Substituída' WHEN 'E' THEN 'Emitida' ELSE Passagem.SitBilh END AS Situacao,
               CONCAT(Agencia.Codigo, ' - ', Agencia.Nome) AS Agencia,
               CONCAT(COALESCE(Passagem.Operador, ''), ' - ', COALESCE(AgentePessoa.Nome, '')) AS Emissor,
               COALESCE(Passagem.Tarifa, 0) + COALESCE(Complemento.IntermediacaoValor, 0) + COALESCE(Passagem.Seguro, 0)
                 + COALESCE(Passagem.Balsa, 0) + COALESCE(Passagem.Pedagio, 0) + COALESCE(Passagem.TaxaEmb, 0)
                 - COALESCE((SELECT SUM(Desconto.ValorDesconto) FROM RoDaz.DescontoItem AS Desconto
                              WHERE Desconto.Empresa = Passagem.Codigo AND TRIM(Desconto.Modelo) = TRIM(Passagem.Modelo)
                                AND TRIM(Desconto.Serie) = TRIM(Passagem.Serie)
                                AND Desconto.Bilhete = Passagem.Bilhete), 0) AS Valor,
               (SELECT CONCAT(Emitida.Codigo, ' / ', TRIM(Emitida.Modelo), ' / ', TRIM(Emitida.Serie), ' / ',
                              Emitida.Bilhete)
                  FROM qbx.PassagemVinculo AS Vinculo
                  JOIN RoDaz.MVDQA50 AS Emitida ON Emitida.Id = Vinculo.Passagem_Id_Vinculada
                 WHERE Vinculo.Passagem_Id_Principal = Passagem.Id AND Vinculo.Tipo IN (3, 10)
                 ORDER BY Vinculo.Id LIMIT 1) AS PassagemEmitida,
               Passagem.Venda AS VendaData, Passagem.Hora AS VendaHora, Passagem.DataCaixa
          FROM RoDaz.MVDQA50 AS Passagem
          JOIN qbx.VendaItemBPe AS Item ON Item.MVDQA50_Id = Passagem.Id
          JOIN qbx.Venda AS Venda ON Venda.Id = Item.Venda_Id
          JOIN Embarcado.Passagem AS Embarcada ON Embarcada.MVDQA50_Id = Passagem.Id
          JOIN Embarcado.Venda AS VendaEmbarcada ON VendaEmbarcada.Id = Embarcada.Venda_Id
          JOIN Embarcado.Importacao AS Importacao ON Importacao.Id = VendaEmbarcada.Importacao_Id
          JOIN qbx.Seccionamento AS Agencia ON Agencia.Codigo = Passagem.CodAgExt
          JOIN qbx.Seccionamento AS Origem ON Origem.Codigo = Passagem.CodOrig
          JOIN qbx.Seccionamento AS Destino ON Destino.Codigo = Passagem.CodDes
          LEFT JOIN qbx.PessoaFuncionario AS Agente ON Agente.CodigoZVD = Passagem.Operador
          LEFT JOIN qbx.Pessoa AS AgentePessoa ON AgentePessoa.Id = Agente.Pessoa_Id
          LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
         WHERE TRIM(Passagem.Modelo) = 'VOUCHER'
           AND Passagem.Venda BETWEEN :DataInicial AND :DataFinal%1
           AND NOT EXISTS (SELECT 1 FROM qbx.PassagemVinculo AS Troca
                             JOIN RoDaz.MVDQA50 AS Principal ON Principal.Id = Troca.Passagem_Id_Principal
                            WHERE Troca.Passagem_Id_Vinculada = Passagem.Id AND Troca.Tipo = 3
                              AND Principal.SitBilh IN ('D', 'S'))
         ORDER BY Agencia.Codigo, Passagem.Operador, Passagem.Venda, Passagem.Hora, Passagem.Id)")
                             .arg(filtros),
                         binds);
    // Values are stored by position, without names, so this order must match the column list given
    // to Criar below. Moving one without the other puts values under the wrong column.
    std::vector<std::vector<Variant>> linhas;
    for (q->First(); !q->Eof(); q->Next())
        linhas.push_back({q->FieldByName("Id").Value(), q->FieldByName("Empresa").Value(),
                          q->FieldByName("Modelo").Value(), q->FieldByName("Serie").Value(),
                          q->FieldByName("Bilhete").Value(), q->FieldByName("Situacao").Value(),
                          q->FieldByName("Agencia").Value(), q->FieldByName("Emissor").Value(),
                          Variant(q->FieldByName("Valor").AsCurrency()), q->FieldByName("PassagemEmitida").Value(),
                          q->FieldByName("VendaData").Value(), q->FieldByName("VendaHora").Value(),
                          q->FieldByName("DataCaixa").Value()});
    auto r = std::make_unique<TKyClientDataSet>();
    // The report refers to some of these names as text: Valor and Bilhete in its footer, Empresa
    // when it opens a ticket. DataCaixa is loaded like the others but marked hidden.
    r->Criar({{.Nome = "Id", .Tipo = ftInteger, .Rotulo = "Ident.", .Largura = 10},
              {.Nome = "Empresa", .Tipo = ftString, .Tamanho = 5, .Rotulo = "Empresa", .Largura = 10},
              {.Nome = "Modelo", .Tipo = ftString, .Tamanho = 10, .Rotulo = "Modelo", .Largura = 10},
              {.Nome = "Serie", .Tipo = ftString, .Tamanho = 5, .Rotulo = "Série", .Largura = 7},
              {.Nome = "Bilhete", .Tipo = ftString, .Tamanho = 10, .Rotulo = "Bilhete", .Largura = 12},
              {.Nome = "Situacao", .Tipo = ftString, .Tamanho = 15, .Rotulo = "Situação", .Largura = 12},
              {.Nome = "Agencia", .Tipo = ftString, .Tamanho = 120, .Rotulo = "Agência emitente", .Largura = 40},
              {.Nome = "Emissor", .Tipo = ftString, .Tamanho = 120, .Rotulo = "Agente emitente", .Largura = 35},
              {.Nome = "Valor", .Tipo = ftCurrency, .Rotulo = "Valor pago", .Largura = 12},
              {.Nome = "PassagemEmitida", .Tipo = ftString, .Tamanho = 45, .Rotulo = "Passagem emitida", .Largura = 35},
              {.Nome = "VendaData", .Tipo = ftDate, .Rotulo = "Data da venda", .Largura = 12},
              {.Nome = "VendaHora", .Tipo = ftTime, .Rotulo = "Hora da venda", .Largura = 12},
              {.Nome = "DataCaixa", .Tipo = ftDate, .Rotulo = "Data caixa", .Largura = 14, .Opcoes = coOculto}},
             std::move(linhas));
    // This affects only the text shown; the field keeps its currency value for sums.
    r->FieldByName(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("#,##0.00"));
    return r;
}
