/*
 * Builds the voucher listing by ticket type in three parts that share one field table. One
 * function creates the in-memory dataset from CamposPorTipo, another writes the query and gathers
 * its bind values, and the last turns the query's current row into values in the table's order.
 * The table's names double as the query's column aliases, so a field added to one must be added to
 * the other. Running the query and stepping through it is left to the caller; nothing is
 * remembered between calls.
 */
#include "DemoVendaPasPorTipo.h"

#include "DataSet.h"
#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlValoresPassagem.h"

namespace {

// Order and names both matter: the row function emits one value per entry in this order and finds
// each by name in the query result. The number after the type is the most characters a string
// keeps, 0 for the other types; the caption and display width follow.
const std::vector<TKyCampoMemoria> CamposPorTipo = {
    {"EmpresaAgenciadora", ftString, 70, "Agenciadora", 66},
    {"EmpresaOperadora", ftString, 70, "Operadora", 66},
    {"Codigo", ftString, 5, "Código", 10},
    {"Modelo", ftString, 10, "Modelo", 10},
    {"Serie", ftString, 5, "Série", 10},
    {"Bilhete", ftString, 10, "Bilhete", 12},
    {"TipoDeBilhete", ftString, 30, "Tipo de bilhete", 25},
    {"TipoDeSituacao", ftString, 15, "Situação", 20},
    {"EmissorNome", ftString, 50, "Emissor", 45},
    {"EmissorUF", ftString, 2, "Emissor UF", 12},
    {"EmissorCEEM", ftString, 50, "Emissor CEEM", 45},
    {"OrigemNome", ftString, 50, "Origem", 45},
    {"OrigemUF", ftString, 2, "Origem UF", 12},
    {"DestinoNome", ftString, 50, "Destino", 45},
    {"DestinoUF", ftString, 2, "Destino UF", 12},
    {"ValorEmpresaAgenciadora", ftCurrency, 0, "Valor agenciadora", 16},
    {"ValorEmpresaOperadora", ftCurrency, 0, "Valor operadora", 16},
    {"ValorTarifa", ftCurrency, 0, "Tarifa", 14},
    {"ValorIntermediacao", ftCurrency, 0, "Intermediação", 14},
    {"ValorSeguro", ftCurrency, 0, "Seguro", 14},
    {"ValorBalsa", ftCurrency, 0, "Balsa", 14},
    {"ValorPedagio", ftCurrency, 0, "Pedágio", 14},
    {"ValorTaxaDeEmbarque", ftCurrency, 0, "Taxa de embarque", 16},
    {"ValorDescontos", ftCurrency, 0, "Descontos", 14},
    {"ValorPago", ftCurrency, 0, "Valor pago", 14},
    {"PassageiroNome", ftString, 50, "Passageiro", 35},
    {"Poltrona", ftString, 2, "Poltrona", 10},
    {"Categoria", ftString, 2, "Categoria", 10},
    {"Linha_Descricao", ftString, 50, "Linha", 60},
    {"Horario_Sentido", ftString, 10, "Sentido", 10},
    {"Viagem_DataHoraSaida", ftDateTime, 0, "Saída", 17},
    {"Viagem_DataHoraViagem", ftDateTime, 0, "Viagem", 17},
    {"Venda_DataHora", ftDateTime, 0, "Venda", 17},
};

// KyBindList is handed Variants, so the ids are wrapped one by one; order and repeated ids are
// kept.
QList<Variant> variantesTipos(const QList<int>& Ids)
{
    QList<Variant> v;
    for (int id : Ids)
        v << Variant(id);
    return v;
}

} // namespace

void PrepararDemoVendaPasPorTipo(TKyClientDataSet& Demo)
{
    Demo.Criar(CamposPorTipo);
    // Only amounts and timestamps get a display format here; strings keep what Criar set up. The
    // width is taken from the same entry, so the table stays the one place to change it.
    for (const TKyCampoMemoria& c : CamposPorTipo) {
        if (c.Tipo == ftCurrency)
            SetFieldDisplay(Demo, QLatin1String(c.Nome), {}, c.Largura, FmtNumber2);
        else if (c.Tipo == ftDateTime)
            SetFieldDisplay(Demo, QLatin1String(c.Nome), {}, c.Largura, QStringLiteral("dd/mm/yyyy hh:nn"));
    }
}

QString SqlDemoVendaPasPorTipo(const TParametrosVendaPasPorTipo& P, SqlBinds& Binds)
{
    // Placeholders and Binds have to grow together: a condition that names a parameter adds its
    // value in the same step. The collected conditions are joined after the fixed WHERE part of
    // the query.
    QStringList condicoes;
    condicoes << CondicaoCodigo(QStringLiteral("Passagem.Codigo"), P.Empresa_Codigo.trimmed(), "Empresa_Codigo", Binds);
    condicoes << CondicaoAgencia(P.Agencia_Codigo.trimmed(), P.Agencias, Binds);
    condicoes << CondicaoCodigo(QStringLiteral("UF.Sigla"), P.UF_Sigla.trimmed(), "UF_Sigla", Binds);
    // A zero date leaves its side of the period open, with neither condition nor bind. Both limits
    // are inclusive: 1 to 31 March keeps the sales of either day.
    if (!P.DataInicial.isZero()) {
        condicoes << QStringLiteral("Passagem.Venda >= :DataInicial");
        Binds.push_back({"DataInicial", P.DataInicial, ftDate});
    }
    if (!P.DataFinal.isZero()) {
        condicoes << QStringLiteral("Passagem.Venda <= :DataFinal");
        Binds.push_back({"DataFinal", P.DataFinal, ftDate});
    }
    // A single ticket-type code wins over the list, which is then ignored even if filled. The code
    // is compared with the ticket's own column, the ids with the joined TipoBilhete, so under the
    // list a ticket whose type finds no match there drops out.
    if (!P.TipoBilhete_Codigo.trimmed().isEmpty())
        condicoes << CondicaoCodigo(QStringLiteral("Passagem.TipoBilh"), P.TipoBilhete_Codigo.trimmed(),
                                    "TipoBilhete_Codigo", Binds);
    else if (!P.TiposBilhete.isEmpty())
        condicoes << QStringLiteral("TipoBilhete.Id IN (%1)")
                         .arg(KyBindList("TipoBilhete", variantesTipos(P.TiposBilhete), Binds));
    // Serves twice in the query, as ValorEmpresaOperadora and inside ValorPago, which adds the
    // intermediation and TaxaServicoValor: 100 with 8 and 2 shows 110.
    const QString valor = SqlValorPassagem(QStringLiteral("Passagem"));
    // A template filled once per pair of company and person aliases. CONCAT yields NULL as soon as
    // one part is NULL, which lets COALESCE try the next source: the ticket's own operating
    // company, then the line's, then that of the line behind the complement's trip.
    const QString operadora = QStringLiteral("CONCAT(TRIM(%1.Codigo), ' - ', %2.Nome)");
    // The plain joins to Linha, Seccionamento, Localidade and UF drop vouchers without a match
    // there, while the LEFT JOINs just leave columns empty. The issuer is CodAgExt, except that
    // Agencia takes its place when CodAgExt is '9993' and the type is '15'. The closing NOT EXISTS
    // drops a voucher linked by type 3 to a principal ticket in situation 'S'. The multi-argument
    // arg replaces all markers in one pass, so a percent sign inside an inserted fragment is not
    // taken for a marker.
    return QStringLiteral(R"(SELECT CONCAT(TRIM(Passagem.Codigo), ' - ', PessoaAgenciadora.Nome) AS EmpresaAgenciadora,
       COALESCE(%1, %2, %3) AS EmpresaOperadora,
       Passagem.Codigo, TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie, Passagem.Bilhete,
       CONCAT(Passagem.TipoBilh, ' - ', IFNULL(TipoBilhete.Descricao, '')) AS TipoDeBilhete,
       CASE Passagem.SitBilh WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADA' WHEN 'D' THEN 'DEVOLVIDA'
            WHEN 'S' THEN 'SUBSTITUIDA' WHEN 'E' THEN 'EMITIDA' END AS TipoDeSituacao,
       CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS EmissorNome, UF.Sigla AS EmissorUF,
       CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) AS EmissorCEEM,
       CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS OrigemNome, UFOrigem.Sigla AS OrigemUF,
       CONCAT(Destino.Codigo, ' - ', Destino.Nome) AS DestinoNome, UFDestino.Sigla AS DestinoUF,
       IFNULL(Complemento.IntermediacaoValor, 0) AS ValorEmpresaAgenciadora,
       %4 AS ValorEmpresaOperadora,
       IFNULL(Passagem.Tarifa, 0) AS ValorTarifa, IFNULL(Complemento.IntermediacaoValor, 0) AS ValorIntermediacao,
       IFNULL(Passagem.Seguro, 0) AS ValorSeguro, IFNULL(Passagem.Balsa, 0) AS ValorBalsa,
       IFNULL(Passagem.Pedagio, 0) AS ValorPedagio, IFNULL(Passagem.TaxaEmb, 0) AS ValorTaxaDeEmbarque,
       %5 AS ValorDescontos,
       %4 + IFNULL(Complemento.IntermediacaoValor, 0) + IFNULL(Complemento.TaxaServicoValor, 0) AS ValorPago,
       UPPER(Passagem.NomePass) AS PassageiroNome, Passagem.Poltrona, Passagem.Categ AS Categoria,
       CONCAT(Linha.Codigo, ' - ', LinhaOrigem.Nome, ' x ', LinhaDestino.Nome) AS Linha_Descricao,
       IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Horario_Sentido,
       TIMESTAMP(Passagem.Saida, IFNULL(Passagem.HorInic, '00:00')) AS Viagem_DataHoraSaida,
       TIMESTAMP(Passagem.Viagem, IFNULL(Passagem.HorPart, '00:00')) AS Viagem_DataHoraViagem,
       TIMESTAMP(Passagem.Venda, IFNULL(Passagem.Hora, '00:00')) AS Venda_DataHora
  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
  LEFT JOIN RoDAZ.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
  JOIN Linha ON Linha.Codigo = Passagem.CodLin
  LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
  LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
  JOIN Seccionamento ON Seccionamento.Codigo = IF(Passagem.CodAgExt = '9993' AND Passagem.TipoBilh = '15',
                                                  Passagem.Agencia, Passagem.CodAgExt)
  JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
  JOIN UF ON UF.Id = Localidade.UF_Id
  LEFT JOIN PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = Seccionamento.Id
  LEFT JOIN Polo ON Polo.Id = PoloSeccionamento.Polo_Id
  LEFT JOIN CEEM ON CEEM.Id = Polo.CEEM_Id
  LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = Passagem.CodOrig
  LEFT JOIN Localidade AS LocalidadeOrigem ON LocalidadeOrigem.Id = Origem.Localidade_Id
  LEFT JOIN UF AS UFOrigem ON UFOrigem.Id = LocalidadeOrigem.UF_Id
  LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = Passagem.CodDes
  LEFT JOIN Localidade AS LocalidadeDestino ON LocalidadeDestino.Id = Destino.Localidade_Id
  LEFT JOIN UF AS UFDestino ON UFDestino.Id = LocalidadeDestino.UF_Id
  LEFT JOIN PessoaEmpresa AS EmpresaAgenciadora ON EmpresaAgenciadora.Codigo = TRIM(Passagem.Codigo)
  LEFT JOIN Pessoa AS PessoaAgenciadora ON PessoaAgenciadora.Id = EmpresaAgenciadora.Pessoa_Id
  LEFT JOIN PessoaEmpresa AS EmpresaOperadora ON EmpresaOperadora.Codigo = TRIM(Passagem.Empresa)
  LEFT JOIN Pessoa AS PessoaOperadora ON PessoaOperadora.Id = EmpresaOperadora.Pessoa_Id
  LEFT JOIN PessoaEmpresa AS EmpresaLinha ON EmpresaLinha.Pessoa_Id = Linha.Pessoa_Id
  LEFT JOIN Pessoa AS PessoaLinha ON PessoaLinha.Id = Linha.Pessoa_Id
  LEFT JOIN Viagem AS ViagemComplemento ON ViagemComplemento.Id = Complemento.Viagem_Id
  LEFT JOIN Horario AS HorarioComplemento ON HorarioComplemento.Id = ViagemComplemento.Horario_Id
  LEFT JOIN Linha AS LinhaComplemento ON LinhaComplemento.Id = HorarioComplemento.Linha_Id
  LEFT JOIN PessoaEmpresa AS EmpresaViagem ON EmpresaViagem.Pessoa_Id = LinhaComplemento.Pessoa_Id
  LEFT JOIN Pessoa AS PessoaViagem ON PessoaViagem.Id = LinhaComplemento.Pessoa_Id
  LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
 WHERE TRIM(Passagem.Modelo) = 'VOUCHER'
   AND Passagem.SitBilh IN ('N', 'E'))")
               .arg(operadora.arg(QStringLiteral("EmpresaOperadora"), QStringLiteral("PessoaOperadora")),
                    operadora.arg(QStringLiteral("EmpresaLinha"), QStringLiteral("PessoaLinha")),
                    operadora.arg(QStringLiteral("EmpresaViagem"), QStringLiteral("PessoaViagem")), valor,
                    SqlDescontosPassagem(QStringLiteral("Passagem")))
           + JuntarCondicoes(condicoes) + QStringLiteral(R"(
   AND NOT EXISTS (SELECT 1 FROM QBX.PassagemVinculo AS Vinculo
                     JOIN RoDaz.MVDQA50 AS Principal ON Principal.Id = Vinculo.Passagem_Id_Principal
                    WHERE Vinculo.Tipo = 3 AND Vinculo.Passagem_Id_Vinculada = Passagem.Id
                      AND Principal.SitBilh = 'S')
 ORDER BY Venda_DataHora, Passagem.Id)");
}

// The values must line up with the fields the dataset was created with, so the loop walks the same
// table and not the query's own column order. It reads the current row and leaves the cursor where
// it is.
std::vector<Variant> LinhaDemoVendaPasPorTipo(const DataSet& Q)
{
    std::vector<Variant> r;
    r.reserve(CamposPorTipo.size());
    for (const TKyCampoMemoria& c : CamposPorTipo) {
        const Field& f = Q.FieldByName(QLatin1String(c.Nome));
        // Text is cut to the field's size, so a Linha_Descricao of 63 characters keeps its first
        // 50; NULL stays null and does not become an empty text.
        if (c.Tipo == ftString)
            r.push_back(f.IsNull() ? Variant::null() : Variant(f.AsString().left(c.Tamanho)));
        else if (c.Tipo == ftCurrency)
            r.push_back(f.AsCurrency());
        else
            r.push_back(f.Value());
    }
    return r;
}
