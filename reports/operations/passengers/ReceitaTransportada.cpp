/*
 * Lists tickets with the money paid on them in an in-memory dataset, reading them with one SQL
 * statement. A single field table drives both the empty dataset and the loaded one: it gives the
 * definitions handed to Criar, the order of the values in a row, and the names looked up in the
 * query result. Loading builds the filter and its binds, runs the statement, converts the rows by
 * field type, and only then replaces the list's content. The intermediation percentage is the one
 * column worked out in code instead of SQL.
 */
#include "ReceitaTransportada.h"

#include "DataSet.h"
#include "KyDBClient.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"

namespace {

// Nome serves twice: as the dataset field's name and as the column alias looked up in the query.
// Tamanho is also the length at which loaded text is cut, and is 0 for the types that have no
// length. A null Formato leaves the field's display format as it is.
struct TCampoReceita {
    const char* Nome;
    TFieldType Tipo;
    int Tamanho;
    const char* Rotulo;
    int Largura;
    const char* Formato = nullptr;
    TOpcoesColuna Opcoes = {};
};

// The order here is the order of the dataset's fields and of the values in each loaded row. A new
// entry needs a column of the same name in the SELECT of CarregarReceitaTransportada, or a branch
// of its own there as IntermediacaoPercentagem has. The order of the SELECT itself is free, since
// columns are found by name.
const std::vector<TCampoReceita> CamposReceita = {
    {"Id", ftInteger, 0, "Passagem ID", 11},
    {"Operadora", ftString, 100, "Operadora", 55},
    {"Agenciadora", ftString, 100, "Agenciadora", 55},
    {"Codigo", ftString, 5, "Código", 8, nullptr, coOculto},
    {"Modelo", ftString, 15, "Modelo", 12},
    {"Serie", ftString, 10, "Série", 7},
    {"Bilhete", ftString, 15, "Bilhete", 12},
    {"Poltrona", ftString, 10, "Poltrona", 8},
    {"Situacao", ftString, 30, "Situação", 15},
    {"TipoBilhete", ftString, 20, "Tipo do bilhete", 20},
    {"Venda", ftDateTime, 0, "Data venda", 15},
    {"Viagem", ftDateTime, 0, "Data viagem", 15},
    {"ViagemHora", ftTime, 0, "Hora viagem", 14},
    {"Emissor", ftString, 100, "Emissor", 50},
    {"CEEM_Descricao", ftString, 100, "CEEM", 35},
    {"UF_Autorizadora", ftString, 2, "UF autorizadora", 15},
    {"Origem", ftString, 60, "Origem (embarque)", 50},
    {"Destino", ftString, 60, "Destino (desembarque)", 50},
    {"Linha_Descricao", ftString, 150, "Linha", 60},
    {"Linha_Grupo", ftString, 50, "Tipo linha", 15},
    {"Tipo_Servico", ftString, 20, "Tipo serviço", 15},
    {"SaidaData", ftDate, 0, "Data saída", 14},
    {"SaidaHora", ftTime, 0, "Hora saída", 14},
    {"Horario_Sentido", ftString, 10, "Sentido", 10},
    {"Check_In", ftString, 20, "Check-in", 8},
    {"OrigemCodigo", ftString, 40, "Origem código", 12},
    {"OrigemModelo", ftString, 15, "Origem modelo", 12},
    {"OrigemSerie", ftString, 10, "Origem série", 12},
    {"OrigemBilhete", ftString, 15, "Origem bilhete", 12},
    {"OrigemVenda", ftDateTime, 0, "Origem data venda", 18},
    {"Venda_Id", ftInteger, 0, "Número pedido", 15},
    {"ValorAgenciadora", ftCurrency, 0, "Valor agenciadora", 15, "#,##0.00"},
    {"ValorEmpresaOperadora", ftCurrency, 0, "Valor operadora", 15, "#,##0.00"},
    {"Receita", ftCurrency, 0, "Total pago", 15, "#,##0.00"},
    {"IntermediacaoPercentagem", ftCurrency, 0, "Intermediação %", 15, "#,##0.00%"},
    {"Tarifa", ftCurrency, 0, "Tarifa", 15, "#,##0.00"},
    {"TaxaServicoValor", ftCurrency, 0, "Taxa serviço", 15, "#,##0.00"},
    {"TaxaEmb", ftCurrency, 0, "Taxa embarque", 15, "#,##0.00"},
    {"Pedagio", ftCurrency, 0, "Pedágio", 15, "#,##0.00"},
    {"Seguro", ftCurrency, 0, "Seguro", 15, "#,##0.00"},
    {"Balsa", ftCurrency, 0, "Balsa", 15, "#,##0.00"},
    {"ICMSValor", ftCurrency, 0, "ICMS Valor", 15, "#,##0.00"},
    {"ICMSPercentagem", ftCurrency, 0, "ICMS %", 15, "#,##0.00%"},
};

// The voucher a ticket came from: its first link of type 3 or 10 to a principal of model VOUCHER.
const char* const SqlVoucher = "(SELECT Vinculo.Passagem_Id_Principal FROM PassagemVinculo AS Vinculo"
                               " JOIN RoDaz.MVDQA50 AS Principal ON Principal.Id = Vinculo.Passagem_Id_Principal"
                               " WHERE Vinculo.Passagem_Id_Vinculada = Passagem.Id AND Vinculo.Tipo IN (3, 10)"
                               " AND TRIM(Principal.Modelo) = 'VOUCHER' ORDER BY Vinculo.Id LIMIT 1)";

} // namespace

// Holds the ftCurrency names of CamposReceita except the two percentages, because adding up rates
// gives no meaningful total. The names must match that table letter for letter. The vector is a
// function static, so the returned reference stays valid for callers that keep it.
const std::vector<const char*>& CamposSomaReceitaTransportada()
{
    static const std::vector<const char*> campos = {"ValorAgenciadora", "ValorEmpresaOperadora",
                                                    "Tarifa",           "TaxaServicoValor",
                                                    "TaxaEmb",          "Pedagio",
                                                    "Seguro",           "Balsa",
                                                    "ICMSValor",        "Receita"};
    return campos;
}

// Gives the list its fields with no rows, so that a grid has its columns before anything is
// loaded. The definitions must stay the same as those in CarregarReceitaTransportada; both come
// from CamposReceita for that reason.
void PrepararReceitaTransportada(TKyClientDataSet& Lista)
{
    std::vector<TKyCampoMemoria> campos;
    for (const TCampoReceita& c : CamposReceita)
        campos.push_back({c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Largura, c.Opcoes});
    Lista.Criar(campos);
    // The definitions passed to Criar have no place for a format, so it is set on the fields
    // afterwards, once they exist to be found by name.
    for (const TCampoReceita& c : CamposReceita)
        if (c.Formato)
            Lista.FieldByName(c.Nome).setDisplayFormat(QString::fromLatin1(c.Formato));
}

// Reads everything into memory first and touches Lista only at the end, so an exception from the
// query or from a conversion leaves the list as it was.
int CarregarReceitaTransportada(SqlConnection& Conexao, const TParametrosPassagens& P, TKyClientDataSet& Lista)
{
    SqlBinds binds;
    // Both calls get the same binds, and they run in the order in which their text enters the
    // statement: filtro in the WHERE, then situacao in the HAVING. Keep the two orders equal, so
    // that values and placeholders still pair up if they are matched by position.
    const QString filtro = MontarFiltroPassagem(P, true, binds);
    // This condition goes into HAVING, which in MySQL may refer to columns computed in the SELECT,
    // such as those added by ColunasSituacao; a WHERE could not. Without a GROUP BY it filters row
    // by row.
    const QString situacao = CondicaoSituacoes(P, binds);
    // Inner joins drop a ticket whose line, schedule, trip or origin is not found; left joins keep
    // it with empty columns. CONCAT yields NULL if one part is NULL, which lets COALESCE move on
    // to the next source of Operadora. SqlVoucher appears twice so that Agenciadora and the Origem
    // columns speak of the same voucher. ValorEmpresaOperadora subtracts discounts: fare 100,
    // insurance 2, toll 3, boarding fee 5 and discount 10 give 100. The revenue expression's
    // "Complemento." prefix is renamed to this statement's alias; a prefix already reading
    // "PassagemComplemento." would be doubled.
    const QString sql =
        QStringLiteral(R"(SELECT R.* FROM (
SELECT Passagem.Id,
       CASE Passagem.SitBilh WHEN 'E' THEN 'Emitida' WHEN 'N' THEN 'Normal' WHEN 'C' THEN 'Cancelada'
            WHEN 'D' THEN 'Devolvida' WHEN 'S' THEN 'Substituída' ELSE Passagem.SitBilh END AS Situacao,
       COALESCE(CONCAT(TRIM(Passagem.Empresa), ' - ', PessoaOperadora.Nome),
                CONCAT(PessoaEmpresa.Codigo, ' - ', PessoaLinha.Nome),
                (SELECT CONCAT(EmpresaViagem.Codigo, ' - ', PessoaViagem.Nome)
                   FROM Viagem AS ViagemComplemento
                   JOIN Horario AS HorarioComplemento ON HorarioComplemento.Id = ViagemComplemento.Horario_Id
                   JOIN Linha AS LinhaComplemento ON LinhaComplemento.Id = HorarioComplemento.Linha_Id
                   JOIN PessoaEmpresa AS EmpresaViagem ON EmpresaViagem.Pessoa_Id = LinhaComplemento.Pessoa_Id
                   JOIN Pessoa AS PessoaViagem ON PessoaViagem.Id = LinhaComplemento.Pessoa_Id
                  WHERE ViagemComplemento.Id = PassagemComplemento.Viagem_Id LIMIT 1)) AS Operadora,
       IFNULL((SELECT CONCAT(TRIM(Voucher.Codigo), ' - ', IFNULL(PessoaVoucher.Nome, ''))
                 FROM RoDaz.MVDQA50 AS Voucher
                 LEFT JOIN PessoaEmpresa AS EmpresaVoucher ON EmpresaVoucher.Codigo = Voucher.Codigo
                 LEFT JOIN Pessoa AS PessoaVoucher ON PessoaVoucher.Id = EmpresaVoucher.Pessoa_Id
                WHERE Voucher.Id = )")
        + QString::fromLatin1(SqlVoucher) + QStringLiteral(R"( LIMIT 1),
              CONCAT(TRIM(Passagem.Codigo), ' - ', IFNULL(PessoaVendedora.Nome, ''))) AS Agenciadora,
       CONCAT(Emissor.Codigo, ' - ', Emissor.Nome) AS Emissor,
       (SELECT VendaItemBPe.Venda_Id FROM VendaItemBPe WHERE VendaItemBPe.MVDQA50_Id = Passagem.Id
         ORDER BY VendaItemBPe.Id LIMIT 1) AS Venda_Id,
       Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete, Passagem.Poltrona,
       CONCAT(Passagem.CodLin, ' - ', IFNULL(Func_LinhaDescricao(Passagem.CodLin), '')) AS Linha_Descricao,
       (SELECT CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) FROM PoloSeccionamento
          JOIN Polo ON Polo.Id = PoloSeccionamento.Polo_Id JOIN CEEM ON CEEM.Id = Polo.CEEM_Id
         WHERE PoloSeccionamento.Seccionamento_Id = Emissor.Id ORDER BY PoloSeccionamento.Id LIMIT 1) AS CEEM_Descricao,
       UFEmissor.Sigla AS UF_Autorizadora,
       CONCAT(Passagem.TipoBilh, ' - ', IFNULL(TipoBilhete.Descricao, '')) AS TipoBilhete,
       Passagem.Venda, Passagem.Viagem, Passagem.HorPart AS ViagemHora,
       IF(EXISTS(SELECT 1 FROM embarqueitem WHERE embarqueitem.mvdqa50_id = Passagem.Id), 'SIM', 'NÃO') AS Check_In,
       IFNULL(PassagemComplemento.IntermediacaoValor, 0) AS ValorAgenciadora,
       IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Balsa, 0)
         + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.TaxaEmb, 0)
         - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                    WHERE DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                      AND DescontoItem.Serie = TRIM(Passagem.Serie) AND DescontoItem.Bilhete = Passagem.Bilhete), 0)
         AS ValorEmpresaOperadora,
       IFNULL(Passagem.Tarifa, 0) AS Tarifa, IFNULL(PassagemComplemento.TaxaServicoValor, 0) AS TaxaServicoValor,
       IFNULL(Passagem.TaxaEmb, 0) AS TaxaEmb, IFNULL(Passagem.Pedagio, 0) AS Pedagio,
       IFNULL(Passagem.Seguro, 0) AS Seguro, IFNULL(Passagem.Balsa, 0) AS Balsa,
       )")
        + QString::fromLatin1(SqlReceitaPassagem)
              .replace(QStringLiteral("Complemento."), QStringLiteral("PassagemComplemento."))
        + QStringLiteral(R"( AS Receita,
       IFNULL(PassagemComplemento.ICMSValor, 0) AS ICMSValor,
       IFNULL(PassagemComplemento.ICMSPercentagem, 0) AS ICMSPercentagem,
       CONCAT(Embarque.Codigo, ' - ', Embarque.Nome) AS Origem,
       CONCAT(Desembarque.Codigo, ' - ', Desembarque.Nome) AS Destino,
       IF(Passagem.Sentido = '1', 'IDA', 'VOLTA') AS Horario_Sentido,
       IF(Embarque.Localidade_Id = Desembarque.Localidade_Id, 'MUNICIPAL',
          IF(LocEmbarque.UF_Id = LocDesembarque.UF_Id, 'ESTADUAL', 'FEDERAL')) AS Linha_Grupo,
       (SELECT TipoVeiculo.Descricao_Reduzida FROM TipoVeiculo WHERE TipoVeiculo.CategoriaZVD = Passagem.Categ
         ORDER BY TipoVeiculo.Id LIMIT 1) AS Tipo_Servico,
       Passagem.Saida AS SaidaData, Passagem.HorInic AS SaidaHora,
       Origem.Codigo AS OrigemCodigo, Origem.Modelo AS OrigemModelo, Origem.Serie AS OrigemSerie,
       Origem.Bilhete AS OrigemBilhete, Origem.Venda AS OrigemVenda,
       )")
        + ColunasSituacao(QStringLiteral("Viagem.Id"), QStringLiteral("Horario.Id"), QStringLiteral("Viagem.DataSaida"))
        + QStringLiteral(R"(
  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (IX_MVDQA50_DataSaida)
  JOIN Seccionamento AS Emissor ON Emissor.Codigo = Passagem.CodAgExt
  JOIN Linha ON Linha.Codigo = Passagem.CodLin
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
  JOIN Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
  JOIN Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = Passagem.Saida
       AND Viagem.HoraSaida = Passagem.HorInic
  JOIN Seccionamento ON Seccionamento.Codigo = Passagem.CodOrig
  LEFT JOIN Pessoa AS PessoaLinha ON PessoaLinha.Id = Linha.Pessoa_Id
  LEFT JOIN RoDaz.MVDQA50Complemento AS PassagemComplemento ON PassagemComplemento.MVDQA50_Id = Passagem.Id
  LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
  LEFT JOIN PessoaEmpresa AS EmpresaVendedora ON EmpresaVendedora.Codigo = Passagem.Codigo
  LEFT JOIN Pessoa AS PessoaVendedora ON PessoaVendedora.Id = EmpresaVendedora.Pessoa_Id
  LEFT JOIN PessoaEmpresa AS EmpresaOperadora ON EmpresaOperadora.Codigo = Passagem.Empresa
  LEFT JOIN Pessoa AS PessoaOperadora ON PessoaOperadora.Id = EmpresaOperadora.Pessoa_Id
  LEFT JOIN Localidade AS LocEmissor ON LocEmissor.Id = Emissor.Localidade_Id
  LEFT JOIN UF AS UFEmissor ON UFEmissor.Id = LocEmissor.UF_Id
  LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = IFNULL(Passagem.CodEmb, Passagem.CodOrig)
  LEFT JOIN Localidade AS LocEmbarque ON LocEmbarque.Id = Embarque.Localidade_Id
  LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = IFNULL(Passagem.Desemb, Passagem.CodDes)
  LEFT JOIN Localidade AS LocDesembarque ON LocDesembarque.Id = Desembarque.Localidade_Id
  LEFT JOIN RoDaz.MVDQA50 AS Origem ON Origem.Id = )")
        + QString::fromLatin1(SqlVoucher) + QStringLiteral("\n WHERE ") + filtro + QStringLiteral(" AND ")
        + QString::fromLatin1(SqlPassagemContada) + QStringLiteral("\n HAVING ") + situacao
        + QStringLiteral(") AS R ORDER BY R.Id");
    auto q = KyOpenQuery(Conexao, sql, binds);
    std::vector<std::vector<Variant>> linhas;
    // Looked up once before the loop; the references follow the cursor, so inside the loop they
    // give the values of the current ticket.
    const Field& tarifa = q->FieldByName("Tarifa");
    const Field& agenciadora = q->FieldByName("ValorAgenciadora");
    for (q->First(); !q->Eof(); q->Next()) {
        std::vector<Variant> r;
        r.reserve(CamposReceita.size());
        // Each pass must push exactly one value, even for NULL, because values are matched to
        // fields by position. A skipped push would shift the rest of the row by one column.
        for (const TCampoReceita& c : CamposReceita) {
            // This name has no column in the statement, so it must be handled before the lookup by
            // name below.
            if (QLatin1String(c.Nome) == QLatin1String("IntermediacaoPercentagem")) {
                const double t = tarifa.AsFloat(), a = agenciadora.AsFloat();
                // The agency's share of fare plus agency value, already multiplied by 100: fare 80
                // and agency value 20 give 20 / 100 * 100 = 20.00. A fare of zero or less gives 0,
                // which also avoids dividing by zero when both amounts are zero.
                r.push_back(Variant(Currency::fromDouble(t > 0 ? double(RoundDec(2, a / (t + a) * 100)) : 0.0)));
                continue;
            }
            const Field& f = q->FieldByName(c.Nome);
            // NULL stays an empty value instead of becoming 0 or an empty text. Text is cut to the
            // declared field length, so a 7-character Codigo keeps its first 5. Time fields keep
            // only the time part of the date-time read. Integers fall through to the last branch
            // unchanged.
            if (f.IsNull())
                r.push_back(Variant());
            else if (c.Tipo == ftString)
                r.push_back(Variant(f.AsString().left(c.Tamanho)));
            else if (c.Tipo == ftCurrency)
                r.push_back(Variant(f.AsCurrency()));
            else if (c.Tipo == ftTime)
                r.push_back(Variant(f.AsDateTime().timePart()));
            else if (c.Tipo == ftDate || c.Tipo == ftDateTime)
                r.push_back(Variant(f.AsDateTime()));
            else
                r.push_back(f.Value());
        }
        linhas.push_back(std::move(r));
    }
    // The definitions are passed again together with the rows, so loading does not depend on
    // PrepararReceitaTransportada having run.
    std::vector<TKyCampoMemoria> campos;
    for (const TCampoReceita& c : CamposReceita)
        campos.push_back({c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Largura, c.Opcoes});
    // Counted before the next line, since linhas is moved into the list there and its size can't
    // be relied on afterwards.
    const int n = int(linhas.size());
    Lista.Criar(campos, std::move(linhas));
    for (const TCampoReceita& c : CamposReceita)
        if (c.Formato)
            Lista.FieldByName(c.Nome).setDisplayFormat(QString::fromLatin1(c.Formato));
    // Leaves the cursor on the first ticket. With no ticket found the list has its fields but no
    // rows, and the result is 0.
    Lista.First();
    return n;
}
