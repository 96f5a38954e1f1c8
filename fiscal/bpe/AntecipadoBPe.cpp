/*
 * Runs one query for the tickets and copies its rows into a client dataset that the caller owns.
 * The optional filters are collected first as SQL text with matching binds, then inserted into the
 * inner WHERE. The rows are gathered as lists of values in a fixed column order, which the dataset
 * definition at the end has to repeat.
 */
#include "AntecipadoBPe.h"

#include "KyDBClient.h"
#include "KyQuery.h"

// The sale item and the polo are each picked by a MIN(Id) subquery, so several authorised items or
// several polos do not repeat a ticket. The outer SELECT compares the dates of the newest
// document: emitted on the 10th at 09:00 for boarding on the 12th at 14:00 is kept, emitted on the
// 10th at 16:00 is not. A ticket with no document has null dates, fails both comparisons and is
// left out.
std::unique_ptr<TKyClientDataSet> CarregarAntecipadoBPe(SqlConnection& Conexao, const TParametrosAntecipadoBPe& P,
                                                        const std::function<bool()>& Continuar)
{
    // Each filter adds its text and its bind together, since a placeholder without its bind would
    // break the query. Every piece starts with AND because it lands behind the last condition of
    // the inner WHERE. The text goes in through arg() at %1; the percent sign in 'BPE%' is
    // followed by a quote, so arg() does not take it for a marker. Keep that in mind when adding
    // LIKE patterns.
    SqlBinds binds;
    QString filtros;
    // Only the placeholder name goes into the SQL text; the value itself travels as a bind.
    if (!P.Empresa_Codigo.isEmpty()) {
        filtros += QStringLiteral(" AND Passagem.Codigo = :Empresa");
        binds.push_back({"Empresa", P.Empresa_Codigo});
    }
    // A filled agency code takes precedence over the list of ids, and with both empty there is no
    // agency condition. The issuer is left joined, so a ticket whose issuing section is not found
    // appears in an unfiltered search but drops out as soon as an agency or state filter is set.
    if (!P.Agencia_Codigo.isEmpty()) {
        filtros += QStringLiteral(" AND Emissor.Codigo = :Agencia");
        binds.push_back({"Agencia", P.Agencia_Codigo});
    } else if (!P.Agencias.isEmpty()) {
        QList<Variant> ids;
        for (int id : P.Agencias)
            ids << id;
        // KyBindList receives binds so the id values can join the other parameters, and its result
        // becomes the text inside IN. The empty list never gets here, which avoids an invalid IN
        // ().
        filtros += QStringLiteral(" AND Emissor.Id IN (%1)").arg(KyBindList("Agencia", ids, binds));
    }
    if (!P.UF.isEmpty()) {
        filtros += QStringLiteral(" AND UFEmissor.Sigla = :UF");
        binds.push_back({"UF", P.UF});
    }
    // Either limit may be missing, which leaves that side of the period open. Both comparisons
    // include the limit itself, and the date is bound as year-month-day text without a time.
    if (!P.DataInicial.isZero()) {
        filtros += QStringLiteral(" AND Passagem.Venda >= :DataInicial");
        binds.push_back({"DataInicial", P.DataInicial.toQDate().toString(QStringLiteral("yyyy-MM-dd"))});
    }
    if (!P.DataFinal.isZero()) {
        filtros += QStringLiteral(" AND Passagem.Venda <= :DataFinal");
        binds.push_back({"DataFinal", P.DataFinal.toQDate().toString(QStringLiteral("yyyy-MM-dd"))});
    }
    // The document of a ticket is the newest of the key its authorised sale item names; the time of
    // day decides, whatever the days between emission and boarding.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT * FROM (
        SELECT CONCAT(Emissor.Codigo, ' - ', Emissor.Nome) AS Emissor, UFEmissor.Sigla AS Emissor_UF,
               CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) AS CEEM_Descricao,
               (SELECT Doc.DataHoraEmissao FROM BPe.BPe AS Doc WHERE Doc.ChaveAcesso_Id = Chave.Id
                 ORDER BY Doc.Id DESC LIMIT 1) AS DataHoraEmissao,
               (SELECT Doc.DataHoraEmbarque FROM BPe.BPe AS Doc WHERE Doc.ChaveAcesso_Id = Chave.Id
                 ORDER BY Doc.Id DESC LIMIT 1) AS DataHoraEmbarque,
               CONCAT(TRIM(Passagem.Codigo), ' - ', COALESCE(EmpresaPessoa.Nome, '')) AS Agenciadora,
               Passagem.Codigo, TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie, Passagem.Bilhete,
               COALESCE(Passagem.Tarifa, 0) + COALESCE(Complemento.IntermediacaoValor, 0) + COALESCE(Passagem.Seguro, 0)
                 + COALESCE(Passagem.Balsa, 0) + COALESCE(Passagem.Pedagio, 0) + COALESCE(Passagem.TaxaEmb, 0)
                 - COALESCE((SELECT SUM(Desconto.ValorDesconto) FROM RoDaz.DescontoItem AS Desconto
                              WHERE Desconto.Empresa = Passagem.Codigo AND TRIM(Desconto.Modelo) = TRIM(Passagem.Modelo)
                                AND TRIM(Desconto.Serie) = TRIM(Passagem.Serie)
                                AND Desconto.Bilhete = Passagem.Bilhete), 0) AS ValorPago,
               CONCAT(Passagem.CodLin, ' - ', COALESCE(Func_LinhaDescricao(Passagem.CodLin), '')) AS Linha_Descricao,
               IF(UFEmbarque.Id = UFDesembarque.Id, 'Estadual', 'Federal') AS Linha_Tipo,
               Passagem.Saida AS Horario_DataSaida, Passagem.HorInic AS Horario_HoraSaida,
               IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Horario_Sentido,
               CONCAT(Embarque.Nome, ' x ', Desembarque.Nome) AS Itinerario,
               Passagem.Categ AS Categoria, Passagem.Poltrona,
               CASE Passagem.SitBilh WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADA' WHEN 'D' THEN 'DEVOLVIDA'
                    WHEN 'S' THEN 'SUBSTITUIDA' WHEN 'E' THEN 'EMITIDA' END AS TipoSituacao
          FROM RoDaz.MVDQA50 AS Passagem
          JOIN qbx.VendaItemBPe AS Item ON Item.Id = (SELECT MIN(Autorizado.Id) FROM qbx.VendaItemBPe AS Autorizado
                                                      WHERE Autorizado.MVDQA50_Id = Passagem.Id AND Autorizado.Protocolo > 0)
          LEFT JOIN BPe.ChaveAcesso AS Chave ON Chave.Id = BPe.ChaveAcessoBuscar('PRODUCAO', Item.ChaveAcesso)
          LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
          LEFT JOIN qbx.Seccionamento AS Emissor ON Emissor.Codigo = Passagem.CodAgExt
          LEFT JOIN qbx.Localidade AS LocEmissor ON LocEmissor.Id = Emissor.Localidade_Id
          LEFT JOIN qbx.UF AS UFEmissor ON UFEmissor.Id = LocEmissor.UF_Id
          LEFT JOIN qbx.PoloSeccionamento AS Polo ON Polo.Id = (SELECT MIN(P.Id) FROM qbx.PoloSeccionamento AS P
                                                                 WHERE P.Seccionamento_Id = Emissor.Id)
          LEFT JOIN qbx.Polo AS PoloCEEM ON PoloCEEM.Id = Polo.Polo_Id
          LEFT JOIN qbx.CEEM AS CEEM ON CEEM.Id = PoloCEEM.CEEM_Id
          LEFT JOIN qbx.PessoaEmpresa AS Empresa ON Empresa.Codigo = Passagem.Codigo
          LEFT JOIN qbx.Pessoa AS EmpresaPessoa ON EmpresaPessoa.Id = Empresa.Pessoa_Id
          JOIN qbx.Seccionamento AS Embarque ON Embarque.Codigo = COALESCE(NULLIF(Passagem.CodEmb, ''), Passagem.CodOrig)
          JOIN qbx.Localidade AS LocEmbarque ON LocEmbarque.Id = Embarque.Localidade_Id
          JOIN qbx.UF AS UFEmbarque ON UFEmbarque.Id = LocEmbarque.UF_Id
          JOIN qbx.Seccionamento AS Desembarque ON Desembarque.Codigo = COALESCE(NULLIF(Passagem.Desemb, ''), Passagem.CodDes)
          JOIN qbx.Localidade AS LocDesembarque ON LocDesembarque.Id = Desembarque.Localidade_Id
          JOIN qbx.UF AS UFDesembarque ON UFDesembarque.Id = LocDesembarque.UF_Id
         WHERE Passagem.SitBilh = 'N' AND TRIM(Passagem.Modelo) LIKE 'BPE%' AND CHAR_LENGTH(TRIM(Passagem.Serie)) = 3
           AND EXISTS (SELECT 1 FROM qbx.PassagemVinculo AS Vinculo
                         JOIN RoDaz.MVDQA50 AS Voucher ON Voucher.Id = Vinculo.Passagem_Id_Principal
                        WHERE Vinculo.Passagem_Id_Vinculada = Passagem.Id AND Vinculo.Tipo = 10
                          AND TRIM(Voucher.Modelo) = 'VOUCHER' AND Voucher.SitBilh = 'E')%1) AS Linhas
         WHERE DATE(Linhas.DataHoraEmissao) <= DATE(Linhas.DataHoraEmbarque)
           AND TIME(Linhas.DataHoraEmissao) < TIME(Linhas.DataHoraEmbarque)
         ORDER BY Linhas.DataHoraEmissao, Linhas.Bilhete)")
                             .arg(filtros),
                         binds);
    // The order here must be the order of the columns given to Criar below, because each row is
    // handed over as a plain list of values. Moving a name in just one of the two lists would put
    // values under the wrong heading. TipoSituacao comes out as NORMAL on every row, since the
    // query only admits SitBilh 'N'.
    const char* const colunas[] = {"Emissor",
                                   "Emissor_UF",
                                   "CEEM_Descricao",
                                   "DataHoraEmissao",
                                   "DataHoraEmbarque",
                                   "Agenciadora",
                                   "Codigo",
                                   "Modelo",
                                   "Serie",
                                   "Bilhete",
                                   "ValorPago",
                                   "Linha_Descricao",
                                   "Linha_Tipo",
                                   "Horario_DataSaida",
                                   "Horario_HoraSaida",
                                   "Horario_Sentido",
                                   "Itinerario",
                                   "Categoria",
                                   "Poltrona",
                                   "TipoSituacao"};
    std::vector<std::vector<Variant>> linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        // An empty function counts as false in the test, so without a callback all rows are read.
        // The question comes before the row is copied: if the fourth call answers false, three
        // rows remain. The function still returns a dataset then, so the caller has to remember
        // that it stopped the load.
        if (Continuar && !Continuar())
            break;
        std::vector<Variant> l;
        // ValorPago is the only column read as currency; the others keep the value the query
        // delivers. It is the sum of the fare and its charges less the ticket's discounts: fare
        // 100.00, intermediation 5.00, insurance 2.00, no ferry, toll 3.00 and boarding fee 6.00
        // make 116.00, and discounts of 4.00 and 1.00 leave 111.00. Missing parts count as zero.
        for (const char* c : colunas)
            l.push_back(qstrcmp(c, "ValorPago") == 0 ? Variant(q->FieldByName(c).AsCurrency())
                                                     : q->FieldByName(QLatin1String(c)).Value());
        linhas.push_back(std::move(l));
    }
    auto r = std::make_unique<TKyClientDataSet>();
    // Codigo is hidden because Agenciadora already shows it in front of the company name, yet its
    // value remains readable from the dataset.
    r->Criar({{.Nome = "Emissor", .Tipo = ftString, .Tamanho = 120, .Rotulo = "Emissor", .Largura = 35},
              {.Nome = "Emissor_UF", .Tipo = ftString, .Tamanho = 2, .Rotulo = "Emissor UF", .Largura = 10},
              {.Nome = "CEEM_Descricao", .Tipo = ftString, .Tamanho = 120, .Rotulo = "CEEM", .Largura = 35},
              {.Nome = "DataHoraEmissao", .Tipo = ftDateTime, .Rotulo = "Emissão", .Largura = 18},
              {.Nome = "DataHoraEmbarque", .Tipo = ftDateTime, .Rotulo = "Embarque", .Largura = 18},
              {.Nome = "Agenciadora", .Tipo = ftString, .Tamanho = 120, .Rotulo = "Agenciadora", .Largura = 55},
              {.Nome = "Codigo", .Tipo = ftString, .Tamanho = 10, .Opcoes = coOculto},
              {.Nome = "Modelo", .Tipo = ftString, .Tamanho = 15, .Rotulo = "Modelo", .Largura = 12},
              {.Nome = "Serie", .Tipo = ftString, .Tamanho = 10, .Rotulo = "Série", .Largura = 7},
              {.Nome = "Bilhete", .Tipo = ftString, .Tamanho = 15, .Rotulo = "Bilhete", .Largura = 12},
              {.Nome = "ValorPago", .Tipo = ftCurrency, .Rotulo = "Valor pago", .Largura = 15},
              {.Nome = "Linha_Descricao", .Tipo = ftString, .Tamanho = 220, .Rotulo = "Linha", .Largura = 55},
              {.Nome = "Linha_Tipo", .Tipo = ftString, .Tamanho = 20, .Rotulo = "Tipo", .Largura = 12},
              {.Nome = "Horario_DataSaida", .Tipo = ftDate, .Rotulo = "Data saída", .Largura = 10},
              {.Nome = "Horario_HoraSaida", .Tipo = ftTime, .Rotulo = "Hora saída", .Largura = 10},
              {.Nome = "Horario_Sentido", .Tipo = ftString, .Tamanho = 7, .Rotulo = "Sentido", .Largura = 7},
              {.Nome = "Itinerario", .Tipo = ftString, .Tamanho = 210, .Rotulo = "Itinerário", .Largura = 45},
              {.Nome = "Categoria", .Tipo = ftString, .Tamanho = 10, .Rotulo = "Categoria", .Largura = 10},
              {.Nome = "Poltrona", .Tipo = ftString, .Tamanho = 10, .Rotulo = "Poltrona", .Largura = 10},
              {.Nome = "TipoSituacao", .Tipo = ftString, .Tamanho = 15, .Rotulo = "Situação", .Largura = 17}},
             std::move(linhas));
    // The field exists only after Criar, so its display format is set last. It affects the shown
    // text, with grouped thousands and two decimals, and not the stored value.
    r->FieldByName(QStringLiteral("ValorPago")).setDisplayFormat(QStringLiteral("#,##0.00"));
    return r;
}
