#include "DemoVoucherBPeFragmentos.h"

#include "DateTime.h"
#include "Formats.h"
#include "KitDemonstrativo.h"

#include <QStringList>

namespace voucherBPe {

// ---- The SQL fragments every ticket page composes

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

QString juncaoAlp(const char* Passagem)
{
    return QStringLiteral(R"(
  LEFT JOIN qbx.AlpPassagemEmitida ON AlpPassagemEmitida.MVDQA50_Id = %1.Id
  LEFT JOIN qbx.AlpPassagem ON AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id
  LEFT JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id)")
        .arg(QLatin1String(Passagem));
}

QString juncaoAnterior(const char* Tipos)
{
    return QStringLiteral(R"(
  LEFT JOIN qbx.PassagemVinculo AS Vinculo ON Vinculo.Passagem_Id_Vinculada = Passagem.Id%1
  LEFT JOIN RoDaz.MVDQA50 AS Voucher ON Voucher.Id = Vinculo.Passagem_Id_Principal)")
        .arg(Tipos ? QStringLiteral(" AND Vinculo.Tipo IN (%1)").arg(QLatin1String(Tipos)) : QString());
}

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

QString comPagamento(const QString& Origem)
{
    return Origem + juncoesPagamento(QLatin1String(kPagadorTipo), QStringLiteral("IFNULL(Alp.Id, Venda.Id)"));
}

QString situacaoPassagem(bool Emitida)
{
    return QStringLiteral("CASE TRIM(Passagem.SitBilh) WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADA'"
                          " WHEN 'D' THEN 'DEVOLVIDA' WHEN 'S' THEN 'SUBSTITUIDA'%1 END")
        .arg(Emitida ? QStringLiteral(" WHEN 'E' THEN 'EMITIDA'") : QString());
}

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

QStringList colunasPassagem(const TVariante& V)
{
    const QString pagador = QLatin1String(kPagador);
    const auto rotina = [&](const char* nome, bool total = false) {
        return QStringLiteral("qbx.%1%2(%3)")
            .arg(QLatin1String(nome), total && V.RotinasTotal ? QStringLiteral("_Total") : QString(), pagador);
    };
    const QString agenciadora = QStringLiteral("CONCAT(TRIM(Passagem.Codigo), ' - ', IFNULL(Agenciadora.Nome, ''))");
    const QString itensVenda = QStringLiteral("FROM qbx.VendaPagamento vp JOIN qbx.VendaPagamentoItem vi"
                                              " ON vi.VendaPagamento_Id = vp.Id WHERE vp.Venda_Id = Venda.Id");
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
        QStringLiteral("qbx.Func_QtdItensPorTipo(%1) AS QtdItemVenda").arg(pagador),
        rotina(V.RotinaTotal) + QStringLiteral(" AS TotalVenda"),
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
        QStringLiteral("IF(Passagem.TipoBilh IN ('24', '25'), %1, IFNULL((SELECT qbx.Func_PassagemValor("
                       "s.Passagem_Id_Principal) FROM qbx.PassagemVinculo s WHERE s.Passagem_Id_Vinculada = Passagem.Id"
                       " AND s.Tipo = 3 ORDER BY s.Id LIMIT 1), 0)) AS ValorPassagemSubstituida")
            .arg(valorPassagem()),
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
                       " COALESCE((SELECT vi.EstabelecimentoCodigo %1 ORDER BY vi.Id LIMIT 1),"
                       " IF(Alp.Id IS NOT NULL, (SELECT t.Estabelecimento FROM qbx.AlpAcertoTEF at JOIN qbx.AcertoTEF t"
                       " ON t.Id = at.AcertoTEF_Id WHERE at.ALP_Id = Alp.Id ORDER BY t.Id LIMIT 1),"
                       " (SELECT t.Estabelecimento FROM qbx.AcertoTEF t WHERE t.Venda_Id = Venda.Id"
                       " ORDER BY t.Id LIMIT 1)))) AS CodigoEstabelecimento")
            .arg(itensVenda),
        QStringLiteral("(SELECT u.CodigoLojaTEF FROM qbx.UFTEF u WHERE u.Empresa_Id = EmpresaAgenciadora.Pessoa_Id"
                       " AND u.UF_Id = UF.Id ORDER BY u.Id LIMIT 1) AS CodigoLojaTEF"),
        QStringLiteral("(SELECT GROUP_CONCAT(vi.AutorizacaoCodigo ORDER BY vi.Id) %1) AS CodigoAutorizacao")
            .arg(itensVenda),
        QStringLiteral("(SELECT CASE GROUP_CONCAT(vi.Gateway ORDER BY vi.Id) WHEN 'paymentcielo' THEN 'Cielo'"
                       " WHEN 'paymentpaymee' THEN 'Paymee' ELSE GROUP_CONCAT(vi.Gateway ORDER BY vi.Id) END %1)"
                       " AS Gateway")
            .arg(itensVenda),
        QStringLiteral("(SELECT %1(GROUP_CONCAT(vi.Operadora ORDER BY vi.Id)) %2) AS Operadora")
            .arg(V.OperadoraMaiuscula ? QStringLiteral("UPPER") : QString(), itensVenda),
        QStringLiteral("IFNULL((SELECT SUM(a.Valor) FROM qbx.VendaPagamentoAcrescimo a WHERE a.Venda_Id = Venda.Id"
                       " AND a.Passagem_Id = Passagem.Id), 0) AS ValorAcrescimo"),
    };
    return r;
}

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

TDateTime data(const QString& Texto)
{
    return StrToDate(Texto.trimmed()).datePart();
}

void vincularPeriodo(const TParametros& P, SqlBinds& Binds)
{
    Binds.push_back({"DataRegistro_Inicial", data(P.DataInicial), ftDate});
    Binds.push_back({"DataRegistro_Final", data(P.DataFinal), ftDate});
}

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

// ---- What the first version shares

namespace sql {

QString JuncoesPassagem(bool Forcar, bool OrigemDestinoExigidos)
{
    return juncoesPassagem(Forcar, OrigemDestinoExigidos);
}
QString ItensVenda()
{
    return QString::fromLatin1(kItensVenda);
}
QString VendaPropria()
{
    return QString::fromLatin1(kVendaPropria);
}
QString JuncaoAlp(const char* Passagem)
{
    return juncaoAlp(Passagem);
}
QString Pagador()
{
    return QString::fromLatin1(kPagador);
}
QString JuncoesPagamento(const QString& Tipo, const QString& Id)
{
    return juncoesPagamento(Tipo, Id);
}
QString ValorPagamento(TForma Forma, bool Total)
{
    return valorPagamento(Forma, Total);
}
QString SituacaoPassagem(bool Emitida)
{
    return situacaoPassagem(Emitida);
}
QStringList ColunasRateio(const TRateio& R)
{
    return colunasRateio(R);
}
QString SobreConsulta(const QStringList& Externas, const QString& Interna, const QString& Depois)
{
    return sobreConsulta(Externas, Interna, Depois);
}
QString SemFusao(const QString& Sql)
{
    return semFusao(Sql);
}
QString Selecao(const QStringList& Colunas, const QString& Origem, const QString& Condicoes)
{
    return selecao(Colunas, Origem, Condicoes);
}
void VincularPeriodo(const TParametros& P, SqlBinds& Binds)
{
    vincularPeriodo(P, Binds);
}
QString FiltroConsulta(const TParametros& P, SqlBinds& Binds)
{
    return filtroConsulta(P, Binds);
}
QString Periodo(const QString& Coluna, const TParametros& P, SqlBinds& Binds)
{
    return periodo(Coluna, P, Binds);
}
QString CondicaoAgencia(const TParametros& P, SqlBinds& Binds, const QString& Codigo, const QString& Id)
{
    return condicaoAgencia(P, Binds, Codigo, Id);
}
QString CondicaoCEEM(const TParametros& P, SqlBinds& Binds)
{
    return condicaoCEEM(P, Binds);
}

} // namespace sql

} // namespace voucherBPe
