#include "DemoVoucherBPeFragmentos.h"

#include "DateTime.h"
#include "KitDemonstrativo.h"

namespace voucherBPe::fragmentosVoucher {

// ---- The SQL fragments every ticket page composes

// A legacy ticket's paid value over the ticket and complement aliases: fare, intermediation,
// service fee, insurance, ferry, toll and boarding fee less its discounts, a missing part 0.
// Agenciadora false: the operating company's part, without intermediation and service fee.
QString valorPassagem(bool Agenciadora)
{
    return QStringLiteral(
               "(IFNULL(Passagem.Tarifa, 0)%1 + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Balsa, 0)"
               " + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.TaxaEmb, 0)"
               " - IFNULL((SELECT SUM(d.ValorDesconto) FROM RoDaz.DescontoItem d WHERE d.Empresa = Passagem.Codigo"
               " AND d.Modelo = TRIM(Passagem.Modelo) AND d.Serie = TRIM(Passagem.Serie)"
               " AND d.Bilhete = Passagem.Bilhete), 0))")
        .arg(Agenciadora ? QStringLiteral(" + IFNULL(Complemento.IntermediacaoValor, 0)"
                                          " + IFNULL(Complemento.TaxaServicoValor, 0)")
                         : QString());
}

// The ticket with its complement, type, issuing agency (its locality and state required),
// origin and destination with their states, the selling and operating companies and the CEEM of
// the issuing agency's pole. Forcar: read by the sale-date index.
QString juncoesPassagem(bool Forcar, bool OrigemDestinoExigidos)
{
    return QStringLiteral(R"(RoDaz.MVDQA50 AS Passagem%1
  LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
  LEFT JOIN qbx.TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
  JOIN qbx.Seccionamento ON Seccionamento.Codigo = Passagem.CodAgExt
  JOIN qbx.Localidade ON Localidade.Id = Seccionamento.Localidade_Id
  JOIN qbx.UF ON UF.Id = Localidade.UF_Id
  %2JOIN qbx.Seccionamento AS SeccOrigem ON SeccOrigem.Codigo = Passagem.CodOrig
  %2JOIN qbx.Localidade AS LocalidadeOrigem ON LocalidadeOrigem.Id = SeccOrigem.Localidade_Id
  %2JOIN qbx.UF AS UFOrigem ON UFOrigem.Id = LocalidadeOrigem.UF_Id
  %2JOIN qbx.Seccionamento AS SeccDestino ON SeccDestino.Codigo = Passagem.CodDes
  %2JOIN qbx.Localidade AS LocalidadeDestino ON LocalidadeDestino.Id = SeccDestino.Localidade_Id
  %2JOIN qbx.UF AS UFDestino ON UFDestino.Id = LocalidadeDestino.UF_Id
  LEFT JOIN qbx.PessoaEmpresa AS EmpresaAgenciadora ON EmpresaAgenciadora.Codigo = Passagem.Codigo
  LEFT JOIN qbx.Pessoa AS Agenciadora ON Agenciadora.Id = EmpresaAgenciadora.Pessoa_Id
  LEFT JOIN qbx.PessoaEmpresa AS EmpresaOperadora ON EmpresaOperadora.Codigo = Passagem.Empresa
  LEFT JOIN qbx.Pessoa AS Operadora ON Operadora.Id = EmpresaOperadora.Pessoa_Id
  LEFT JOIN qbx.PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = Seccionamento.Id
  LEFT JOIN qbx.Polo ON Polo.Id = PoloSeccionamento.Polo_Id
  LEFT JOIN qbx.CEEM ON CEEM.Id = Polo.CEEM_Id)")
        .arg(Forcar ? QStringLiteral(" FORCE INDEX (Venda)") : QString(),
             OrigemDestinoExigidos ? QString() : QStringLiteral("LEFT "));
}

// The agency voucher a ticket (alias) was issued from.
QString juncaoAlp(const char* Passagem)
{
    return QStringLiteral(R"(
  LEFT JOIN qbx.AlpPassagemEmitida ON AlpPassagemEmitida.MVDQA50_Id = %1.Id
  LEFT JOIN qbx.AlpPassagem ON AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id
  LEFT JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id)")
        .arg(QLatin1String(Passagem));
}

// The earlier ticket a fiscal ticket replaces or was issued from (alias Voucher), by the link
// types given (none: any), with that ticket's selling company.
QString juncaoAnterior(const char* Tipos)
{
    return QStringLiteral(R"(
  LEFT JOIN qbx.PassagemVinculo AS Vinculo ON Vinculo.Passagem_Id_Vinculada = Passagem.Id%1
  LEFT JOIN RoDaz.MVDQA50 AS Voucher ON Voucher.Id = Vinculo.Passagem_Id_Principal)")
        .arg(Tipos ? QStringLiteral(" AND Vinculo.Tipo IN (%1)").arg(QLatin1String(Tipos)) : QString());
}

// The payer's amounts by payment form, as the sale-value routines give them (a sale's payments,
// its card settlements at the terminal when it has no card payment of that kind, a voucher's
// cash plans, card settlements and confirmed web transactions, the points redeemed), read from
// grouped tables of the payments joined once per ticket: a routine call per form and row cost
// up to fourteen calls a ticket. Tipo and Id are the payer's kind ('ALP', 'Venda') and id.
QString juncoesPagamento(const QString& Tipo, const QString& Id)
{
    return QStringLiteral(R"(
  LEFT JOIN (SELECT Venda_Id, SUM(IF(Tipo = 'Dinheiro', Valor, NULL)) AS Dinheiro,
                    SUM(IF(Tipo = 'PIX', Valor, NULL)) AS PIX,
                    SUM(IF(Tipo = 'Cartão de crédito', Valor, NULL)) AS Credito,
                    SUM(IF(Tipo = 'Cartão de débito', Valor, NULL)) AS Debito,
                    SUM(IF(Tipo = 'Pontos', Valor, NULL)) AS Pontos,
                    SUM(IF(Tipo = 'Carteira digital', Valor, NULL)) AS Carteira
               FROM qbx.VendaPagamento GROUP BY Venda_Id) AS PagamentoVenda
         ON %1 = 'Venda' AND PagamentoVenda.Venda_Id = %2
  LEFT JOIN (SELECT p.Venda_Id, MAX(i.QtdParcela) AS Parcelas FROM qbx.VendaPagamento p
               JOIN qbx.VendaPagamentoItem i ON i.VendaPagamento_Id = p.Id
              WHERE p.Tipo = 'Cartão de crédito' GROUP BY p.Venda_Id) AS ParcelasVenda
         ON %1 = 'Venda' AND ParcelasVenda.Venda_Id = %2
  LEFT JOIN (SELECT Venda_Id, SUM(IF(IFNULL(TipoCartao, 0) <> 0, Valor, NULL)) AS Credito,
                    SUM(IF(IFNULL(TipoCartao, 0) = 0, Valor, NULL)) AS Debito
               FROM qbx.AcertoTEF WHERE IFNULL(TipoTransacao, 'Venda') = 'Venda' GROUP BY Venda_Id) AS TEFVenda
         ON %1 = 'Venda' AND TEFVenda.Venda_Id = %2
  LEFT JOIN (SELECT apa.ALP_Id, SUM(pa.Valor) AS Dinheiro FROM qbx.ALPPlanoAcerto apa
               JOIN qbx.PlanoAcerto pa ON pa.Id = apa.PlanoAcerto_Id
              WHERE pa.PlanoPagto_Id = 10 GROUP BY apa.ALP_Id) AS PlanoAlp
         ON %1 = 'ALP' AND PlanoAlp.ALP_Id = %2
  LEFT JOIN (SELECT a.ALP_Id, SUM(IF(IFNULL(t.TipoCartao, 0) <> 0, t.Valor, NULL)) AS Credito,
                    SUM(IF(IFNULL(t.TipoCartao, 0) = 0, t.Valor, NULL)) AS Debito,
                    MAX(IF(IFNULL(t.TipoCartao, 0) <> 0, t.QtdParcela, NULL)) AS Parcelas
               FROM qbx.AlpAcertoTEF a JOIN qbx.AcertoTEF t ON t.Id = a.AcertoTEF_Id GROUP BY a.ALP_Id) AS TEFAlp
         ON %1 = 'ALP' AND TEFAlp.ALP_Id = %2
  LEFT JOIN (SELECT ALP_Id, SUM(IF(IFNULL(TipoPagamento, '') <> 'D', Valor, NULL)) AS Credito,
                    SUM(IF(IFNULL(TipoPagamento, '') = 'D', Valor, NULL)) AS Debito
               FROM qbx.AlpTransacaoWeb WHERE Situacao = 'CON' GROUP BY ALP_Id) AS WebAlp
         ON %1 = 'ALP' AND WebAlp.ALP_Id = %2
  LEFT JOIN (SELECT ReferenciaTipo, Referencia_Id, SUM(ValorTotal) AS Valor
               FROM qbx.transacaofidelidaderesgate GROUP BY ReferenciaTipo, Referencia_Id) AS ResgatePontos
         ON ResgatePontos.ReferenciaTipo = %1 AND ResgatePontos.Referencia_Id = %2)")
        .arg(Tipo, Id);
}

// The payer's amount of one form over those joins, typed as the routines return it. Total: a
// sale without card payments of that kind counts its card settlements at the terminal.
using sql::TForma;
QString valorPagamento(TForma Forma, bool Total)
{
    const auto cartaoAlp = [](const char* kind) {
        return QStringLiteral("IF(TEFAlp.%1 IS NULL AND WebAlp.%1 IS NULL, NULL, IFNULL(TEFAlp.%1, 0)"
                              " + IFNULL(WebAlp.%1, 0))")
            .arg(QLatin1String(kind));
    };
    const auto cartao = [&](const char* kind) {
        return QStringLiteral("COALESCE(PagamentoVenda.%1, %2%3)")
            .arg(QLatin1String(kind), Total ? QStringLiteral("TEFVenda.%1, ").arg(QLatin1String(kind)) : QString(),
                 cartaoAlp(kind));
    };
    QString e;
    switch (Forma) {
    case TForma::Dinheiro: e = QStringLiteral("IFNULL(PagamentoVenda.Dinheiro, PlanoAlp.Dinheiro)"); break;
    case TForma::PIX: e = QStringLiteral("PagamentoVenda.PIX"); break;
    case TForma::Credito: e = cartao("Credito"); break;
    case TForma::Debito: e = cartao("Debito"); break;
    case TForma::Pontos: e = QStringLiteral("IFNULL(PagamentoVenda.Pontos, IFNULL(ResgatePontos.Valor, 0))"); break;
    case TForma::Carteira: e = QStringLiteral("PagamentoVenda.Carteira"); break;
    case TForma::Parcelas: return QStringLiteral("IFNULL(ParcelasVenda.Parcelas, TEFAlp.Parcelas)");
    }
    return QStringLiteral("CAST(%1 AS DECIMAL(14,4))").arg(e);
}

// What the ticket and sale routines give, written into the statement: a routine called on every
// row runs its own statements apart (with a second one per ticket of the sale), and cost the
// month's voucher page half its time. Each is the routine's own SELECT with its return type.
// A ticket's value (Func_PassagemValor) over the ticket alias and its complement's.
QString valorDaPassagem(const char* Passagem, const char* Complemento)
{
    return QStringLiteral(
               "CAST(IFNULL(%1.Tarifa, 0) + IFNULL(%2.IntermediacaoValor, 0) + IFNULL(%2.TaxaServicoValor, 0)"
               " + IFNULL(%1.Seguro, 0) + IFNULL(%1.Balsa, 0) + IFNULL(%1.Pedagio, 0) + IFNULL(%1.TaxaEmb, 0)"
               " - IFNULL((SELECT SUM(rv_d.ValorDesconto) FROM RoDaz.DescontoItem rv_d"
               " WHERE rv_d.Empresa = %1.Codigo AND rv_d.Modelo = TRIM(%1.Modelo)"
               " AND rv_d.Serie = TRIM(%1.Serie) AND rv_d.Bilhete = %1.Bilhete), 0) AS DECIMAL(14,4))")
        .arg(QLatin1String(Passagem), QLatin1String(Complemento));
}

// The value of the ticket of that id (Func_PassagemValor): NULL for an unknown ticket.
QString passagemValor(const QString& Id)
{
    return QStringLiteral("(SELECT %1 FROM RoDaz.MVDQA50 rv_m LEFT JOIN RoDaz.MVDQA50Complemento rv_c"
                          " ON rv_c.MVDQA50_Id = rv_m.Id WHERE rv_m.Id = %2)")
        .arg(valorDaPassagem("rv_m", "rv_c"), Id);
}

// The payer's items (Func_QtdItensPorTipo): a voucher's passages by their quantity, a sale's BP-e
// tickets; 0 for another kind.
QString qtdItens(const QString& Tipo, const QString& Id)
{
    return QStringLiteral(
               "CAST(CASE %1 WHEN 'ALP' THEN (SELECT IFNULL(SUM(rq_a.Quantidade), 0) FROM qbx.AlpPassagem rq_a"
               " WHERE rq_a.ALP_Id = %2) WHEN 'Venda' THEN (SELECT COUNT(*) FROM qbx.VendaItemBPe rq_b"
               " WHERE rq_b.Venda_Id = %2) ELSE 0 END AS SIGNED)")
        .arg(Tipo, Id);
}

// The same count with a sale's BP-e tickets read from TotalVendaBPe (juncoesTotalVoucher), which
// counts them as it sums them.
QString qtdItensJuncao(const QString& Tipo, const QString& Id)
{
    return QStringLiteral(
               "CAST(CASE %1 WHEN 'ALP' THEN (SELECT IFNULL(SUM(rq_a.Quantidade), 0) FROM qbx.AlpPassagem rq_a"
               " WHERE rq_a.ALP_Id = %2) WHEN 'Venda' THEN IFNULL(TotalVendaBPe.Itens, 0) ELSE 0 END AS SIGNED)")
        .arg(Tipo, Id);
}

// The payer's total over its tickets (Func_VendaValorTotalVoucher): a sale's BP-e tickets, a
// voucher's issued ones; 0 when none.
QString totalVoucher(const QString& Tipo, const QString& Id)
{
    const QString valor = valorDaPassagem("rt_m", "rt_c");
    return QStringLiteral(
               "CAST(CASE %1 WHEN 'Venda' THEN IFNULL((SELECT SUM(%3) FROM qbx.VendaItemBPe rt_b"
               " JOIN RoDaz.MVDQA50 rt_m ON rt_m.Id = rt_b.MVDQA50_Id LEFT JOIN RoDaz.MVDQA50Complemento rt_c"
               " ON rt_c.MVDQA50_Id = rt_m.Id WHERE rt_b.Venda_Id = %2), 0)"
               " WHEN 'ALP' THEN IFNULL((SELECT SUM(%3) FROM qbx.AlpPassagem rt_a JOIN qbx.AlpPassagemEmitida rt_e"
               " ON rt_e.AlpPassagem_Id = rt_a.Id JOIN RoDaz.MVDQA50 rt_m ON rt_m.Id = rt_e.MVDQA50_Id"
               " LEFT JOIN RoDaz.MVDQA50Complemento rt_c ON rt_c.MVDQA50_Id = rt_m.Id WHERE rt_a.ALP_Id = %2), 0)"
               " ELSE 0 END AS DECIMAL(14,4))")
        .arg(Tipo, Id, valor);
}

// The same total read from two grouped tables of the BP-e sales' and the vouchers' ticket values,
// joined on the payer: the subquery a row summed every ticket of the sale again for each of its
// tickets, a year's page without dates 626,000 times. Juncoes: the joins (Tipo and Id as above);
// the column over them. The sale's items are counted there too (an item of an unknown ticket adds
// nothing to the sum, as the routine's inner join leaves it out).
QString juncoesTotalVoucher(const QString& Tipo, const QString& Id)
{
    const QString valor = valorDaPassagem("rt_m", "rt_c");
    return QStringLiteral(R"(
  LEFT JOIN (SELECT rt_b.Venda_Id, COUNT(*) AS Itens, SUM(IF(rt_m.Id IS NULL, 0, %3)) AS Total
               FROM qbx.VendaItemBPe rt_b
               LEFT JOIN RoDaz.MVDQA50 rt_m ON rt_m.Id = rt_b.MVDQA50_Id
               LEFT JOIN RoDaz.MVDQA50Complemento rt_c ON rt_c.MVDQA50_Id = rt_m.Id
              GROUP BY rt_b.Venda_Id) AS TotalVendaBPe
         ON %1 = 'Venda' AND TotalVendaBPe.Venda_Id = %2
  LEFT JOIN (SELECT rt_a.ALP_Id, SUM(%3) AS Total FROM qbx.AlpPassagem rt_a
               JOIN qbx.AlpPassagemEmitida rt_e ON rt_e.AlpPassagem_Id = rt_a.Id
               JOIN RoDaz.MVDQA50 rt_m ON rt_m.Id = rt_e.MVDQA50_Id
               LEFT JOIN RoDaz.MVDQA50Complemento rt_c ON rt_c.MVDQA50_Id = rt_m.Id
              GROUP BY rt_a.ALP_Id) AS TotalAlpEmitida
         ON %1 = 'ALP' AND TotalAlpEmitida.ALP_Id = %2)")
        .arg(Tipo, Id, valor);
}
QString totalVoucherJuncao(const QString& Tipo)
{
    return QStringLiteral("CAST(CASE %1 WHEN 'Venda' THEN IFNULL(TotalVendaBPe.Total, 0)"
                          " WHEN 'ALP' THEN IFNULL(TotalAlpEmitida.Total, 0) ELSE 0 END AS DECIMAL(14,4))")
        .arg(Tipo);
}

// The payer's total over the tickets of every item table (Func_VendaValorTotalPassagens): a sale's
// BP-e, fiscal printer, plain and third-party items, each ticket once (its first item, in the
// first of those tables that holds it); a voucher's as Func_VendaValorTotalVoucher.
QString totalPassagens(const QString& Tipo, const QString& Id)
{
    const char* const tabelas[] = {"qbx.VendaItemBPe", "qbx.VendaItemECF", "qbx.VendaItem", "qbx.VendaItemTerceiro"};
    QStringList partes;
    for (int t = 0; t < 4; ++t) {
        QString fora = QStringLiteral(" LEFT JOIN %1 rp_r ON rp_r.Venda_Id = rp_i.Venda_Id"
                                      " AND rp_r.MVDQA50_Id = rp_i.MVDQA50_Id AND rp_r.Id < rp_i.Id")
                           .arg(QLatin1String(tabelas[t]));
        QString condicao = QStringLiteral("rp_r.Id IS NULL");
        for (int a = 0; a < t; ++a) {
            fora += QStringLiteral(" LEFT JOIN %1 rp_a%2 ON rp_a%2.Venda_Id = rp_i.Venda_Id"
                                   " AND rp_a%2.MVDQA50_Id = rp_i.MVDQA50_Id")
                        .arg(QLatin1String(tabelas[a]))
                        .arg(a);
            condicao += QStringLiteral(" AND rp_a%1.Id IS NULL").arg(a);
        }
        partes << QStringLiteral(
                      "IFNULL((SELECT SUM(%1) FROM %2 rp_i JOIN RoDaz.MVDQA50 rp_m ON rp_m.Id = rp_i.MVDQA50_Id"
                      " LEFT JOIN RoDaz.MVDQA50Complemento rp_c ON rp_c.MVDQA50_Id = rp_m.Id%3"
                      " WHERE rp_i.Venda_Id = %4 AND %5), 0)")
                      .arg(valorDaPassagem("rp_m", "rp_c"), QLatin1String(tabelas[t]), fora, Id, condicao);
    }
    return QStringLiteral("CAST(IF(%1 = 'Venda', %2, %3) AS DECIMAL(14,4))")
        .arg(Tipo, partes.join(QStringLiteral(" + ")), totalVoucher(Tipo, Id));
}

// The card items of the sale's payments (sale alias Venda) as one grouped table joined once, with
// the first item: the establishment of that one, the authorisation codes, gateways and operators
// of them all in their order. Four subqueries a row read them before. Each text is cut to the size
// of the lists' field (100, 20 and 35), which is all a list keeps of it: a GROUP_CONCAT is a TEXT,
// which sends the grouped table to disk.
QString juncoesCartao()
{
    return QStringLiteral(R"(
  LEFT JOIN (SELECT vp.Venda_Id, MIN(vi.Id) AS PrimeiroItem,
                    CAST(GROUP_CONCAT(vi.AutorizacaoCodigo ORDER BY vi.Id) AS CHAR(100)) AS Autorizacao,
                    CAST(CASE GROUP_CONCAT(vi.Gateway ORDER BY vi.Id) WHEN 'paymentcielo' THEN 'Cielo'
                         WHEN 'paymentpaymee' THEN 'Paymee' ELSE GROUP_CONCAT(vi.Gateway ORDER BY vi.Id) END
                         AS CHAR(20)) AS Gateway,
                    CAST(GROUP_CONCAT(vi.Operadora ORDER BY vi.Id) AS CHAR(35)) AS Operadora
               FROM qbx.VendaPagamento vp JOIN qbx.VendaPagamentoItem vi ON vi.VendaPagamento_Id = vp.Id
              GROUP BY vp.Venda_Id) AS CartaoVenda ON CartaoVenda.Venda_Id = Venda.Id
  LEFT JOIN qbx.VendaPagamentoItem AS PrimeiroCartao ON PrimeiroCartao.Id = CartaoVenda.PrimeiroItem)");
}

QString comPagamento(const QString& Origem)
{
    return Origem + juncoesPagamento(QLatin1String(kPagadorTipo), QStringLiteral("IFNULL(Alp.Id, Venda.Id)"))
           + juncoesCartao();
}

QString situacaoPassagem(bool Emitida)
{
    return QStringLiteral("CASE TRIM(Passagem.SitBilh) WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADA'"
                          " WHEN 'D' THEN 'DEVOLVIDA' WHEN 'S' THEN 'SUBSTITUIDA'%1 END")
        .arg(Emitida ? QStringLiteral(" WHEN 'E' THEN 'EMITIDA'") : QString());
}

// The selling company of the earlier voucher ticket linked to this one by the types given.
QString agenciadoraVoucher(const char* Tipos)
{
    return QStringLiteral("(SELECT CONCAT(TRIM(v.Codigo), ' - ', IFNULL(p.Nome, '')) FROM qbx.PassagemVinculo l"
                          " JOIN RoDaz.MVDQA50 v ON v.Id = l.Passagem_Id_Principal"
                          " LEFT JOIN qbx.PessoaEmpresa pe ON pe.Codigo = v.Codigo"
                          " LEFT JOIN qbx.Pessoa p ON p.Id = pe.Pessoa_Id"
                          " WHERE l.Passagem_Id_Vinculada = Passagem.Id AND l.Tipo IN (%1)"
                          " AND TRIM(v.Modelo) = 'VOUCHER' ORDER BY l.Id LIMIT 1)")
        .arg(QLatin1String(Tipos));
}

// The operating company: the ticket's, else the company of its line, else of its trip's line.
QString empresaOperadora()
{
    return QStringLiteral(
        "COALESCE(CONCAT(TRIM(Passagem.Empresa), ' - ', Operadora.Nome),"
        " (SELECT CONCAT(pe.Codigo, ' - ', p.Nome) FROM qbx.Linha l JOIN qbx.PessoaEmpresa pe"
        " ON pe.Pessoa_Id = l.Pessoa_Id JOIN qbx.Pessoa p ON p.Id = l.Pessoa_Id WHERE l.Codigo = Passagem.CodLin"
        " ORDER BY l.Id LIMIT 1),"
        " (SELECT CONCAT(pe.Codigo, ' - ', p.Nome) FROM qbx.Viagem vg JOIN qbx.Horario h ON h.Id = vg.Horario_Id"
        " JOIN qbx.Linha l ON l.Id = h.Linha_Id JOIN qbx.PessoaEmpresa pe ON pe.Pessoa_Id = l.Pessoa_Id"
        " JOIN qbx.Pessoa p ON p.Id = l.Pessoa_Id WHERE vg.Id = Complemento.Viagem_Id LIMIT 1))"
        " AS EmpresaOperadora");
}

// The columns of the inner query (the derived table Consulta) every ticket page reads: the
// ticket, its values, what its payer's routines give, the descriptive columns and the card data
// of its sale. The sale is joined as Venda, the agency voucher as Alp.
QStringList colunasPassagem(const TVariante& V)
{
    const QString tipo = QLatin1String(kPagadorTipo), id = QStringLiteral("IFNULL(Alp.Id, Venda.Id)");
    const QString agenciadora = QStringLiteral("CONCAT(TRIM(Passagem.Codigo), ' - ', IFNULL(Agenciadora.Nome, ''))");
    QStringList r = {
        QStringLiteral("Passagem.Id AS Passagem_Id"),
        QStringLiteral("TRIM(Passagem.Codigo) AS Codigo"),
        QStringLiteral("TRIM(Passagem.Modelo) AS Modelo"),
        QStringLiteral("TRIM(Passagem.Serie) AS Serie"),
        QStringLiteral("Passagem.Bilhete"),
        QStringLiteral("Passagem.TipoBilh"),
        QStringLiteral("TRIM(Passagem.SitBilh) AS PassagemSituacao"),
        situacaoPassagem(V.SituacaoEmitida) + QStringLiteral(" AS TipoSituacao"),
        QStringLiteral("Passagem.Viagem"),
        QStringLiteral("Passagem.Venda AS DataMovimento"),
        valorPassagem() + QStringLiteral(" AS ValorPassagem"),
        valorPassagem(false) + QStringLiteral(" AS ValorEmpresaOperadora"),
        QStringLiteral("IFNULL(Complemento.IntermediacaoValor, 0) AS ValorEmpresaAgenciadora"),
        QStringLiteral("IFNULL(Complemento.TaxaServicoValor, 0) AS TaxaServicoValor"),
        QStringLiteral("Alp.Id AS ALP_Id"),
        QStringLiteral("Venda.Id AS Venda_Id"),
        (V.TotalJuntado ? qtdItensJuncao(tipo, id) : qtdItens(tipo, id)) + QStringLiteral(" AS QtdItemVenda"),
        (!V.TotalVoucher  ? totalPassagens(tipo, id)
         : V.TotalJuntado ? totalVoucherJuncao(tipo)
                          : totalVoucher(tipo, id))
            + QStringLiteral(" AS TotalVenda"),
        valorPagamento(TForma::Dinheiro, false) + QStringLiteral(" AS Dinheiro"),
        valorPagamento(TForma::PIX, V.RotinasTotal) + QStringLiteral(" AS PIX"),
        valorPagamento(TForma::Credito, V.RotinasTotal) + QStringLiteral(" AS CartaoCredito"),
        valorPagamento(TForma::Debito, V.RotinasTotal) + QStringLiteral(" AS CartaoDebito"),
        (V.Pontos ? valorPagamento(TForma::Pontos, false) : QStringLiteral("NULL")) + QStringLiteral(" AS Pontos"),
        (V.Carteira ? valorPagamento(TForma::Carteira, false) : QStringLiteral("NULL"))
            + QStringLiteral(" AS CarteiraDigital"),
        valorPagamento(TForma::Parcelas, false) + QStringLiteral(" AS Parcelas"),
        QStringLiteral("IF((Alp.Tipo = 'Internet' AND Alp.Emissor = 'Portais') OR Venda.Sistema = 'portais', 1, 0)"
                       " AS VendaWebPortais"),
        QStringLiteral("IF(Passagem.TipoBilh IN ('24', '25') OR EXISTS (SELECT 1 FROM qbx.PassagemVinculo m"
                       " WHERE m.Passagem_Id_Principal = Passagem.Id AND m.Tipo = 9), 1, 0) AS ExisteMulta"),
        QStringLiteral("IF(Passagem.TipoBilh IN ('24', '25'), %1, IFNULL((SELECT %2 FROM qbx.PassagemVinculo s"
                       " WHERE s.Passagem_Id_Vinculada = Passagem.Id AND s.Tipo = 3 ORDER BY s.Id LIMIT 1), 0))"
                       " AS ValorPassagemSubstituida")
            .arg(valorPassagem(), passagemValor(QStringLiteral("s.Passagem_Id_Principal"))),
        (!V.Agenciadora.isEmpty() ? V.Agenciadora
         : V.AgenciadoraVoucher
             ? QStringLiteral("IFNULL(%1, %2)").arg(agenciadoraVoucher(V.AgenciadoraVoucher), agenciadora)
             : agenciadora)
            + QStringLiteral(" AS EmpresaAgenciadora"),
        empresaOperadora(),
        QStringLiteral("CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Emissor"),
        QStringLiteral("Seccionamento.Id AS Emissor_Id"),
        QStringLiteral("Seccionamento.Codigo AS Emissor_Codigo"),
        (V.UFEmissor ? QStringLiteral("UF.Sigla") : QStringLiteral("UFOrigem.Sigla"))
            + QStringLiteral(" AS UF_Emissor"),
        QStringLiteral("UF.Id AS AgenciaEmitenteUF_Id"),
        QStringLiteral("UFOrigem.Sigla AS UFOrigem"),
        QStringLiteral("UFDestino.Sigla AS UFDestino"),
        QStringLiteral("CONCAT(Passagem.TipoBilh, ' - ', IFNULL(TipoBilhete.Descricao, '')) AS TipoBilhete"),
        QStringLiteral("CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) AS CEEM_Descricao"),
        // A voucher's card settlements are its own (AlpAcertoTEF), never those of a sale that
        // happens to share its number.
        QStringLiteral("IF(Alp.Tipo = 'Internet', (SELECT w.CodigoEstabelecimento FROM qbx.AlpTransacaoWeb w"
                       " WHERE w.ALP_Id = Alp.Id AND w.Situacao = 'CON' ORDER BY w.Id LIMIT 1),"
                       " COALESCE(PrimeiroCartao.EstabelecimentoCodigo,"
                       " IF(Alp.Id IS NOT NULL, (SELECT t.Estabelecimento FROM qbx.AlpAcertoTEF at JOIN qbx.AcertoTEF t"
                       " ON t.Id = at.AcertoTEF_Id WHERE at.ALP_Id = Alp.Id ORDER BY t.Id LIMIT 1),"
                       " (SELECT t.Estabelecimento FROM qbx.AcertoTEF t WHERE t.Venda_Id = Venda.Id"
                       " ORDER BY t.Id LIMIT 1)))) AS CodigoEstabelecimento"),
        QStringLiteral("(SELECT u.CodigoLojaTEF FROM qbx.UFTEF u WHERE u.Empresa_Id = EmpresaAgenciadora.Pessoa_Id"
                       " AND u.UF_Id = UF.Id ORDER BY u.Id LIMIT 1) AS CodigoLojaTEF"),
        QStringLiteral("CartaoVenda.Autorizacao AS CodigoAutorizacao"),
        QStringLiteral("CartaoVenda.Gateway AS Gateway"),
        (V.OperadoraMaiuscula ? QStringLiteral("UPPER(CartaoVenda.Operadora)")
                              : QStringLiteral("CartaoVenda.Operadora"))
            + QStringLiteral(" AS Operadora"),
        QStringLiteral("IFNULL((SELECT SUM(a.Valor) FROM qbx.VendaPagamentoAcrescimo a WHERE a.Venda_Id = Venda.Id"
                       " AND a.Passagem_Id = Passagem.Id), 0) AS ValorAcrescimo"),
    };
    return r;
}

// The outer columns of the allocation: ValorTotalVenda, the shares, the allocated values, web
// portals and the substitution value, over the columns of Consulta.
QStringList colunasRateio(const TRateio& R)
{
    QString total = R.Total.isEmpty()
                        ? QStringLiteral("IF(Consulta.QtdItemVenda = 1, Consulta.ValorPassagem, Consulta.TotalVenda)")
                        : R.Total;
    if (R.TotalZeroTipo24)
        total = QStringLiteral("IF(Consulta.TipoBilh = '24', 0, %1)").arg(total);
    const auto percentual = [&](const char* forma) {
        const QString p = QStringLiteral("(Consulta.%1 / %2)").arg(QLatin1String(forma), total);
        return R.PercentuaisArredondados ? QStringLiteral("ROUND(%1, 2)").arg(p) : p;
    };
    const auto final = [&](const QString& e) {
        QString v = e;
        if (!R.Zerar.isEmpty())
            v = QStringLiteral("IF(%1, 0, %2)").arg(R.Zerar, v);
        return R.Arredondar ? QStringLiteral("ROUND(%1, 2)").arg(v) : v;
    };
    // Cash, PIX and debit: the product truncated to 3 decimals; credit, points and wallet: 0 for
    // a negative share, else the product as it is. A sale of one item gives its amounts whole.
    const auto unico = [&](const char* forma, const QString& rateado) {
        return R.ItemUnico
                   ? QStringLiteral("IF(Consulta.QtdItemVenda = 1, Consulta.%1, %2)").arg(QLatin1String(forma), rateado)
                   : rateado;
    };
    const auto truncado = [&](const char* forma) {
        const QString produto = QStringLiteral("Consulta.ValorPassagem * %1").arg(percentual(forma));
        return final(unico(forma, R.Truncar ? QStringLiteral("TRUNCATE(%1, 3)").arg(produto) : produto));
    };
    const auto credito = [&](const char* forma) {
        return final(unico(forma, QStringLiteral("IF(%1 < 0, 0, Consulta.ValorPassagem * %1)").arg(percentual(forma))));
    };
    const QString dinheiro = truncado("Dinheiro"), pix = truncado("PIX"), debito = truncado("CartaoDebito"),
                  cred = credito("CartaoCredito"), pontos = credito("Pontos"), carteira = credito("CarteiraDigital");
    const QString web = R.WebPortais ? QStringLiteral("IF(Consulta.VendaWebPortais = 1, ROUND(Consulta.ValorPassagem * "
                                                      "(%1 / %1), 2), 0)")
                                           .arg(total)
                                     : QStringLiteral("0");
    QStringList r = {
        total + QStringLiteral(" AS ValorTotalVenda"),
        percentual("Dinheiro") + QStringLiteral(" AS PercentualDinheiro"),
        percentual("PIX") + QStringLiteral(" AS PercentualPIX"),
        percentual("CartaoDebito") + QStringLiteral(" AS PercentualDebito"),
        percentual("CartaoCredito") + QStringLiteral(" AS PercentualCredito"),
        percentual("Pontos") + QStringLiteral(" AS PercentualPontos"),
        percentual("CarteiraDigital") + QStringLiteral(" AS PercentualCarteiraDigital"),
        dinheiro + QStringLiteral(" AS ValorPassagemDinheiro"),
        pix + QStringLiteral(" AS ValorPassagemPIX"),
        debito + QStringLiteral(" AS ValorPassagemDebito"),
        cred + QStringLiteral(" AS ValorPassagemCredito"),
        pontos + QStringLiteral(" AS ValorPassagemPontos"),
        carteira + QStringLiteral(" AS ValorPassagemCarteiraDigital"),
        web + QStringLiteral(" AS ValorPassagemWebPortais"),
    };
    if (R.Substituicao) {
        // Points are not part of the allocated sum.
        const QString soma = QStringLiteral("(IFNULL(%1, 0) + IFNULL(%2, 0) + IFNULL(%3, 0) + IFNULL(%4, 0)"
                                            " + IFNULL(%5, 0) + IFNULL(%6, 0))")
                                 .arg(dinheiro, pix, cred, debito, carteira, web);
        r << QStringLiteral(
                 "CASE WHEN Consulta.ValorPassagemSubstituida = 0 THEN 0"
                 " WHEN Consulta.ExisteMulta = 1 AND Consulta.ValorPassagemSubstituida > Consulta.ValorPassagem"
                 " THEN Consulta.ValorPassagem - %1"
                 " WHEN Consulta.ValorPassagemSubstituida > Consulta.ValorPassagem THEN Consulta.ValorPassagem"
                 " WHEN Consulta.ExisteMulta = 1 THEN Consulta.ValorPassagem - %1"
                 " ELSE Consulta.ValorPassagemSubstituida END AS SubstituicaoValor")
                 .arg(soma);
    }
    return r;
}

// The statement over the derived table: its outer columns (Consulta.* first), the inner select
// and what follows the derived table. The derived table is kept whole (not merged into the outer
// select), so that each routine runs once per ticket however often the outer columns read it.
QString sobreConsulta(const QStringList& Externas, const QString& Interna, const QString& Depois)
{
    return QStringLiteral("SELECT Consulta.*,\n       %1\n  FROM (%2) AS Consulta%3")
        .arg(Externas.join(kSeparador), Interna, Depois);
}

QString semFusao(const QString& Sql)
{
    return QStringLiteral("SET STATEMENT optimizer_switch='derived_merge=off' FOR ") + Sql;
}

QString selecao(const QStringList& Colunas, const QString& Origem, const QString& Condicoes)
{
    return QStringLiteral("SELECT %1\n  FROM %2\n WHERE TRUE%3").arg(Colunas.join(kSeparador), Origem, Condicoes);
}

// ---- The parameters

// A date text of the page as the server's date; the platform's invalid-date error when it is no
// date.
TDateTime data(const QString& Texto)
{
    return StrToDate(Texto.trimmed()).datePart();
}

void vincularPeriodo(const TParametros& P, SqlBinds& Binds)
{
    Binds.push_back({"DataRegistro_Inicial", data(P.DataInicial), ftDate});
    Binds.push_back({"DataRegistro_Final", data(P.DataFinal), ftDate});
}

// Company, agency and state of the refunds and of the ALP page, on the derived table's columns.
// The agency condition of the kit on the columns given; nothing for an agency outside the user's
// sectors.
QString condicaoAgencia(const TParametros& P, SqlBinds& Binds, const QString& Codigo, const QString& Id)
{
    if (P.AgenciaForaDoSetor)
        return QStringLiteral("FALSE");
    return CondicaoAgencia(P.Agencia, P.Agencias, Binds, Codigo, Id);
}

QString filtroConsulta(const TParametros& P, SqlBinds& Binds)
{
    return JuntarCondicoes({
        CondicaoCodigo(QStringLiteral("Consulta.Codigo"), P.Empresa, "Empresa", Binds),
        condicaoAgencia(P, Binds, QStringLiteral("Consulta.Emissor_Codigo"), QStringLiteral("Consulta.Emissor_Id")),
        CondicaoCodigo(QStringLiteral("Consulta.UF_Emissor"), P.UF, "UF", Binds),
    });
}

QString periodo(const QString& Coluna, const TParametros& P, SqlBinds& Binds)
{
    QStringList r;
    if (!P.DataInicial.trimmed().isEmpty()) {
        r << Coluna + QStringLiteral(" >= :DataInicial");
        Binds.push_back({"DataInicial", data(P.DataInicial), ftDate});
    }
    if (!P.DataFinal.trimmed().isEmpty()) {
        r << Coluna + QStringLiteral(" <= :DataFinal");
        Binds.push_back({"DataFinal", data(P.DataFinal), ftDate});
    }
    return r.join(QStringLiteral(" AND "));
}

QString condicaoCEEM(const TParametros& P, SqlBinds& Binds)
{
    if (!P.CEEM)
        return {};
    Binds.push_back({"CEEM", *P.CEEM});
    return QStringLiteral(" AND CEEM.Codigo = :CEEM");
}

} // namespace voucherBPe::fragmentosVoucher
