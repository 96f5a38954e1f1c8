/*
 * Builds the ticket query of the sales statement, sorts each ticket into running totals and writes
 * these as rows of a dataset. The caller runs the query, reads each record through
 * TLeitorPassagem, passes it to Classificar and ends with Gravar, on a dataset prepared by
 * CriarCamposDemoVenda. Tickets have to arrive in the query's own order, because a change of
 * agency or day is what closes a row. The two versions share the record layout and the totals but
 * differ in filters, columns and in what the grand total includes.
 */
#include "DemoVendaPas.h"

#include "DataSet.h"
#include "KitDemonstrativo.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyQuery.h"

#include <QSet>

namespace {

using V = TVersaoDemoVenda;

const QString SVoucher = QStringLiteral("VOUCHER");
// GravarLinha recognises the two intermediation rows by these texts, so they have to stay equal to
// the labels listed in Gravar.
const QString SIntermediacaoSite = QStringLiteral("INTERMEDIAÇÃO / SITE");
const QString SIntermediacaoAgencia = QStringLiteral("INTERMEDIAÇÃO / AGÊNCIA");

// Only the letters a to z: the labels keep their accented letters as the register wrote them.
QString maiusculasAZ(QString s)
{
    // A capital lies 32 below its small letter: 'a' is 97 and becomes 65, 'A'. A letter such as
    // 'ç' is outside the range and stays.
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return s;
}

// Qt counts the days from Monday as 1, so a Wednesday gives 3 and picks index 2, "QUA". An invalid
// date would give 0 and index -1, which is why the callers test for a zero date first.
QString rotuloDia(TDateTime d)
{
    static const char* const dias[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SÁB", "DOM"};
    const QDate data = d.toQDate();
    return data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
           + QString::fromUtf8(dias[data.dayOfWeek() - 1]);
}

QString dataSql(TDateTime d)
{
    return d.toQDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// The sale types the statement counts.
const char* const STiposBilhete =
    "'01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16', '17', '18', '19', '20', '21', '22', '23', "
    "'26', '27'";

} // namespace

// Each condition adds its SQL text and its bind value together, so placeholders and values stay in
// step. The result is appended right after a finished condition in the query, so it has to bring
// its own joining AND.
QString MontarFiltro(const TParametrosDemoVenda& P, SqlBinds& Binds)
{
    QStringList c;
    c << CondicaoCodigo(QStringLiteral("Passagem.Codigo"), P.Empresa_Codigo, "Empresa_Codigo", Binds);
    if (P.Versao == V::V2)
        c << CondicaoCodigo(QStringLiteral("Passagem.Empresa"), P.EmpresaTransportadora_Codigo,
                            "EmpresaTransportadora_Codigo", Binds);
    c << CondicaoAgencia(P.Agencia_Codigo, P.Agencias, Binds);
    c << CondicaoCodigo(QStringLiteral("UF.Sigla"), P.UF_Sigla, "UF_Sigla", Binds);
    // A zero date leaves that end of the period open, without condition or bind. Both ends are
    // inclusive.
    if (!P.DataInicial.isZero()) {
        Binds.emplace_back("Filtro_DataInicial", Variant(dataSql(P.DataInicial)));
        c << QStringLiteral("Passagem.Venda >= :Filtro_DataInicial");
    }
    if (!P.DataFinal.isZero()) {
        Binds.emplace_back("Filtro_DataFinal", Variant(dataSql(P.DataFinal)));
        c << QStringLiteral("Passagem.Venda <= :Filtro_DataFinal");
    }
    c << CondicaoCodigo(QStringLiteral("Passagem.TipoBilh"), P.TipoBilhete_Codigo, "TipoBilhete_Codigo", Binds);
    // Added only for a filled list, since an IN with empty parentheses is not valid SQL.
    if (P.Versao == V::V2 && !P.Agentes.isEmpty()) {
        QList<Variant> agentes;
        for (const QString& a : P.Agentes)
            agentes << Variant(a);
        c << QStringLiteral("Passagem.Operador IN (") + KyBindList("Agente", agentes, Binds) + QLatin1Char(')');
    }
    return JuntarCondicoes(c);
}

// Drops tickets tied by a link of type 3 to a main ticket in situation S or E. A linked ticket
// whose main one is in situation N still counts.
QString CondicoesPassagemV1()
{
    return QStringLiteral("WHERE Passagem.TipoBilh IN (") + QLatin1String(STiposBilhete)
           + QStringLiteral(") AND TRIM(Passagem.Modelo) NOT IN ('CORTESIA', 'CONEXAO', 'RESERVA') "
                            "AND NOT EXISTS(SELECT 1 FROM qbx.PassagemVinculo "
                            "JOIN RoDaz.MVDQA50 AS Principal ON Principal.Id = PassagemVinculo.Passagem_Id_Principal "
                            "WHERE PassagemVinculo.Passagem_Id_Vinculada = Passagem.Id AND PassagemVinculo.Tipo = 3 "
                            "AND Principal.SitBilh IN ('S', 'E'))");
}

// Both versions return the same column names, with a constant 0 where version 1 has no value of
// its own, so one reader serves both. The joins differ by version, and an alias used in a column
// has to exist in both branches.
TConsultaDemoVenda ConsultaDemoVendaPas(const TParametrosDemoVenda& P)
{
    TConsultaDemoVenda r;
    const bool v2 = P.Versao == V::V2;
    // The issuing agency: a tele-sale's ("9993", type "15") is the ticket's agency.
    const QString emitente = QStringLiteral(
        "IF(Passagem.CodAgExt = '9993' AND Passagem.TipoBilh = '15', Passagem.Agencia, Passagem.CodAgExt)");
    // The query is wrapped in an outer SELECT so that the final ORDER BY works on computed
    // columns, such as the CodAgExt that may have been replaced by the ticket's agency.
    QString sql = QStringLiteral("SELECT Consulta.* FROM ( SELECT ");
    sql += QStringLiteral(
        "Passagem.Id, Passagem.Venda, Passagem.CodLin, Passagem.Sentido, Passagem.CodOrig, Passagem.CodDes, "
        "Passagem.TipLin, Passagem.CodOAg, ");
    sql += emitente + QStringLiteral(" AS CodAgExt, Passagem.TipoBilh, TRIM(Passagem.Modelo) AS Modelo, ");
    // For type 27 the situation is worked out for the sale period, which is why version 2 needs
    // two date binds besides those of the filter.
    sql += v2 ? QStringLiteral("IF(Passagem.TipoBilh = '27', "
                               "qbx.Func_ConsSeguroViagemSituacao(Passagem.Id, :DataVendaInicial, :DataVendaFinal), "
                               "Passagem.SitBilh) AS SitBilh, ")
              : QStringLiteral("Passagem.SitBilh, ");
    sql += QStringLiteral(
        "Passagem.Tarifa, Passagem.Seguro, Passagem.Pedagio, Passagem.Balsa, Passagem.TaxaEmb, Passagem.ExcBag, ");
    // Each part is guarded on its own because in SQL a sum with NULL is NULL: parts of 30, NULL
    // and 5 give 35. Without a refund the left join leaves all three NULL and the result is 0.
    sql += v2 ? QStringLiteral("IFNULL(DevolucaoPassagem.ValorRestituirViaFatura, 0) + "
                               "IFNULL(DevolucaoPassagem.ValorRestituirViaAgencia, 0) + "
                               "IFNULL(DevolucaoPassagem.ValorCashBack, 0) AS ValorDev, ")
              : QStringLiteral("0 AS ValorDev, ");
    // Summed in a subquery and not joined: a join would repeat the ticket once for each discount
    // row, and its fare would be counted as many times.
    sql += QStringLiteral(
        "IFNULL((SELECT SUM(IFNULL(DescontoItem.ValorDesconto, 0)) FROM RoDaz.DescontoItem "
        "WHERE DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = TRIM(Passagem.Modelo) "
        "AND DescontoItem.Serie = TRIM(Passagem.Serie) AND DescontoItem.Bilhete = Passagem.Bilhete), 0) AS Descontos, "
        "IFNULL(MVDQA50Complemento.IntermediacaoValor, 0) AS IntermediacaoValor, "
        "IFNULL(MVDQA50Complemento.TaxaServicoValor, 0) AS TaxaServicoValor, ");
    sql += v2 ? QStringLiteral("IFNULL((SELECT SUM(VendaPagamentoAcrescimo.Valor) FROM qbx.VendaPagamentoAcrescimo "
                               "WHERE VendaPagamentoAcrescimo.Passagem_Id = Passagem.Id), 0) AS ValorAcrescimo, ")
              : QStringLiteral("0 AS ValorAcrescimo, ");
    sql += QStringLiteral(
        "Seccionamento.Id AS Seccionamento_Id, CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS "
        "Agencia_Nome, "
        "LocalidadeEmbarque.Id AS LocalidadeEmbarque_Id, LocalidadeDesembarque.Id AS LocalidadeDesembarque_Id, "
        "UFEmbarque.Id AS UFEmbarque_Id, UFDesembarque.Id AS UFDesembarque_Id, "
        "UFEmbarque.Pais_Id AS UFEmbarquePais_Id, UFDesembarque.Pais_Id AS UFDesembarquePais_Id, "
        "EXISTS(SELECT 1 FROM qbx.AlpPassagemEmitida "
        "JOIN qbx.AlpPassagem ON AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id "
        "JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id "
        "WHERE AlpPassagemEmitida.MVDQA50_Id = Passagem.Id AND Alp.Emissor = 'Parceiros') AS VendaParceiros, "
        "Venda.Tipo AS TipoVenda, ");
    sql += v2 ? QStringLiteral(
               "EXISTS(SELECT 1 FROM qbx.VendaPagamento "
               "JOIN qbx.VendaPagamentoSituacao ON VendaPagamentoSituacao.VendaPagamento_Id = "
               "VendaPagamento.Id WHERE VendaPagamento.Venda_Id = VendaItemBPe.Venda_Id "
               "AND VendaPagamento.Tipo = 'Pagamento por link' "
               "AND VendaPagamentoSituacao.Situacao IN ('Confirmado', 'Aprovado')) AS PagtoLink_Aprovado, ")
              : QStringLiteral("0 AS PagtoLink_Aprovado, ");
    // The first matching case decides. Sales of the two listed systems are never app sales; next
    // the sale's own emitter types are asked, and last the ALP records. A ticket without a sale
    // has NULL in Venda, fails the first two tests and is decided by the ALP records alone.
    sql += QStringLiteral(
        "CASE WHEN Venda.Sistema IN ('QBX', 'marketplace') THEN 0 "
        "WHEN EXISTS(SELECT 1 FROM qbx.VendaEmissorTipo WHERE VendaEmissorTipo.Venda_Id = Venda.Id "
        "AND VendaEmissorTipo.Tipo = 'Aplicativo') THEN 1 "
        "ELSE EXISTS(SELECT 1 FROM qbx.AlpPassagemEmitida "
        "JOIN qbx.AlpPassagem ON AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id "
        "JOIN qbx.Alp ON Alp.Id = AlpPassagem.ALP_Id "
        "JOIN qbx.ALPEmissorTipo ON ALPEmissorTipo.ALP_Id = Alp.Id AND ALPEmissorTipo.Tipo = 'Aplicativo' "
        "WHERE AlpPassagemEmitida.MVDQA50_Id = Passagem.Id AND Alp.Tipo = 'Internet' AND Alp.Emissor = 'Dorvale') "
        "END AS VendaAplicativo ");
    sql += v2 ? QStringLiteral("FROM RoDaz.MVDQA50 AS Passagem ")
              : QStringLiteral("FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda) ");
    // Apart from the complement these are inner joins, so a ticket whose agency, boarding or
    // landing point has no register entry leaves the statement. A missing boarding or landing code
    // falls back to the ticket's origin or destination.
    sql +=
        QStringLiteral("LEFT JOIN RoDaz.MVDQA50Complemento ON MVDQA50Complemento.MVDQA50_Id = Passagem.Id "
                       "JOIN qbx.Seccionamento ON Seccionamento.Codigo = ")
        + emitente
        + QStringLiteral(
            " JOIN qbx.Localidade ON Localidade.Id = Seccionamento.Localidade_Id "
            "JOIN qbx.UF ON UF.Id = Localidade.UF_Id "
            "JOIN qbx.Seccionamento AS SeccEmbarque ON SeccEmbarque.Codigo = IFNULL(Passagem.CodEmb, Passagem.CodOrig) "
            "JOIN qbx.Localidade AS LocalidadeEmbarque ON LocalidadeEmbarque.Id = SeccEmbarque.Localidade_Id "
            "JOIN qbx.UF AS UFEmbarque ON UFEmbarque.Id = LocalidadeEmbarque.UF_Id "
            "JOIN qbx.Seccionamento AS SeccDesembarque ON SeccDesembarque.Codigo = IFNULL(Passagem.Desemb, "
            "Passagem.CodDes) "
            "JOIN qbx.Localidade AS LocalidadeDesembarque ON LocalidadeDesembarque.Id = "
            "SeccDesembarque.Localidade_Id "
            "JOIN qbx.UF AS UFDesembarque ON UFDesembarque.Id = LocalidadeDesembarque.UF_Id ");
    // Version 2 joins only the newest situation of the link payment, found by the highest Id, so a
    // payment with several situations does not repeat the ticket. Version 1 can find the sale
    // through four item tables and takes the first that has one.
    if (v2)
        sql += QStringLiteral(
            "LEFT JOIN qbx.VendaItemBPe ON VendaItemBPe.MVDQA50_Id = Passagem.Id "
            "LEFT JOIN qbx.Venda ON Venda.Id = VendaItemBPe.Venda_Id "
            "LEFT JOIN qbx.DevolucaoPassagemItem ON DevolucaoPassagemItem.MVDQA50_Id = Passagem.Id "
            "LEFT JOIN qbx.DevolucaoPassagem ON DevolucaoPassagem.Id = DevolucaoPassagemItem.DevolucaoPassagem_Id "
            "LEFT JOIN qbx.VendaPagamentoSituacao ON VendaPagamentoSituacao.Id = ("
            "SELECT MAX(s.Id) FROM qbx.VendaPagamentoSituacao AS s "
            "JOIN qbx.VendaPagamento AS p ON p.Id = s.VendaPagamento_Id "
            "WHERE p.Venda_Id = VendaItemBPe.Venda_Id AND p.Tipo = 'Pagamento por link') ");
    else
        sql +=
            QStringLiteral("LEFT JOIN qbx.VendaItemBPe ON VendaItemBPe.MVDQA50_Id = Passagem.Id "
                           "LEFT JOIN qbx.VendaItemECF ON VendaItemECF.MVDQA50_Id = Passagem.Id "
                           "LEFT JOIN qbx.VendaItem ON VendaItem.MVDQA50_Id = Passagem.Id "
                           "LEFT JOIN qbx.VendaItemTerceiro ON VendaItemTerceiro.MVDQA50_Id = Passagem.Id "
                           "LEFT JOIN qbx.Venda ON Venda.Id = COALESCE(VendaItemBPe.Venda_Id, VendaItemECF.Venda_Id, "
                           "VendaItem.Venda_Id, VendaItemTerceiro.Venda_Id) ");
    if (v2)
        sql += QStringLiteral("WHERE Passagem.TipoBilh IN (") + QLatin1String(STiposBilhete) + QStringLiteral(") ");
    else
        sql += CondicoesPassagemV1();
    // Keeps confirmed, uncancelled voucher sales. Type 27 skips the link test. A sale without link
    // payment passes through the IS NULL branch, while one with it needs its newest situation
    // confirmed or approved. Requiring Venda.Confirmada also removes tickets whose left join found
    // no sale.
    if (v2)
        sql += QStringLiteral(
            "AND TRIM(Passagem.Modelo) = 'VOUCHER' "
            "AND (Passagem.TipoBilh = '27' OR NOT EXISTS(SELECT 1 FROM qbx.PassagemVinculo "
            "JOIN RoDaz.MVDQA50 AS Principal ON Principal.Id = PassagemVinculo.Passagem_Id_Principal "
            "WHERE PassagemVinculo.Passagem_Id_Vinculada = Passagem.Id AND PassagemVinculo.Tipo = 3 "
            "AND Principal.SitBilh IN ('D', 'S'))) "
            "AND (VendaPagamentoSituacao.Id IS NULL OR VendaPagamentoSituacao.Situacao IN ('Confirmado', 'Aprovado')) "
            "AND NOT EXISTS(SELECT 1 FROM qbx.VendaCancelamento WHERE VendaCancelamento.Venda_Id = Venda.Id) "
            "AND Venda.Confirmada = 1");
    sql += MontarFiltro(P, r.Binds);
    // This order is required by quebra, which opens a new row at each change of agency or day. If
    // the tickets of one agency came scattered, it would get several rows.
    sql += P.PorDia ? QStringLiteral(" ) AS Consulta ORDER BY Consulta.Venda, Consulta.SitBilh")
                    : QStringLiteral(" ) AS Consulta ORDER BY Consulta.CodAgExt, Consulta.SitBilh, Consulta.Venda");
    // Bound only for version 2, the one whose SQL names these two placeholders.
    if (v2) {
        r.Binds.emplace_back("DataVendaInicial", Variant(dataSql(P.DataInicial)));
        r.Binds.emplace_back("DataVendaFinal", Variant(dataSql(P.DataFinal)));
    }
    r.Sql = sql;
    return r;
}

namespace {

// The columns the classification reads, in the order TLeitorPassagem keeps them.
const char* const SColunasPassagem[] = {"Id",
                                        "Venda",
                                        "CodOAg",
                                        "CodAgExt",
                                        "TipoBilh",
                                        "Modelo",
                                        "SitBilh",
                                        "TipoVenda",
                                        "Agencia_Nome",
                                        "Tarifa",
                                        "Seguro",
                                        "Pedagio",
                                        "Balsa",
                                        "TaxaEmb",
                                        "ExcBag",
                                        "ValorDev",
                                        "Descontos",
                                        "IntermediacaoValor",
                                        "TaxaServicoValor",
                                        "ValorAcrescimo",
                                        "Seccionamento_Id",
                                        "LocalidadeEmbarque_Id",
                                        "LocalidadeDesembarque_Id",
                                        "UFEmbarque_Id",
                                        "UFDesembarque_Id",
                                        "UFEmbarquePais_Id",
                                        "UFDesembarquePais_Id",
                                        "VendaParceiros",
                                        "PagtoLink_Aprovado",
                                        "VendaAplicativo"};

} // namespace

// Looks the columns up by name once and keeps pointers to the fields, so that reading each record
// costs no search. The reader must not outlive Q, nor be used after Q's fields are rebuilt.
TLeitorPassagem::TLeitorPassagem(const DataSet& Q)
{
    for (const char* c : SColunasPassagem)
        FCampos.push_back(&Q.FieldByName(c));
}

// Reads the current record by position: the running index follows SColunasPassagem, so the lists
// below have to keep its order and types. Two fields come first, then 7 texts, 11 amounts, 7
// integers and 3 flags, 30 in all. Tarifa is therefore index 9 and VendaParceiros index 27.
// Inserting a column in one place only would shift every field behind it.
TLinhaPassagem TLeitorPassagem::operator()() const
{
    const auto& f = FCampos;
    TLinhaPassagem l;
    int i = 0;
    l.Id = f[i++]->AsInteger();
    l.Venda = f[i++]->AsDateTime();
    for (QString* t : {&l.CodOAg, &l.CodAgExt, &l.TipoBilh, &l.Modelo, &l.SitBilh, &l.TipoVenda, &l.Agencia_Nome})
        *t = f[i++]->AsString();
    for (Currency* c : {&l.Tarifa, &l.Seguro, &l.Pedagio, &l.Balsa, &l.TaxaEmb, &l.ExcBag, &l.ValorDev, &l.Descontos,
                        &l.IntermediacaoValor, &l.TaxaServicoValor, &l.ValorAcrescimo})
        *c = f[i++]->AsCurrency();
    for (int* n : {&l.Seccionamento_Id, &l.LocalidadeEmbarque_Id, &l.LocalidadeDesembarque_Id, &l.UFEmbarque_Id,
                   &l.UFDesembarque_Id, &l.UFEmbarquePais_Id, &l.UFDesembarquePais_Id})
        *n = f[i++]->AsInteger();
    l.VendaParceiros = f[i++]->AsInteger() == 1;
    l.PagtoLink_Aprovado = f[i++]->AsInteger() == 1;
    l.VendaAplicativo = f[i++]->AsInteger() == 1;
    return l;
}

// Suits a single record. In a loop keep one TLeitorPassagem, since this searches all the columns
// again at each call.
TLinhaPassagem LinhaPassagem(const DataSet& Q)
{
    return TLeitorPassagem(Q)();
}

void SomarTotais(const std::vector<const TTotal*>& Totais, TTotal& Soma)
{
    // The sum starts from zero, so an earlier content is lost. Soma must not be one of the totals
    // in the list, or it would be cleared before being added.
    Soma = TTotal{};
    for (const TTotal* t : Totais) {
        Soma.MunValor += t->MunValor;
        Soma.MunQtd += t->MunQtd;
        Soma.EstValor += t->EstValor;
        Soma.EstQtd += t->EstQtd;
        Soma.FedValor += t->FedValor;
        Soma.FedQtd += t->FedQtd;
        Soma.TotIntermediacao += t->TotIntermediacao;
        Soma.TotTaxaServico += t->TotTaxaServico;
        Soma.TotAcrescimoParcelado += t->TotAcrescimoParcelado;
    }
}

// Hidden columns are still created, so GravarLinha can write them whatever the options are. The
// two columns that exist only in version 2 are also written only in version 2; both places have to
// change together.
void CriarCamposDemoVenda(TKyClientDataSet& Demo, TVersaoDemoVenda Versao, const TColunasDemoVenda& C)
{
    const bool v2 = Versao == V::V2;
    std::vector<TKyCampoMemoria> campos = {
        {"Quebra", ftInteger, 0, "Quebra", 0, coOculto},
        {"Agencia_Id", ftInteger, 0, "Agencia_Id", 0, coOculto},
        {"Tipo", ftString, 30, "Tipo", 30},
        {"MunValor", ftCurrency, 0, "Municipal", 14, Se(!C.MostrarValores, coOculto)},
        {"MunQtd", ftInteger, 0, "Quant.", 7},
        {"EstValor", ftCurrency, 0, "Estadual", 14, Se(!C.MostrarValores, coOculto)},
        {"EstQtd", ftInteger, 0, "Quant.", 7},
        {"FedValor", ftCurrency, 0, "Federal", 14, Se(!C.MostrarValores, coOculto)},
        {"FedQtd", ftInteger, 0, "Quant.", 7},
        {"TotValor", ftCurrency, 0, v2 ? "Sub-total" : "Total", 14, Se(!C.MostrarValores, coOculto)},
        {"TotQtd", ftInteger, 0, "Quant.", 7},
        {"TotIntermediacao", ftCurrency, 0, "Intermediação", 14, Se(!C.Intermediacao, coOculto)},
    };
    if (v2) {
        campos.push_back({"TotTaxaServico", ftCurrency, 0, "Taxa de serviço", 14, Se(!C.TaxaServico, coOculto)});
        campos.push_back(
            {"TotAcrescimoParcelamento", ftCurrency, 0, "Acréscimos de parcelamento", 24, Se(!C.Acrescimos, coOculto)});
    }
    campos.push_back({"TotGeral", ftCurrency, 0, "Total", 14});
    Demo.Close();
    Demo.Criar(campos);
    // Formats can be set only now, because Criar has just built the fields.
    for (const auto& f : Demo.Fields())
        if (f->DataType() == ftCurrency)
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
    if (!C.MostrarValores) {
        // Quantities only: each one named by its class.
        const std::pair<const char*, const char*> rotulos[] = {{"MunQtd", "Municipal quant."},
                                                               {"EstQtd", "Estadual quant."},
                                                               {"FedQtd", "Federal quant."},
                                                               {"TotQtd", "Total quant."}};
        for (const auto& [campo, rotulo] : rotulos) {
            Demo.FieldByName(campo).setDisplayLabel(QString::fromUtf8(rotulo));
            Demo.FieldByName(campo).setDisplayWidth(5);
        }
    }
    // Keeps agency and day rows, written with Quebra 0, ahead of the numbered category rows, and
    // puts rows of equal number in label order.
    Demo.setIndexFieldNames(QStringLiteral("Quebra;Tipo"));
}

TDemoVendaPas::TDemoVendaPas(const TParametrosDemoVenda& Parametros) : P(Parametros) {}

// Situation N is sold in every case; D, a returned ticket, counts as sold only with the option for
// returns.
bool TDemoVendaPas::vendida(const TLinhaPassagem& L) const
{
    return L.SitBilh == QLatin1String("N") || (L.SitBilh == QLatin1String("D") && P.ConsiderarDevolucoes);
}

// Adds one ticket to one total: its amount and a count go to a single class, municipal, state or
// federal, and the extras go to their own sums. A ticket may be passed several times with
// different totals, as Classificar does, without being changed.
void TDemoVendaPas::Acumular(TTotal& T, const TLinhaPassagem& L, bool Intermediacao) const
{
    Currency valor;
    if (Intermediacao)
        valor = L.IntermediacaoValor > Currency() ? L.IntermediacaoValor : Currency();
    else {
        // Example: fare 100, insurance 5, toll 8 and discount 10, with toll and discounts
        // considered, give 100 + 5 + 8 - 10 = 103. With 80 refunded, version 2 arrives at 23.
        valor = L.Tarifa + L.Seguro + L.Balsa + L.ExcBag;
        if (P.ConsiderarPedagio)
            valor += L.Pedagio;
        if (P.ConsiderarTaxaServico)
            valor += L.TaxaServicoValor;
        if (P.ConsiderarTaxaEmbarque)
            valor += L.TaxaEmb;
        if (P.ConsiderarDescontos)
            valor -= L.Descontos;
        // Version 2 keeps of a refund what was not given back (the penalty).
        if (P.Versao == V::V2)
            valor -= L.ValorDev;
    }
    // The same state and locality make it municipal, the same state alone makes it state, and all
    // else is federal. The count grows even when the amount is zero.
    if (L.UFEmbarque_Id == L.UFDesembarque_Id && L.LocalidadeEmbarque_Id == L.LocalidadeDesembarque_Id) {
        T.MunValor += valor;
        ++T.MunQtd;
    } else if (L.UFEmbarque_Id == L.UFDesembarque_Id) {
        T.EstValor += valor;
        ++T.EstQtd;
    } else {
        T.FedValor += valor;
        ++T.FedQtd;
    }
    // Kept apart from the amount and summed whatever the options say; GravarLinha decides what
    // reaches the row.
    T.TotIntermediacao += L.IntermediacaoValor;
    T.TotTaxaServico += L.TaxaServicoValor;
    if (P.Versao == V::V2)
        T.TotAcrescimoParcelado += L.ValorAcrescimo;
}

// Puts a ticket in exactly one category; the first match wins, so the order of the tests matters.
// A ticket of type 02 with CodOAg 0007 goes to the collector's total when that option is on, and
// to the requisitioned one only when it is off. With an option off, its tickets fall through to
// the later tests.
void TDemoVendaPas::categoria(const TLinhaPassagem& L)
{
    const bool e = L.SitBilh == QLatin1String("E");
    if ((L.CodOAg == QLatin1String("0007") || L.TipoVenda == QLatin1String("Cobrador")) && P.TotalizarCobrador)
        Acumular(FCobrador, L, false);
    else if (L.CodOAg == QLatin1String("0030") && P.TotalizarECF)
        Acumular(FEcf, L, false);
    else if (L.TipoBilh == QLatin1String("02") && P.TotalizarRequisitada)
        Acumular(FRequisitada, L, false);
    else if (P.Versao == V::V2 && L.SitBilh == QLatin1String("D") && P.TotalizarDevolvidas)
        Acumular(FMulta, L, false);
    else if ((L.TipoBilh == QLatin1String("03") || L.TipoBilh == QLatin1String("12")
              || L.TipoBilh == QLatin1String("15"))
             && P.TotalizarALPs)
        Acumular(FAlp, L, false);
    else if (e)
        // An issued voucher no category took.
        Acumular(FVoucherEmitidos, L, false);
    else {
        // FAtual is the open agency or day and is cleared at each break, while FNormal runs
        // through the whole statement. The grand total uses FNormal, so both need the ticket.
        Acumular(FAtual, L, false);
        Acumular(FNormal, L, false);
    }
}

// These totals overlap: one ticket may enter several, on top of its category. For that reason
// Gravar leaves them out of the grand total.
void TDemoVendaPas::detalhes(const TLinhaPassagem& L)
{
    if (L.VendaParceiros)
        Acumular(FParceiros, L, false);
    if (L.PagtoLink_Aprovado && P.Versao == V::V2)
        Acumular(FPagtoLink, L, false);
    if (L.VendaAplicativo)
        Acumular(FAplicativo, L, false);
}

// Closes the open row when the agency or day changes, and has to run before categoria, or the
// first ticket of a new group would be added to the previous one. For agencies A, A, B the third
// ticket stores A with two tickets and starts B from zero. The last group has no change after it
// and is stored by Gravar.
void TDemoVendaPas::quebra(const TLinhaPassagem& L)
{
    if (P.ModoA()) {
        if (L.Agencia_Nome != FNomeAtual) {
            if (!FNomeAtual.isEmpty())
                FLinhas.push_back({maiusculasAZ(FNomeAtual), FAtual, FAgenciaAtual});
            FAtual = TTotal{};
            FNomeAtual = L.Agencia_Nome;
            FAgenciaAtual = L.Seccionamento_Id;
        }
    } else if (P.PorDia && L.Venda != FDiaAtual) {
        // A zero date means that no day is open yet, so the first ticket stores nothing.
        if (!FDiaAtual.isZero())
            FLinhas.push_back({rotuloDia(FDiaAtual), FAtual, 0});
        FAtual = TTotal{};
        FDiaAtual = L.Venda;
    }
}

// Decides which totals a ticket feeds. International sales go to their own total and nowhere else,
// unsold tickets are split by situation, and sold ones pass through the break, the category and
// the overlapping totals.
void TDemoVendaPas::Classificar(const TLinhaPassagem& L)
{
    const bool vendida = this->vendida(L);
    // The return inside keeps these sales out of the agency rows and out of the grand total.
    if (P.TotalizarInternacional && vendida && L.UFEmbarquePais_Id == P.CodigoPaisVenezuela
        && (L.UFDesembarquePais_Id == P.CodigoPaisBrasil || L.UFDesembarquePais_Id == P.CodigoPaisVenezuela)) {
        Acumular(FInternacional, L, false);
        return;
    }
    // A situation that none of these tests names, or an E ticket that is not a voucher, is counted
    // nowhere. The same goes for a D ticket while returns are not considered.
    if (!vendida) {
        if (L.SitBilh == QLatin1String("C"))
            Acumular(FCanceladas, L, false);
        else if (L.SitBilh == QLatin1String("S"))
            Acumular(L.Modelo == SVoucher ? FVoucherSubstituidos : FPassagemSubstituidas, L, false);
        else if (L.SitBilh == QLatin1String("E") && L.Modelo == SVoucher) {
            // Here issued vouchers skip the categories. Only version 2 outside mode A lets the
            // collector, ECF and the other categories claim them first.
            if (P.ModoA() || P.Versao == V::V1)
                Acumular(FVoucherEmitidos, L, false);
            else
                categoria(L);
            detalhes(L);
        }
        return;
    }
    quebra(L);
    categoria(L);
    // Counted again with its intermediation amount in place of the fare, in a row of its own
    // outside the grand total. Code 9999 goes to the site, the other codes to the agencies.
    if (L.IntermediacaoValor > Currency())
        Acumular(L.CodAgExt == QLatin1String("9999") ? FIntermediacaoSite : FIntermediacaoAgencia, L, true);
    detalhes(L);
    if (P.Versao == V::V2 && L.TipoBilh == QLatin1String("27"))
        Acumular(FSeguro, L, false);
}

// Writes one total as one record. The caller chooses Quebra and with it the record's place, as the
// dataset is ordered by it.
void TDemoVendaPas::GravarLinha(TKyClientDataSet& Demo, const QString& Tipo, const TTotal& T, int Quebra,
                                int Agencia_Id) const
{
    const Currency totValor = T.MunValor + T.EstValor + T.FedValor;
    // In these two rows the class amounts already are the intermediation. With 12 of it, adding
    // TotIntermediacao again would show 24 in the general total instead of 12.
    const bool intermediacao = Tipo.compare(SIntermediacaoSite, Qt::CaseInsensitive) == 0
                               || Tipo.compare(SIntermediacaoAgencia, Qt::CaseInsensitive) == 0;
    Demo.Append();
    Demo.FieldByName("Quebra").setAsInteger(Quebra);
    // Cut to the 30 characters given to the field in CriarCamposDemoVenda; a long agency name
    // loses its end.
    Demo.FieldByName("Tipo").setAsString(Tipo.left(30));
    Demo.FieldByName("MunValor").setAsCurrency(T.MunValor);
    Demo.FieldByName("MunQtd").setAsInteger(T.MunQtd);
    Demo.FieldByName("EstValor").setAsCurrency(T.EstValor);
    Demo.FieldByName("EstQtd").setAsInteger(T.EstQtd);
    Demo.FieldByName("FedValor").setAsCurrency(T.FedValor);
    Demo.FieldByName("FedQtd").setAsInteger(T.FedQtd);
    Demo.FieldByName("TotValor").setAsCurrency(totValor);
    Demo.FieldByName("TotQtd").setAsInteger(T.MunQtd + T.EstQtd + T.FedQtd);
    Demo.FieldByName("TotIntermediacao").setAsCurrency(T.TotIntermediacao);
    Demo.FieldByName("TotGeral").setAsCurrency(intermediacao ? totValor : totValor + T.TotIntermediacao);
    if (P.Versao == V::V2) {
        // Acumular sums the fee in every case, so the option has to be applied here as well.
        Demo.FieldByName("TotTaxaServico").setAsCurrency(P.ConsiderarTaxaServico ? T.TotTaxaServico : Currency());
        Demo.FieldByName("TotAcrescimoParcelamento").setAsCurrency(T.TotAcrescimoParcelado);
    }
    if (P.TotalizarPorAgencia)
        Demo.FieldByName("Agencia_Id").setAsInteger(Agencia_Id);
    Demo.Post();
}

// Closes the last open group, writes the agency or day rows and then the category rows. It is
// meant to be called once, after the last ticket: FLinhas is not cleared, so a second call would
// store the last group again.
void TDemoVendaPas::Gravar(TKyClientDataSet& Demo, const std::vector<TAgenciaDemo>& Agencias)
{
    const bool v2 = P.Versao == V::V2;
    const bool modoA = P.ModoA();
    Demo.EmptyDataSet();
    // The last agency or day; mode B per agency has none (its tickets are "VOUCHER NÃO EMITIDOS").
    if (modoA && !FNomeAtual.isEmpty())
        FLinhas.push_back({maiusculasAZ(FNomeAtual), FAtual, FAgenciaAtual});
    else if (P.PorDia && !FDiaAtual.isZero())
        FLinhas.push_back({rotuloDia(FDiaAtual), FAtual, 0});
    // Remembers which agencies already have a row, for the empty rows added at the end.
    QSet<int> comLinha;
    for (const auto& l : FLinhas) {
        GravarLinha(Demo, l.Tipo, l.Total, 0, l.Agencia_Id);
        comLinha.insert(l.Agencia_Id);
    }

    // FAtual is left out because its tickets are already in FNormal. Version 2 counts the
    // penalties of returned tickets, version 1 the replaced tickets instead.
    TTotal total;
    if (v2)
        SomarTotais(
            {&FNormal, &FCobrador, &FRequisitada, &FAlp, &FEcf, &FVoucherEmitidos, &FVoucherSubstituidos, &FMulta},
            total);
    else
        SomarTotais({&FNormal, &FCobrador, &FRequisitada, &FAlp, &FEcf, &FVoucherEmitidos, &FVoucherSubstituidos,
                     &FPassagemSubstituidas},
                    total);

    // Total points at the members and at the local sum above, so this list must not outlive the
    // call.
    struct Linha {
        const char* Tipo;
        const TTotal* Total;
        bool Mostrar;
        bool SoModoB;
    };
    const bool naoEmitidos = !modoA && !P.PorDia;
    std::vector<Linha> linhas = {
        {"COBRADOR", &FCobrador, P.TotalizarCobrador, false},
        {"REQUISITADA", &FRequisitada, P.TotalizarRequisitada, false},
        {"ALP", &FAlp, P.TotalizarALPs, false},
        {"ECF", &FEcf, P.TotalizarECF, false},
    };
    if (v2)
        linhas.push_back({"MULTA DE DEVOLUÇÃO", &FMulta, P.TotalizarDevolvidas, false});
    linhas.push_back({"VOUCHER NÃO EMITIDOS", &FAtual, naoEmitidos, true});
    linhas.push_back({"VOUCHER EMITIDOS", &FVoucherEmitidos, true, false});
    linhas.push_back({"VOUCHER SUBSTITUIDOS", &FVoucherSubstituidos, true, false});
    // The position follows the sum: version 1 includes the replaced tickets, so they stand above
    // TOTAL, while in version 2 they stand below it.
    if (v2) {
        linhas.push_back({"TOTAL", &total, true, false});
        linhas.push_back({"PASSAGEM SUBSTITUIDAS", &FPassagemSubstituidas, P.TotalizarOutros, false});
    } else {
        linhas.push_back({"PASSAGEM SUBSTITUIDAS", &FPassagemSubstituidas, P.TotalizarOutros, false});
        linhas.push_back({"TOTAL", &total, true, false});
    }
    linhas.push_back({"CANCELADAS", &FCanceladas, P.TotalizarOutros, false});
    linhas.push_back({"INTERNACIONAL", &FInternacional, P.TotalizarInternacional, false});
    linhas.push_back({"INTERMEDIAÇÃO / SITE", &FIntermediacaoSite, P.MostrarIntermediacao, false});
    linhas.push_back({"INTERMEDIAÇÃO / AGÊNCIA", &FIntermediacaoAgencia, P.MostrarIntermediacao, false});
    linhas.push_back({"PARCEIROS", &FParceiros, true, false});
    if (v2)
        linhas.push_back({"PAGAMENTO POR LINK", &FPagtoLink, true, false});
    linhas.push_back({"APLICATIVO", &FAplicativo, true, false});
    if (v2)
        linhas.push_back({"SEGURO FACULTATIVO", &FSeguro, true, false});

    // Mode A numbers the rows without "VOUCHER NÃO EMITIDOS", mode B with it.
    int quebra = 1;
    // A row switched off still uses up its number, so a label keeps its place whatever the options
    // are. In version 1, mode A, "ECF" is 4 and "VOUCHER EMITIDOS" is 5 even when ECF is not
    // shown.
    for (const Linha& l : linhas) {
        // Leaves before the increment, so in mode A this row takes no number.
        if (l.SoModoB && modoA)
            continue;
        if (l.Mostrar)
            GravarLinha(Demo, QString::fromUtf8(l.Tipo), *l.Total, quebra, 0);
        ++quebra;
    }

    // Agencies without a sold ticket get a row of zeros. Quebra 0 and a label built like the
    // query's Agencia_Nome place them among the other agencies.
    if (modoA)
        for (const TAgenciaDemo& a : Agencias)
            if (!comLinha.contains(a.Id))
                GravarLinha(Demo, maiusculasAZ(a.Codigo + QStringLiteral(" - ") + a.Nome), TTotal{}, 0, a.Id);
    Demo.First();
}

// Works from the label, so a label renamed in Gravar has to be renamed here too. The green rows
// are those outside the grand total; version 1 leaves the replaced tickets out of its list because
// its total counts them.
TCorLinhaDemoVenda CorLinhaDemoVenda(TVersaoDemoVenda Versao, const QString& Tipo, int Agencia_Id, Currency TotValor)
{
    static const char* const verdes2[] = {
        "CANCELADAS", "PASSAGEM SUBSTITUIDAS", "INTERNACIONAL", "INTERMEDIAÇÃO / SITE", "INTERMEDIAÇÃO / AGÊNCIA",
        "PARCEIROS",  "PAGAMENTO POR LINK",    "APLICATIVO",    "SEGURO FACULTATIVO"};
    static const char* const verdes1[] = {
        "CANCELADAS",         "INTERNACIONAL", "INTERMEDIAÇÃO / SITE", "INTERMEDIAÇÃO / AGÊNCIA", "PARCEIROS",
        "PAGAMENTO POR LINK", "APLICATIVO"};
    // The parameter is auto because the two lists differ in length, 9 and 7 labels, and so in
    // type.
    const auto em = [&Tipo](const auto& Lista) {
        for (const char* t : Lista)
            if (Tipo.compare(QString::fromUtf8(t), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    TCorLinhaDemoVenda c;
    c.Total = Tipo.compare(QStringLiteral("TOTAL"), Qt::CaseInsensitive) == 0;
    c.Verde = !c.Total && (Versao == V::V2 ? em(verdes2) : em(verdes1));
    // Category and day rows are written with agency 0, so only agency rows can turn red. One with
    // tickets whose amounts add up to zero does so too.
    c.Vermelho = Agencia_Id > 0 && TotValor == Currency();
    return c;
}
