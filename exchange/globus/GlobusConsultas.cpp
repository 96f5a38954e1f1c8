/*
 * Builds the SQL that reads ticket sales, refunds, cancellations and vouchers for one company and
 * period, and opens it as a read-only query. The configuration is loaded first, because the
 * voucher queries take their excluded agencies from it; AbrirConsultaGlobus then has
 * SqlConsultaGlobus append the binds and choose one of two templates. A template is a text with
 * %NAME% markers that are filled with fragments by kind, while company, agency and dates stay in
 * it as named parameters. Filters, binds and templates agree only through parameter names and
 * table aliases, so renaming one means changing the others too.
 */
#include "GlobusConsultas.h"

#include "DateTime.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "uParametro.h"

namespace globus {

namespace consultas {

// Reads a semicolon list: "12; 30;" gives "12" and "30". Padrao is returned only while Configurado
// answers false; once it answers true, an empty text gives an empty list and not the default.
QStringList lista(const TParametrosLidos& Lidos, const char* Nome, const QStringList& Padrao)
{
    if (!Lidos.Configurado(QLatin1String(Nome)))
        return Padrao;
    QStringList r;
    // SkipEmptyParts keeps a closing ";" from adding an entry. The trim matters because these
    // entries become bound values in an IN list, where a blank before a code would be compared as
    // part of it.
    for (const QString& s : Lidos.AsString(QLatin1String(Nome)).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        r.append(s.trimmed());
    return r;
}
// Follows the same rule as lista for a single value: the default holds only while the parameter is
// not configured, so a configured empty text replaces it.
QString texto(const TParametrosLidos& Lidos, const char* Nome, const QString& Padrao)
{
    return Lidos.Configurado(QLatin1String(Nome)) ? Lidos.AsString(QLatin1String(Nome)).trimmed() : Padrao;
}

// The stored BP-e document's values the file reads, by their paths, in the order they are read
// out of it. The document is parsed once a ticket: one ExtractValue joins the paths' texts (an
// XPath concat of each path's text, as ExtractValue gives it) with a character no XML text holds,
// and each column takes its piece; one ExtractValue a column parsed the document 22 times and was
// half the tickets query.
const char* const kCaminhosBPe[] = {
    "/BPe/infBPe/ide/cBP",
    "/BPe/infBPe/ide/cDV",
    "/BPe/infBPe/infValorBPe/vBP",
    "/BPe/infBPe/infValorBPe/vDesconto",
    "/BPe/infBPe/infValorBPe/vPgto",
    "/BPe/infBPe/imp/ICMS/*/vBC",
    "/BPe/infBPe/imp/ICMS/*/pICMS",
    "/BPe/infBPe/imp/ICMS/*/vICMS",
    "/BPe/infBPe/imp/ICMS/*/CST",
    "/BPe/infBPe/imp/ICMS/*/pRedBC",
    "/BPe/infBPe/imp/ICMS/*/vICMSOutraUF",
    "/BPe/infBPe/imp/ICMS/*/vCred",
    "/BPe/infBPe/imp/ICMS/*/indSN",
    "/BPe/infBPe/imp/vTotTrib",
    "/BPe/infBPe/imp/infAdFisco",
    "/BPe/infBPe/infValorBPe/tpDesconto",
    "/BPe/infBPe/ide/modal",
    "/BPe/infBPe/ide/tpEmis",
    "/BPe/infBPe/ide/tpBPe",
    "/BPe/infBPe/infBPeSub/chBPe",
    "/BPe/infBPe/infBPeSub/tpSub",
    "/BPe/infBPe/infViagem/tpViagem",
};
// The unit separator: a control character XML does not allow in a document.
const QString kSeparadorBPe = QString(QChar(0x1f));

// The document's text of the path (Msg.Valores, one piece per path).
QString xmlValor(const char* Caminho)
{
    // The position of the path in kCaminhosBPe is also the position of its piece in Msg.Valores,
    // since juncaoDocumento walks the same array. The search has no end test, so Caminho must be
    // spelled exactly as one of the array's entries; a new column needs its path added there
    // first.
    int n = 0;
    while (qstrcmp(kCaminhosBPe[n], Caminho) != 0)
        ++n;
    // The inner call keeps everything before separator n + 1 and the outer one keeps what follows
    // the last separator left. For cDV, n is 1: the first two pieces are kept, cBP and cDV, and
    // the last of them is cDV. A path absent from the document leaves an empty piece, so the later
    // ones keep their places. Without a document Valores is NULL and so is the result, which the
    // callers turn into 0 or an empty text.
    return QStringLiteral("SUBSTRING_INDEX(SUBSTRING_INDEX(Msg.Valores, '%1', %2), '%1', -1)")
        .arg(kSeparadorBPe)
        .arg(n + 1);
}

// The ticket's document (alias Msg) with its values read out once, joined on Dados.Transacao_Id: a
// grouped derived table, which the server reads for each ticket by its id.
QString juncaoDocumento()
{
    // The expression grows by wrapping what is there already: after paths a, b and c it reads
    // concat(concat(concat(concat(a, "sep"), b), "sep"), c). There is a separator between two
    // paths but none before the first or after the last, which is the layout xmlValor counts on.
    QString caminhos;
    for (const char* c : kCaminhosBPe)
        caminhos =
            caminhos.isEmpty()
                ? QLatin1String(c)
                : QStringLiteral("concat(concat(%1, \"%2\"), %3)").arg(caminhos, kSeparadorBPe, QLatin1String(c));
    // The XPath sits inside a single-quoted SQL text, which is why its own separators are in
    // double quotes. The outer join keeps a ticket that has no stored document; its Transacao_Id
    // or Msg row is then NULL and the document columns fall to their defaults.
    return QStringLiteral("LEFT JOIN (SELECT Id, ExtractValue(Mensagem, '%1') AS Valores FROM BPe.Transacao"
                          " GROUP BY Id) AS Msg ON Msg.Id = Dados.Transacao_Id")
        .arg(caminhos);
}

// A value of the document by its path: money as a decimal of three places, an integer of its
// first characters, a text cut to its size; a missing value gives 0 or an empty text.
QString xmlDecimal(const char* Caminho)
{
    // NULLIF makes an empty piece NULL before the cast, so a missing element and a missing
    // document both end in the COALESCE as 0. A text of 12.5 becomes 12.500.
    return QStringLiteral("COALESCE(CAST(NULLIF(%1, '') AS DECIMAL(15,3)), 0)").arg(xmlValor(Caminho));
}
// The text is cut before it is cast, so the size limits digits and not the value. Leading zeros
// are lost in the number: with a size of 8, "00012345" comes back as 12345, and a fixed-width use
// has to pad it again.
QString xmlInteiro(const char* Caminho, int Tamanho)
{
    return QStringLiteral("CAST(COALESCE(NULLIF(LEFT(%1, %2), ''), '0') AS UNSIGNED)")
        .arg(xmlValor(Caminho))
        .arg(Tamanho);
}
// LEFT of NULL is NULL, so the COALESCE is what makes a ticket without a document give an empty
// text. Codes read this way keep their leading zeros, as in "01".
QString xmlTexto(const char* Caminho, int Tamanho)
{
    return QStringLiteral("COALESCE(LEFT(%1, %2), '')").arg(xmlValor(Caminho)).arg(Tamanho);
}

// Gives the select list of the document's values, each under its own alias. The expressions refer
// to Msg.Valores, so they only work in a query that also holds the join of juncaoDocumento.
QString colunasBPe()
{
    // Each path here must exist in kCaminhosBPe, though the order of this list is free because the
    // piece is found by path and not by position. Percentages and amounts are read as decimals,
    // while codes such as CST stay texts. The discount type is read twice: once as its
    // two-character code and once through a CASE that gives its description, or an empty text for
    // a code not listed.
    QStringList c{
        xmlInteiro("/BPe/infBPe/ide/cBP", 8) + QStringLiteral(" AS BPeCodigoChaveAcesso"),
        xmlInteiro("/BPe/infBPe/ide/cDV", 1) + QStringLiteral(" AS BPeDVChaveAcesso"),
        xmlDecimal("/BPe/infBPe/infValorBPe/vBP") + QStringLiteral(" AS BPeValorBruto"),
        xmlDecimal("/BPe/infBPe/infValorBPe/vDesconto") + QStringLiteral(" AS BPeValorDesconto"),
        xmlDecimal("/BPe/infBPe/infValorBPe/vPgto") + QStringLiteral(" AS BPeValorPago"),
        xmlDecimal("/BPe/infBPe/imp/ICMS/*/vBC") + QStringLiteral(" AS BPeICMSBaseCalculo"),
        xmlDecimal("/BPe/infBPe/imp/ICMS/*/pICMS") + QStringLiteral(" AS BPeICMSAliquota"),
        xmlDecimal("/BPe/infBPe/imp/ICMS/*/vICMS") + QStringLiteral(" AS BPeICMSValor"),
        xmlTexto("/BPe/infBPe/imp/ICMS/*/CST", 2) + QStringLiteral(" AS BPeICMS_CST"),
        xmlDecimal("/BPe/infBPe/imp/ICMS/*/pRedBC") + QStringLiteral(" AS BPeReducaoBC_Percentual"),
        xmlDecimal("/BPe/infBPe/imp/ICMS/*/vICMSOutraUF") + QStringLiteral(" AS BPeICMSOutraUF"),
        xmlDecimal("/BPe/infBPe/imp/ICMS/*/vCred") + QStringLiteral(" AS BPeValorCreditoPresumido"),
        xmlInteiro("/BPe/infBPe/imp/ICMS/*/indSN", 10) + QStringLiteral(" AS BPeIndicaSN"),
        xmlDecimal("/BPe/infBPe/imp/vTotTrib") + QStringLiteral(" AS BPeValorTotalTrib"),
        xmlTexto("/BPe/infBPe/imp/infAdFisco", 30) + QStringLiteral(" AS BPeInfAdicionaisFisco"),
        xmlTexto("/BPe/infBPe/infValorBPe/tpDesconto", 2) + QStringLiteral(" AS BPeTipoDesconto"),
        xmlTexto("/BPe/infBPe/ide/modal", 1) + QStringLiteral(" AS BPeModalidadeTransporte"),
        xmlTexto("/BPe/infBPe/ide/tpEmis", 1) + QStringLiteral(" AS BPeTipoEmissao"),
        xmlTexto("/BPe/infBPe/ide/tpBPe", 1) + QStringLiteral(" AS BPeTipo"),
        xmlTexto("/BPe/infBPe/infBPeSub/chBPe", 44) + QStringLiteral(" AS BPeChaveAcessoST"),
        xmlTexto("/BPe/infBPe/infBPeSub/tpSub", 1) + QStringLiteral(" AS BPeTipoST"),
        xmlTexto("/BPe/infBPe/infViagem/tpViagem", 2) + QStringLiteral(" AS BPeTipoViagem"),
        QStringLiteral("CASE ") + xmlTexto("/BPe/infBPe/infValorBPe/tpDesconto", 2)
            + QStringLiteral(" WHEN '01' THEN 'Tarifa promocional' WHEN '02' THEN 'Idoso' WHEN '03' THEN 'Criança'"
                             " WHEN '04' THEN 'Deficiente' WHEN '05' THEN 'Estudante' WHEN '06' THEN 'Animal Doméstico'"
                             " WHEN '07' THEN 'Acordo Coletivo' WHEN '08' THEN 'Profissional em Deslocamento'"
                             " WHEN '09' THEN 'Profissional da Empresa' WHEN '10' THEN 'Jovem' WHEN '99' THEN 'Outros'"
                             " ELSE '' END AS BPeTipoDescontoDescricao"),
    };
    // The join leaves no comma after the last column, so the marker that receives this text has to
    // be the last item of its select list.
    return c.join(QStringLiteral(",\n       "));
}

// Maps the two-character ticket type to its description. A NULL or unlisted type matches no WHEN
// and gives an empty text. The text names the alias Passagem, so it fits only a query that has it.
const char* kDescricaoTipo =
    "CASE Passagem.TipoBilh WHEN '01' THEN 'Normal' WHEN '02' THEN 'Requisição' WHEN '03' THEN 'ALP'"
    " WHEN '04' THEN 'Reserva' WHEN '05' THEN 'Passe livre' WHEN '06' THEN 'Deficiente' WHEN '07' THEN 'Confirmação'"
    " WHEN '08' THEN 'Criança' WHEN '09' THEN 'Passe auditor' WHEN '10' THEN 'Jovem' WHEN '11' THEN 'Idoso'"
    " WHEN '12' THEN 'Venda por telefone' WHEN '13' THEN 'Excesso de bagagem' WHEN '14' THEN 'Cliente com desconto'"
    " WHEN '15' THEN 'Internet' WHEN '16' THEN 'Militar' WHEN '17' THEN 'Cortesia' WHEN '18' THEN 'Estudante parcial'"
    " WHEN '19' THEN 'Turismo' WHEN '20' THEN 'Ação 55 anos' WHEN '21' THEN 'Ação kids'"
    " WHEN '22' THEN 'Passe defificente 50%' ELSE '' END";

// Modelo is a column expression placed into the SQL as it stands, not a value, so it must come
// from the code and never from input.
QString tipoEmissao(const char* Modelo)
{
    // The same argument fills the three uses of %1; the percent signs in the LIKE patterns are
    // followed by a quote, not a digit, so arg leaves them alone. The tests are made on the
    // trimmed model, and the prefix ones cover every model that starts with BPE or ECF. A NULL
    // model satisfies no test and falls to 'Informatizado', so a caller with an outer-joined
    // ticket must test for its absence first.
    return QStringLiteral("CASE WHEN TRIM(%1) LIKE 'BPE%' THEN 'BPE' WHEN TRIM(%1) LIKE 'ECF%' THEN 'ECF'"
                          " WHEN TRIM(%1) = 'VOUCHER' THEN 'VOUCHER' ELSE 'Informatizado' END")
        .arg(QLatin1String(Modelo));
}

// The sale's total over its tickets reached from its items of each kind (a ticket counted once),
// each one's amounts less its discounts: summed from the items, which the sale's id finds.
QString valorTotalVenda()
{
    // Net amount of one ticket t: a fare of 100.00 with 5.00 of TaxaEmb and 10.00 of discounts
    // gives 95.00. Each term has its own COALESCE because a single NULL would make the whole sum
    // NULL, and SUM would then skip the ticket without notice.
    const QString valor =
        QStringLiteral("COALESCE(t.Tarifa, 0) + COALESCE(t.TaxaEmb, 0) + COALESCE(t.Seguro, 0) + COALESCE(t.Balsa, 0)"
                       " + COALESCE(t.Pedagio, 0) - COALESCE((SELECT SUM(d.ValorDesconto) FROM RoDaz.DescontoItem d"
                       " WHERE d.Empresa = t.Codigo AND d.Modelo = TRIM(t.Modelo) AND d.Serie = TRIM(t.Serie)"
                       " AND d.Bilhete = t.Bilhete), 0)");
    // A ticket already reached through an item of another kind is left out by an outer join: a
    // NOT EXISTS here makes the server fail when it runs the prepared statement again.
    const auto parte = [&](const char* Tabela, const char* Fora, const char* Condicao) {
        // Fora holds the outer joins to the kinds already counted and Condicao the IS NULL tests
        // on them, so the two must be given together. Condicao ends in AND because the sale's own
        // condition follows it directly. A sale with no items of the kind makes SUM return NULL,
        // and the COALESCE turns that into 0 so the three parts can be added.
        return QStringLiteral("COALESCE((SELECT SUM(%1) FROM %2 i JOIN RoDaz.MVDQA50 t ON t.Id = i.MVDQA50_Id%3"
                              " WHERE %4i.Venda_Id = Venda.Id), 0)")
            .arg(valor, QLatin1String(Tabela), QLatin1String(Fora), QLatin1String(Condicao));
    };
    // The order of the parts decides where a ticket counts: BPe items all count, VendaItem rows
    // only without a BPe item, and ECF rows only without either. A ticket of 95.00 present both as
    // a BPe item and as a VendaItem adds 95.00 in the first part and nothing in the second. A
    // fourth kind would need outer joins to all three before it.
    return parte("qbx.VendaItemBPe", "", "") + QStringLiteral(" + ")
           + parte("qbx.VendaItem",
                   " LEFT JOIN qbx.VendaItemBPe b ON b.Venda_Id = i.Venda_Id AND b.MVDQA50_Id = i.MVDQA50_Id",
                   "b.Id IS NULL AND ")
           + QStringLiteral(" + ")
           + parte("qbx.VendaItemECF",
                   " LEFT JOIN qbx.VendaItemBPe b ON b.Venda_Id = i.Venda_Id AND b.MVDQA50_Id = i.MVDQA50_Id"
                   " LEFT JOIN qbx.VendaItem v ON v.Venda_Id = i.Venda_Id AND v.MVDQA50_Id = i.MVDQA50_Id",
                   "b.Id IS NULL AND v.Id IS NULL AND ");
}

// The ticket, refund and cancellation queries: one row per ticket event over the joined payment
// rows (a sale's settlement plans), the outer selection adding the amount paid.
QString sqlPassagens(TConsultaGlobus Consulta, bool ComAgencia)
{
    // Any kind other than these two is treated as a cancellation. In all of them a ticket settled
    // in two plans gives two inner rows, which the GROUP BY folds back into one: plans of 60.00
    // and 40.00 become the ValorAcerto text '60,00;40,00', in the order of PlanoAcerto.Id. The
    // sale's own plans are joined only when the voucher has none, so that the two sets never mix
    // in one list.
    const bool venda = Consulta == TConsultaGlobus::Passagens;
    const bool devolucao = Consulta == TConsultaGlobus::Devolucoes;
    QString fonte;
    QString chave;
    // fonte is the table that defines the event and chave its id, used for the GROUP BY. They have
    // to be of the same event: grouping refunds by the ticket's id, for example, would merge two
    // refund items of one ticket into a single row. Whatever the source, the ticket itself is
    // always under the alias Passagem, on which the rest of the template depends.
    if (venda) {
        fonte = QStringLiteral("RoDaz.MVDQA50 AS Passagem\n");
        chave = QStringLiteral("Passagem.Id");
    } else if (devolucao) {
        // The join on Confirmada = 1 leaves unconfirmed refunds out. The alias DevolucaoPassagem
        // is also the one FiltroPassagens uses for the refund period, so it cannot be renamed here
        // alone.
        fonte = QStringLiteral("qbx.DevolucaoPassagemItem AS DevolucaoItem\n"
                               "  JOIN qbx.DevolucaoPassagem AS DevolucaoPassagem\n"
                               "    ON DevolucaoPassagem.Id = DevolucaoItem.DevolucaoPassagem_Id"
                               " AND DevolucaoPassagem.Confirmada = 1\n"
                               "  JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = DevolucaoItem.MVDQA50_Id\n");
        chave = QStringLiteral("DevolucaoItem.Id");
    } else {
        // The alias PassagemCancelamento is read again by FiltroPassagens, which takes the period
        // from its registration time.
        fonte = QStringLiteral("qbx.PassagemCancelamento AS PassagemCancelamento\n"
                               "  JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = PassagemCancelamento.MVDQA50_Id\n");
        chave = QStringLiteral("PassagemCancelamento.Id");
    }
    // The issuing agency, its locality and state are required of refunds and cancellations; a
    // sale, of sold tickets.
    const QString emitente = venda ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN");
    // A refund or cancellation whose ticket leads to no sale stays in the result; the template
    // then gives 'DH' as its form of payment. A sold ticket without a sale is dropped by the inner
    // join.
    const QString juncaoVenda = venda ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN");
    // The sales query shows a ticket refunded (D) or replaced (S) later as NORMAL, because its row
    // stands for the sale. The same ticket read through the refund or cancellation query shows
    // DEVOLVIDA or SUBSTITUIDA. Only C reads the same in both.
    const QString situacao =
        venda ? QStringLiteral("CASE Passagem.SitBilh WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADA'"
                               " WHEN 'D' THEN 'NORMAL' WHEN 'S' THEN 'NORMAL' ELSE '' END")
              : QStringLiteral("CASE Passagem.SitBilh WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADA'"
                               " WHEN 'D' THEN 'DEVOLVIDA' WHEN 'S' THEN 'SUBSTITUIDA' ELSE '' END");
    // Goes at the end of the COALESCE that picks the card settlement, so the sale's own settlement
    // is used only when the voucher, the plan and VendaAcertoTEF give none. It names the alias
    // TefVenda and therefore has to be empty whenever juncaoTefVenda is.
    const QString tefPorVenda = venda ? QString() : QStringLiteral(", TefVenda.Id");
    // MIN(x.Id) limits the join to one settlement per sale. With two of them each payment row
    // would be doubled, and the GROUP_CONCAT lists would repeat every amount.
    const QString juncaoTefVenda =
        venda ? QString()
              : QStringLiteral("  LEFT JOIN qbx.AcertoTEF AS TefVenda ON TefVenda.Venda_Id = Venda.Id\n"
                               "    AND TefVenda.Id = (SELECT MIN(x.Id) FROM qbx.AcertoTEF x"
                               " WHERE x.Venda_Id = Venda.Id)\n");
    // Refunds and cancellations read the card settlement only (not the web transaction).
    const QString autorizacao = venda ? QStringLiteral("COALESCE(Tef.CodigoAutorizacao, Web.NumeroAutorizacao)")
                                      : QStringLiteral("Tef.CodigoAutorizacao");
    // The card settlement comes first and the web transaction fills in only where it is NULL. This
    // is decided for each payment row before the values are joined into a list, and GROUP_CONCAT
    // skips a row where both are NULL, so this list can be shorter than the list of amounts.
    const QString nsu = venda ? QStringLiteral("COALESCE(Tef.NSU, Web.NSUSitef)") : QStringLiteral("Tef.NSU");
    const QString estabelecimento = venda ? QStringLiteral("COALESCE(Tef.Estabelecimento, Web.CodigoEstabelecimento)")
                                          : QStringLiteral("Tef.Estabelecimento");
    // These are further arguments of the COALESCE behind ValorAcerto, reached when no settlement
    // plan has a value; the sales form is two arguments, which is why it holds a comma between
    // them. The amount is cut to two places and written with a decimal comma, so 1234.5 becomes
    // '1234,50', the same form as the plans' amounts. If these are NULL too, the template ends in
    // '0'.
    const QString acertoReserva = venda ? QStringLiteral("REPLACE(CAST(MAX(Tef.Valor) AS DECIMAL(14,2)), '.', ','),"
                                                         " REPLACE(CAST(MAX(Web.Valor) AS DECIMAL(14,2)), '.', ',')")
                                        : QStringLiteral("REPLACE(CAST(MAX(Tef.Valor) AS DECIMAL(14,2)), '.', ',')");
    // A refund carries 5% of the fare alone, without the other charges: a fare of 80.00 gives
    // 4.00. The other kinds give a constant 0 so that the column exists in each of them.
    const QString multa =
        devolucao ? QStringLiteral("ROUND(COALESCE(Passagem.Tarifa, 0) * 0.05, 2)") : QStringLiteral("0");
    // Follows the link from the current ticket, as the linked one, to the principal one, which
    // becomes Anterior. Both joins are outer, so a ticket without such a link is still reported.
    // colunasAnterior reads this alias and must change along with it.
    const QString anterior =
        venda
            ? QStringLiteral("  LEFT JOIN qbx.PassagemVinculo AS Vinculo ON Vinculo.Passagem_Id_Vinculada = Passagem.Id"
                             " AND Vinculo.Tipo = 3\n"
                             "  LEFT JOIN RoDaz.MVDQA50 AS Anterior ON Anterior.Id = Vinculo.Passagem_Id_Principal\n")
            : QString();
    // Both forms give the same three column names, so whoever reads the rows need not know which
    // kind was asked for. Without a previous ticket the sales form gives 0, an empty text and 0;
    // the test on Anterior.Id is what stops tipoEmissao from answering 'Informatizado' for a
    // ticket that does not exist.
    const QString colunasAnterior =
        venda ? QStringLiteral("IF(TRIM(Anterior.Modelo) = 'VOUCHER', 1, 0) AS VoucherSubstituido,\n"
                               "       IF(Anterior.Id IS NULL, '', %1) AS TipoEmissaoPassagemAnterior,\n"
                               "       COALESCE(Anterior.Tarifa, 0) + COALESCE(Anterior.Seguro, 0)"
                               " + COALESCE(Anterior.TaxaEmb, 0) + COALESCE(Anterior.Pedagio, 0)"
                               " + COALESCE(Anterior.Balsa, 0) AS ValorPassagemAnterior,\n")
                    .arg(tipoEmissao("Anterior.Modelo"))
              : QStringLiteral("0 AS VoucherSubstituido, '' AS TipoEmissaoPassagemAnterior,"
                               " 0 AS ValorPassagemAnterior,\n");
    // The COALESCE keeps tickets whose type is NULL: a plain comparison of NULL with '13' is not
    // true and would drop them. The words passed to FiltroPassagens are compared there letter by
    // letter, accents included, so they have to change on both sides together.
    const QString condicoes =
        QStringLiteral("TRIM(Passagem.Modelo) <> 'RESERVA' AND COALESCE(Passagem.TipoBilh, '') <> '13' AND ")
        + FiltroPassagens(venda       ? QStringLiteral("Passagem")
                          : devolucao ? QStringLiteral("Devolução")
                                      : QStringLiteral("Cancelamento"),
                          ComAgencia);

    // The document's values are read in the outer selection, once a ticket, not once a payment row.
    QString sql = QStringLiteral(R"(SELECT Dados.*,
       Dados.Tarifa + Dados.Seguro + Dados.Pedagio + Dados.Balsa + Dados.TaxaEmbarque - Dados.DescontoCheio
           AS ValorPagoTarifa,
       %BPE%
FROM (
SELECT Passagem.Id AS Passagem_Id,
       %COLUNAS_ANTERIOR%
       Passagem.Codigo AS Empresa_Codigo, TRIM(Passagem.Modelo) AS Modelo_Codigo,
       TRIM(Passagem.Serie) AS Serie_Codigo, Passagem.Bilhete AS Bilhete_Numero,
       Passagem.TipoBilh AS Bilhete_Tipo, %DESCRICAO% AS Bilhete_Descricao,
       %SITUACAO% AS Bilhete_Situacao,
       %TIPO_EMISSAO% AS TipoEmissao,
       Passagem.Venda AS DataVenda, Passagem.Hora AS HoraVenda,
       Passagem.Viagem AS DataViagem, IF(Passagem.Viagem IS NULL, NULL, Passagem.HorPart) AS HoraViagem,
       Passagem.Saida AS DataSaida, IF(Passagem.Saida IS NULL, NULL, Passagem.HorInic) AS HoraSaida,
       IF(Passagem.Viagem IS NULL, 'A', '') AS Situacao_Codigo,
       IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Sentido,
       COALESCE(NULLIF(TRIM(Passagem.Poltrona), ''), '0') AS Poltrona,
       COALESCE(Passagem.Tarifa, 0) AS Tarifa, COALESCE(Passagem.Seguro, 0) AS Seguro,
       COALESCE(Passagem.TaxaEmb, 0) AS TaxaEmbarque, COALESCE(Passagem.Balsa, 0) AS Balsa,
       COALESCE(Passagem.Pedagio, 0) AS Pedagio, COALESCE(Passagem.ExcBag, 0) AS ExcBag,
       COALESCE((SELECT SUM(d.ValorDesconto) FROM RoDaz.DescontoItem d
                 WHERE d.Empresa = Passagem.Codigo AND d.Modelo = TRIM(Passagem.Modelo)
                   AND d.Serie = TRIM(Passagem.Serie) AND d.Bilhete = Passagem.Bilhete), 0) AS DescontoCheio,
       Passagem.CodLin AS Linha_Codigo,
       CASE WHEN SeccOrigem.Localidade_Id = SeccDestino.Localidade_Id THEN '1'
            WHEN Passagem.TipLin IN ('2', '3', '4', '5') THEN Passagem.TipLin ELSE '' END AS Linha_Tipo,
       COALESCE((SELECT MIN(h.CodigoServico) FROM qbx.Horario h
                 WHERE h.Linha_Id = Linha.Id AND h.Sentido = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
                   AND h.HoraSaida = Passagem.HorInic), 0) AS Servico_Codigo,
       EXISTS (SELECT 1 FROM RoDaz.MZVDA63 h
               WHERE h.cCodigo = Passagem.Codigo AND h.cMod = Passagem.Modelo AND h.cSerie = Passagem.Serie
                 AND h.cBilhet = Passagem.Bilhete AND h.mOp LIKE '%Venda de passagem em aberto%') AS VendaEmAberto,
       (SELECT SUBSTRING_INDEX(SUBSTRING(h.mOp, LOCATE('Contra partida ALP ID ', h.mOp) + 22, 9), '-', 1)
        FROM RoDaz.MZVDA63 h
        WHERE h.cCodigo = Passagem.Codigo AND h.cMod = Passagem.Modelo AND h.cSerie = Passagem.Serie
          AND h.cBilhet = Passagem.Bilhete AND h.mOp LIKE '%Contra partida ALP ID%'
        ORDER BY h.Id LIMIT 1) AS Alp_Id,
       SeccEmitente.Codigo AS SeccEmitente_Codigo, SeccEmitente.Nome AS SeccEmitente_Nome,
       SeccEmitente.Tipo AS SeccEmitente_Tipo, UFEmitente.Sigla AS SeccEmitente_UF,
       COALESCE(UFEmitente.ICMSSaida, 0) AS ICMSSaida,
       Passagem.CodOrig AS SeccOrigem_Codigo, Passagem.CodDes AS SeccDestino_Codigo,
       Passagem.CodEmb AS SeccEmbarque_Codigo, Passagem.Desemb AS SeccDesembarque_Codigo,
       COALESCE(NULLIF(FisicaOperador.CPF, ''), NULLIF(Operador.CodigoZVD, ''),
                NULLIF(FisicaConfirmacao.CPF, ''), NULLIF(Confirmacao.CodigoZVD, ''),
                NULLIF(FisicaDigitacao.CPF, ''), NULLIF(Digitacao.CodigoZVD, '')) AS OperadorBilheteiro,
       Passagem.Categ AS Veiculo_Categoria,
       UPPER(Passagem.NomePass) AS Passageiro_Nome,
       Requisicao.NumeroManual AS Requisitada_Numero,
       IF(Cliente.Tipo = 'Fisica',
          COALESCE(NULLIF(ClienteFisica.CPF, ''),
                   (SELECT MIN(f.CPF) FROM qbx.PessoaColigada c JOIN qbx.PessoaFisica f ON f.Pessoa_Id = c.Pessoa_Id_Coligada
                    WHERE c.Pessoa_Id = Cliente.Id AND f.CPF <> '')),
          COALESCE(NULLIF(ClienteJuridica.CNPJ, ''),
                   (SELECT MIN(j.CNPJ) FROM qbx.PessoaColigada c JOIN qbx.PessoaJuridica j ON j.Pessoa_Id = c.Pessoa_Id_Coligada
                    WHERE c.Pessoa_Id = Cliente.Id AND j.CNPJ <> ''))) AS Requisitada_NumDocto,
       Contrato.Pessoa_Id_Cliente AS Requisitada_Cliente_Id,
       EntradaItem.NumeroAIDF AS NumeroAIDF,
       ProdutoImpresso.Tipo AS Produto_Tipo, ProdutoImpresso.SubTipo AS Produto_SubTipo,
       ProdutoImpresso.Informatizado AS Produto_Informatizado,
       Alp.Numero AS Alp_Numero, SeccAlp.Codigo AS AgenciaEmitenteAlp, SeccAlp.Codigo AS AgenciaDestinoAlp,
       COALESCE(EcfItem.CRZ, 0) AS ECF_CRZ, COALESCE(EcfItem.CRO, 0) AS ECF_CRO,
       IF(EcfItem.Id IS NULL, 0, (SELECT MIN(e.COO) FROM qbx.ECFItem e
                                  WHERE e.NumeroECF = EcfItem.NumeroECF AND e.CRZ = EcfItem.CRZ)) AS ECF_COO_INICIAL,
       IF(EcfItem.Id IS NULL, 0, (SELECT MAX(e.COO) FROM qbx.ECFItem e
                                  WHERE e.NumeroECF = EcfItem.NumeroECF AND e.CRZ = EcfItem.CRZ)) AS ECF_COO_FINAL,
       COALESCE(EcfItem.NumeroECF, '0') AS ECF_NumeroSerie,
       COALESCE(ReducaoZ.TotalizadorParcial, 0) AS ECF_GrandeTotal,
       COALESCE(ReducaoZ.VendaBrutaDiaria, 0) AS ECF_VendaBrutaDiaria,
       DATE_FORMAT(ReducaoZ.DataEmissao, '%d%m%Y') AS ECF_ReducaoZ_Data,
       GROUP_CONCAT(%AUTORIZACAO% ORDER BY PlanoAcerto.Id SEPARATOR ',') AS Autorizacao,
       GROUP_CONCAT(Tef.NumeroCartao ORDER BY PlanoAcerto.Id SEPARATOR ',') AS NumeroCartao,
       GROUP_CONCAT(%NSU% ORDER BY PlanoAcerto.Id SEPARATOR ',') AS NSU,
       GROUP_CONCAT(%ESTABELECIMENTO% ORDER BY PlanoAcerto.Id SEPARATOR ',') AS CodigoEstabelecimento,
       %MULTA% AS MultaDevolucao,
       COALESCE(MAX(Tef.QtdParcela), %PARCELAS_WEB% 1) AS Parcelas,
       COALESCE(GROUP_CONCAT(REPLACE(CAST(PlanoAcerto.Valor AS DECIMAL(14,2)), '.', ',')
                             ORDER BY PlanoAcerto.Id SEPARATOR ';'),
                %ACERTO_RESERVA%, '0') AS ValorAcerto,
       IF(Venda.Id IS NULL, 'DH',
          GROUP_CONCAT(CASE WHEN Tef.Id IS NULL OR (PlanoAcerto.PlanoPagto_Id = 10 AND Tef.QtdParcela IS NULL) THEN 'DH'
                            WHEN Tef.TipoCartao = 0 THEN 'CD' ELSE 'CC' END
                       ORDER BY PlanoAcerto.Id SEPARATOR ';')) AS FormaPagamento,
       %VALOR_TOTAL% AS ValorTotal,
       CASE WHEN VendaItem.Id IS NOT NULL THEN (SELECT COUNT(*) FROM qbx.VendaItem i WHERE i.Venda_Id = Venda.Id)
            WHEN ItemECF.Id IS NOT NULL THEN (SELECT COUNT(*) FROM qbx.VendaItemECF i WHERE i.Venda_Id = Venda.Id)
            WHEN ItemBPe.Id IS NOT NULL THEN (SELECT COUNT(*) FROM qbx.VendaItemBPe i WHERE i.Venda_Id = Venda.Id)
            ELSE 0 END AS QtdBilhetes,
       ItemBPe.ChaveAcesso AS BPeChaveAcesso, ItemBPe.Protocolo AS BPeProtocolo,
       Documento.Transacao_Id AS Transacao_Id
FROM %FONTE%  %JUNCAO_EMITENTE% qbx.Seccionamento AS SeccEmitente ON SeccEmitente.Codigo = Passagem.CodAgExt
  %JUNCAO_EMITENTE% qbx.Localidade AS LocalidadeEmitente ON LocalidadeEmitente.Id = SeccEmitente.Localidade_Id
  %JUNCAO_EMITENTE% qbx.UF AS UFEmitente ON UFEmitente.Id = LocalidadeEmitente.UF_Id
  LEFT JOIN qbx.Seccionamento AS SeccOrigem ON SeccOrigem.Codigo = Passagem.CodOrig
  LEFT JOIN qbx.Seccionamento AS SeccDestino ON SeccDestino.Codigo = Passagem.CodDes
%ANTERIOR%  LEFT JOIN qbx.AlpPassagemReserva AS Reserva ON Reserva.MVDQA50_Id = Passagem.Id
  LEFT JOIN qbx.AlpPassagemEmitida AS Emitida ON Emitida.MVDQA50_Id = Passagem.Id
  LEFT JOIN qbx.AlpPassagem AS AlpPassagem ON AlpPassagem.Id = COALESCE(Reserva.AlpPassagem_Id, Emitida.AlpPassagem_Id)
  LEFT JOIN qbx.Alp AS Alp ON Alp.Id = AlpPassagem.ALP_Id
  LEFT JOIN qbx.Seccionamento AS SeccAlp ON SeccAlp.Id = Alp.Seccionamento_Id_AgenciaEmitente
  LEFT JOIN qbx.AlpTransacaoWeb AS Web ON Web.ALP_Id = Alp.Id AND Web.Situacao = 'CON'
    AND Web.Id = (SELECT MIN(x.Id) FROM qbx.AlpTransacaoWeb x WHERE x.ALP_Id = Alp.Id AND x.Situacao = 'CON')
  LEFT JOIN qbx.AlpAcertoTEF AS AlpTef ON AlpTef.ALP_Id = Alp.Id
    AND AlpTef.Id = (SELECT MIN(x.Id) FROM qbx.AlpAcertoTEF x WHERE x.ALP_Id = Alp.Id)
  LEFT JOIN qbx.VendaItemBPe AS ItemBPe ON ItemBPe.MVDQA50_Id = Passagem.Id
  LEFT JOIN BPe.ChaveAcesso AS Chave ON Chave.Chave = ItemBPe.ChaveAcesso AND Chave.Ambiente = 'PRODUCAO'
  LEFT JOIN BPe.BPe AS Documento ON Documento.ChaveAcesso_Id = Chave.Id
  LEFT JOIN qbx.PessoaEmpresa AS Empresa ON Empresa.Codigo = TRIM(Passagem.Codigo)
  LEFT JOIN qbx.ModeloImpresso AS ModeloImpresso ON ModeloImpresso.Codigo = TRIM(Passagem.Modelo)
  LEFT JOIN qbx.SerieImpresso AS SerieImpresso ON SerieImpresso.Codigo = TRIM(Passagem.Serie)
  LEFT JOIN (qbx.ProdutoImpresso AS ProdutoImpresso
             JOIN qbx.Produto AS Produto ON Produto.Id = ProdutoImpresso.Produto_Id)
    ON ProdutoImpresso.ModeloImpresso_Id = ModeloImpresso.Id AND ProdutoImpresso.SerieImpresso_Id = SerieImpresso.Id
   AND Produto.Pessoa_Id_Empresa = Empresa.Pessoa_Id
  LEFT JOIN qbx.EntradaEstoqueItem AS EntradaItem ON EntradaItem.Produto_Id = Produto.Id
    AND CAST(Passagem.Bilhete AS UNSIGNED) BETWEEN EntradaItem.NumeroInicial AND EntradaItem.NumeroFinal
  LEFT JOIN qbx.VendaItem AS VendaItem ON VendaItem.MVDQA50_Id = Passagem.Id
  LEFT JOIN qbx.VendaItemECF AS ItemECF ON ItemECF.MVDQA50_Id = Passagem.Id
  LEFT JOIN qbx.ECFItem AS EcfItem ON EcfItem.Id = ItemECF.ECFItem_Id
  LEFT JOIN qbx.ECFItemReducaoZ AS ReducaoZ ON ReducaoZ.NumeroECF = EcfItem.NumeroECF
    AND ReducaoZ.DataMovimento = Passagem.Venda
  %JUNCAO_VENDA% qbx.Venda AS Venda ON Venda.Id = COALESCE(ItemBPe.Venda_Id, ItemECF.Venda_Id, VendaItem.Venda_Id,
      (SELECT MIN(b.Venda_Id) FROM qbx.AlpPassagem ap
         JOIN qbx.AlpPassagemReserva r ON r.AlpPassagem_Id = ap.Id
         JOIN qbx.VendaItemBPe b ON b.MVDQA50_Id = r.MVDQA50_Id
       WHERE ap.ALP_Id = Alp.Id AND r.MVDQA50_Id <> Passagem.Id))
  LEFT JOIN qbx.Linha AS Linha ON Linha.Codigo = Passagem.CodLin
  LEFT JOIN qbx.VendaAcertoTEF AS VendaTef ON VendaTef.Venda_Id = Venda.Id
    AND VendaTef.Id = (SELECT MIN(x.Id) FROM qbx.VendaAcertoTEF x WHERE x.Venda_Id = Venda.Id)
%TEF_VENDA%  LEFT JOIN qbx.AlpPlanoAcerto AS AlpPlano ON AlpPlano.ALP_Id = Alp.Id
  LEFT JOIN qbx.VendaPlanoAcerto AS VendaPlano ON VendaPlano.Venda_Id = Venda.Id AND AlpPlano.Id IS NULL
  LEFT JOIN qbx.PlanoAcerto AS PlanoAcerto ON PlanoAcerto.Id = COALESCE(AlpPlano.PlanoAcerto_Id, VendaPlano.PlanoAcerto_Id)
  LEFT JOIN qbx.PlanoAcertoTEF AS PlanoTef ON PlanoTef.PlanoAcerto_Id = PlanoAcerto.Id
  LEFT JOIN qbx.AcertoTEF AS Tef ON Tef.Id = COALESCE(AlpTef.AcertoTEF_Id, PlanoTef.AcertoTEF_Id, VendaTef.AcertoTEF_Id%TEF_POR_VENDA%)
  LEFT JOIN qbx.PessoaFuncionario AS Operador ON Operador.CodigoZVD = Passagem.Operador
  LEFT JOIN qbx.PessoaFisica AS FisicaOperador ON FisicaOperador.Pessoa_Id = Operador.Pessoa_Id
  LEFT JOIN qbx.PessoaFuncionario AS Confirmacao ON Confirmacao.CodigoZVD = Passagem.OperConf
  LEFT JOIN qbx.PessoaFisica AS FisicaConfirmacao ON FisicaConfirmacao.Pessoa_Id = Confirmacao.Pessoa_Id
  LEFT JOIN qbx.PessoaFuncionario AS Digitacao ON Digitacao.CodigoZVD = Passagem.OpDigit
  LEFT JOIN qbx.PessoaFisica AS FisicaDigitacao ON FisicaDigitacao.Pessoa_Id = Digitacao.Pessoa_Id
  LEFT JOIN qbx.PassagemTemp AS PassagemTemp ON PassagemTemp.A50Codigo = Passagem.Codigo
    AND PassagemTemp.A50cBilhete = Passagem.Bilhete AND TRIM(PassagemTemp.A50cModelo) = TRIM(Passagem.Modelo)
    AND TRIM(PassagemTemp.A50cSerie) = TRIM(Passagem.Serie)
  LEFT JOIN qbx.Requisicao AS Requisicao ON Requisicao.Id = PassagemTemp.Requisicao_Id
  LEFT JOIN qbx.Contrato AS Contrato ON Contrato.Id = Requisicao.Contrato_Id
  LEFT JOIN qbx.Pessoa AS Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
  LEFT JOIN qbx.PessoaFisica AS ClienteFisica ON ClienteFisica.Pessoa_Id = Cliente.Id
  LEFT JOIN qbx.PessoaJuridica AS ClienteJuridica ON ClienteJuridica.Pessoa_Id = Cliente.Id
WHERE %CONDICOES%
GROUP BY %CHAVE%
) AS Dados
  %DOCUMENTO%
ORDER BY Dados.DataVenda, Dados.SeccEmitente_Codigo, Dados.Bilhete_Numero)");
    // Replacing by name fills every occurrence, which %JUNCAO_EMITENTE% needs for its three joins.
    // Each replacement also runs over the fragments put in before it, so no fragment may contain
    // the marker of a later step. A misspelled marker is not reported here: it stays in the text
    // and reaches the server. Other percent signs, as in the LIKE patterns and the date format,
    // match no marker and remain.
    sql.replace(QLatin1String("%COLUNAS_ANTERIOR%"), colunasAnterior)
        .replace(QLatin1String("%DESCRICAO%"), QLatin1String(kDescricaoTipo))
        .replace(QLatin1String("%SITUACAO%"), situacao)
        .replace(QLatin1String("%TIPO_EMISSAO%"), tipoEmissao("Passagem.Modelo"))
        .replace(QLatin1String("%AUTORIZACAO%"), autorizacao)
        .replace(QLatin1String("%NSU%"), nsu)
        .replace(QLatin1String("%ESTABELECIMENTO%"), estabelecimento)
        .replace(QLatin1String("%MULTA%"), multa)
        .replace(QLatin1String("%PARCELAS_WEB%"), venda ? QStringLiteral("MAX(Web.Parcelas),") : QString())
        .replace(QLatin1String("%ACERTO_RESERVA%"), acertoReserva)
        .replace(QLatin1String("%BPE%"), colunasBPe())
        .replace(QLatin1String("%DOCUMENTO%"), juncaoDocumento())
        .replace(QLatin1String("%VALOR_TOTAL%"), valorTotalVenda())
        .replace(QLatin1String("%FONTE%"), fonte)
        .replace(QLatin1String("%JUNCAO_EMITENTE%"), emitente)
        .replace(QLatin1String("%ANTERIOR%"), anterior)
        .replace(QLatin1String("%JUNCAO_VENDA%"), juncaoVenda)
        .replace(QLatin1String("%TEF_VENDA%"), juncaoTefVenda)
        .replace(QLatin1String("%TEF_POR_VENDA%"), tefPorVenda)
        .replace(QLatin1String("%CONDICOES%"), condicoes)
        .replace(QLatin1String("%CHAVE%"), chave);
    // Alp_Id in this text is cut out of the ticket's history: LOCATE + 22 steps over the 22
    // characters of 'Contra partida ALP ID ', nine characters are taken and the part before the
    // first hyphen is kept, so 'Contra partida ALP ID 4821-7' gives '4821'. The sale is looked up
    // in the BPe item, the ECF item, the plain item and last in another reserved ticket of the
    // same voucher.
    return sql;
}

// The two voucher queries: one row per voucher ticket; a voucher ticket issued at an excluded
// agency is left out by an outer join (a NOT EXISTS fails on the server's second run).
QString sqlAlps(bool Devolucao, bool ComAgencia, const TConfiguracaoGlobus& Configuracao, SqlBinds& Binds)
{
    // The agencies travel as bound values and are not written into the SQL, so their text cannot
    // alter the statement.
    QList<Variant> semAlp;
    for (const QString& a : Configuracao.AgenciasSemAlp)
        semAlp.append(Variant(a));
    // The text returned goes inside IN (...), and Binds is the same list that already holds the
    // company and the dates. Both must reach the server together, as the placeholders in the text
    // mean nothing without their values.
    const QString excluidas = KyBindList("AgenciaSemAlp", semAlp, Binds);
    // In the inner query ValorAcerto ends as '0' when neither a plan nor a card settlement has an
    // amount. The outer selection takes that '0' as the sign to work out the net price itself:
    // 50.00 of fare and 3.00 of TaxaEmbarque less 5.00 of discount gives '48,00' in
    // ValorAcertoAlp. Doing this outside lets it use the aliases of the inner columns. An excluded
    // voucher ticket is one that finds a match in Excluida, hence the IS NULL test in the WHERE.
    QString sql = QStringLiteral(R"(SELECT Dados.*,
       Dados.Tarifa + Dados.Seguro + Dados.Pedagio + Dados.Balsa + Dados.TaxaEmbarque - Dados.DescontoCheio
           AS ValorPagoTarifa,
       IF(Dados.ValorAcerto = '0',
          REPLACE(CAST(Dados.Tarifa + Dados.Seguro + Dados.Pedagio + Dados.Balsa + Dados.TaxaEmbarque
                       - Dados.DescontoCheio AS DECIMAL(14,2)), '.', ','),
          COALESCE(Dados.ValorAcerto, '0')) AS ValorAcertoAlp
FROM (
SELECT COALESCE(MAX(Tef.QtdParcela), MAX(Web.Parcelas), 1) AS Parcelas,
       COALESCE(GROUP_CONCAT(REPLACE(CAST(PlanoAcerto.Valor AS DECIMAL(14,2)), '.', ',')
                             ORDER BY PlanoAcerto.Id SEPARATOR ';'),
                REPLACE(CAST(MAX(Tef.Valor) AS DECIMAL(14,2)), '.', ','), '0') AS ValorAcerto,
       Alp.Id AS ALP_id, AlpPassagem.Id AS ALPPassagem_Id, Alp.Tipo AS ALP_Tipo,
       Linha.Tipo AS Linha_Tipo, Linha.Codigo AS Linha_Codigo,
       COALESCE((SELECT MIN(h.CodigoServico) FROM qbx.Horario h
                 WHERE h.Linha_Id = Linha.Id AND h.Sentido = IF(Horario.Sentido IN ('1', 'Ida'), 'Ida', 'Volta')
                   AND h.HoraSaida = Viagem.HoraSaida), 0) AS Servico_Codigo,
       Alp.DataOperacao AS DataVenda, Alp.HoraRegistro AS HoraVenda,
       Viagem.DataSaida AS DataViagem, Viagem.DataSaida AS HoraViagem,
       Viagem.DataSaida AS DataSaida, Viagem.HoraSaida AS HoraSaida,
       IF(Horario.Sentido IN ('1', 'Ida'), 'Ida', 'Volta') AS Sentido,
       SeccEmitente.Codigo AS SeccEmitente_Codigo, SeccEmitente.Nome AS SeccEmitente_Nome,
       SeccEmitente.Tipo AS SeccEmitente_Tipo, UFEmitente.Sigla AS SeccEmitente_UF,
       COALESCE(UFEmitente.ICMSSaida, 0) AS ICMSSaida,
       SeccOrigem.Codigo AS SeccOrigem_Codigo, SeccDestino.Codigo AS SeccDestino_Codigo,
       SeccEmbarque.Codigo AS SeccEmbarque_Codigo, SeccDesembarque.Codigo AS SeccDesembarque_Codigo,
       COALESCE(AlpPassagem.Tarifa, 0) AS Tarifa, COALESCE(AlpPassagem.Seguro, 0) AS Seguro,
       COALESCE(AlpPassagem.TaxaEmbarque, 0) AS TaxaEmbarque,
       COALESCE((SELECT SUM(a.Valor) FROM qbx.AlpPassagemAdicional a
                 WHERE a.ALPPassagem_Id = AlpPassagem.Id AND a.TipoAdicionalTarifa_Id = 3), 0) AS Balsa,
       COALESCE((SELECT SUM(a.Valor) FROM qbx.AlpPassagemAdicional a
                 WHERE a.ALPPassagem_Id = AlpPassagem.Id AND a.TipoAdicionalTarifa_Id IN (4, 5)), 0) AS Pedagio,
       COALESCE((SELECT SUM(d.Valor) FROM qbx.AlpPassagemDesconto d WHERE d.AlpPassagem_Id = AlpPassagem.Id), 0)
           AS DescontoCheio,
       UPPER(Passageiro.Nome) AS Passageiro_Nome,
       Alp.Numero AS Alp_Numero, SeccEmitente.Codigo AS AgenciaEmitenteAlp, SeccAlpDestino.Codigo AS AgenciaDestinoAlp,
       GROUP_CONCAT(COALESCE(Tef.CodigoAutorizacao, Web.NumeroAutorizacao) ORDER BY PlanoAcerto.Id SEPARATOR ',')
           AS Autorizacao,
       GROUP_CONCAT(Tef.NumeroCartao ORDER BY PlanoAcerto.Id SEPARATOR ',') AS NumeroCartao,
       GROUP_CONCAT(COALESCE(Tef.NSU, Web.NSUSitef) ORDER BY PlanoAcerto.Id SEPARATOR ',') AS NSU,
       MAX(Web.CodigoEstabelecimento) AS CodigoEstabelecimento,
       0 AS MultaDevolucao,
       %SITUACAO% AS Bilhete_Situacao,%DESCRICAO%
       CASE WHEN Alp.Tipo = 'Televenda' THEN 'CC'
            WHEN Alp.Tipo = 'Internet' THEN IF(MAX(Web.TipoPagamento) = 'D', 'CD', 'CC')
            ELSE GROUP_CONCAT(CASE PlanoAcerto.PlanoPagto_Id WHEN 10 THEN 'DH' WHEN 14 THEN 'CC' ELSE 'CD' END
                              ORDER BY PlanoAcerto.Id SEPARATOR ';') END AS FormaPagamento,
       1 AS QtdBilhetes,
       Empresa.Codigo AS Empresa_Codigo,
       TipoVeiculo.CategoriaZVD AS Categoria_Codigo
FROM qbx.AlpPassagem AS AlpPassagem
  JOIN qbx.Alp AS Alp ON Alp.Id = AlpPassagem.ALP_Id
%DEVOLUCAO%  LEFT JOIN qbx.AlpPassagemRecurso AS Recurso ON Recurso.AlpPassagem_Id = AlpPassagem.Id
  LEFT JOIN qbx.ALPPassagemPassageiro AS Passageiro ON Passageiro.ALPPassagem_Id = AlpPassagem.Id
  LEFT JOIN qbx.Viagem AS Viagem ON Viagem.Id = AlpPassagem.Viagem_Id
  LEFT JOIN qbx.Horario AS Horario ON Horario.Id = Viagem.Horario_Id
  LEFT JOIN qbx.Linha AS Linha ON Linha.Id = Horario.Linha_Id
  LEFT JOIN qbx.PessoaEmpresa AS Empresa ON Empresa.Pessoa_Id = Linha.Pessoa_Id
  LEFT JOIN qbx.TipoVeiculo AS TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id
  LEFT JOIN qbx.Seccionamento AS SeccEmitente ON SeccEmitente.Id = Alp.Seccionamento_Id_AgenciaEmitente
  LEFT JOIN qbx.Localidade AS LocalidadeEmitente ON LocalidadeEmitente.Id = SeccEmitente.Localidade_Id
  LEFT JOIN qbx.UF AS UFEmitente ON UFEmitente.Id = LocalidadeEmitente.UF_Id
  LEFT JOIN qbx.Seccionamento AS SeccAlpDestino ON SeccAlpDestino.Id = Alp.Seccionamento_Id_AgenciaDestino
  LEFT JOIN qbx.Seccionamento AS SeccOrigem ON SeccOrigem.Id = AlpPassagem.Seccionamento_Id_Origem
  LEFT JOIN qbx.Seccionamento AS SeccDestino ON SeccDestino.Id = AlpPassagem.Seccionamento_Id_Destino
  LEFT JOIN qbx.Seccionamento AS SeccEmbarque ON SeccEmbarque.Id = Recurso.Seccionamento_Id_Embarque
  LEFT JOIN qbx.Seccionamento AS SeccDesembarque ON SeccDesembarque.Id = Recurso.Seccionamento_Id_Desembarque
  LEFT JOIN qbx.AlpTransacaoWeb AS Web ON Web.ALP_Id = Alp.Id AND Web.Situacao = 'CON'
    AND Web.Id = (SELECT MIN(x.Id) FROM qbx.AlpTransacaoWeb x WHERE x.ALP_Id = Alp.Id AND x.Situacao = 'CON')
  LEFT JOIN qbx.AlpAcertoTEF AS AlpTef ON AlpTef.ALP_Id = Alp.Id
    AND AlpTef.Id = (SELECT MIN(x.Id) FROM qbx.AlpAcertoTEF x WHERE x.ALP_Id = Alp.Id)
  LEFT JOIN qbx.AlpPlanoAcerto AS AlpPlano ON AlpPlano.ALP_Id = Alp.Id
  LEFT JOIN qbx.PlanoAcerto AS PlanoAcerto ON PlanoAcerto.Id = AlpPlano.PlanoAcerto_Id
  LEFT JOIN qbx.PlanoAcertoTEF AS PlanoTef ON PlanoTef.PlanoAcerto_Id = PlanoAcerto.Id
  LEFT JOIN qbx.AcertoTEF AS Tef ON Tef.Id = COALESCE(AlpTef.AcertoTEF_Id, PlanoTef.AcertoTEF_Id)
  LEFT JOIN (qbx.AlpPassagemEmitida AS Excluida
             JOIN RoDaz.MVDQA50 AS PassagemExcluida ON PassagemExcluida.Id = Excluida.MVDQA50_Id
              AND PassagemExcluida.CodAgExt IN (%EXCLUIDAS%))
    ON Excluida.AlpPassagem_Id = AlpPassagem.Id
WHERE Alp.Confirmada = 1 AND Excluida.Id IS NULL
  AND %FILTRO%
GROUP BY AlpPassagem.Id
) AS Dados
ORDER BY Dados.DataVenda, Dados.SeccEmitente_Codigo)");
    // The refund form adds an inner join to AlpDevolucao, which both limits the rows to refunded
    // vouchers and supplies the alias that FiltroAlps reads; the two choices must follow the same
    // flag. The description fragment starts with a blank and ends in a comma because its marker
    // stands between two columns with no comma of its own.
    sql.replace(QLatin1String("%SITUACAO%"), Devolucao ? QStringLiteral("'DEVOLVIDA'") : QStringLiteral("'NORMAL'"))
        .replace(QLatin1String("%DESCRICAO%"), Devolucao ? QStringLiteral(" 'ALP' AS Bilhete_Descricao,")
                                                         : QStringLiteral(" '' AS Bilhete_Descricao,"))
        .replace(QLatin1String("%DEVOLUCAO%"),
                 Devolucao ? QStringLiteral("  JOIN qbx.AlpDevolucao AS ALPDevolucao ON ALPDevolucao.ALP_Id = Alp.Id\n")
                           : QString())
        .replace(QLatin1String("%EXCLUIDAS%"), excluidas)
        .replace(QLatin1String("%FILTRO%"),
                 FiltroAlps(Devolucao ? QStringLiteral("Devolução") : QStringLiteral("Passagem"), ComAgencia));
    return sql;
}

} // namespace consultas

using namespace consultas;

// Lets code outside this unit select the same document columns under the same aliases. Its query
// must also contain JuncaoDocumento, which supplies the Msg alias they read.
QString ColunasBPe()
{
    return colunasBPe();
}

// The join refers to Dados.Transacao_Id, so a query that uses it needs a source under the alias
// Dados with that column.
QString JuncaoDocumento()
{
    return juncaoDocumento();
}

// The five parameters are asked for in one call, and each is then laid over the value
// TConfiguracaoGlobus starts with. A database where none of them is configured therefore gives
// that type's own defaults.
TConfiguracaoGlobus CarregarConfiguracaoGlobus(SqlConnection& Conexao)
{
    TParametro parametros(&Conexao);
    // A parameter has to be named here and again where it is taken out below. The names are
    // matched as text, so a new one must be added in both places with the same spelling.
    const TParametrosLidos lidos =
        parametros.Ler({QStringLiteral("GlobusAgenciasSemAlp"), QStringLiteral("GlobusAgenciasPagamentoPD"),
                        QStringLiteral("GlobusLinhaCancelada"), QStringLiteral("GlobusOrigemCancelada"),
                        QStringLiteral("GlobusDestinoCancelada")},
                       QString());
    TConfiguracaoGlobus c;
    // The current value of the field is passed as its own default, so the defaults are kept in one
    // place, the configuration type, and not repeated here.
    c.AgenciasSemAlp = lista(lidos, "GlobusAgenciasSemAlp", c.AgenciasSemAlp);
    c.AgenciasPD = lista(lidos, "GlobusAgenciasPagamentoPD", c.AgenciasPD);
    c.LinhaCancelada = texto(lidos, "GlobusLinhaCancelada", c.LinhaCancelada);
    c.OrigemCancelada = texto(lidos, "GlobusOrigemCancelada", c.OrigemCancelada);
    c.DestinoCancelada = texto(lidos, "GlobusDestinoCancelada", c.DestinoCancelada);
    return c;
}

// Gives the WHERE conditions of a ticket query, with parameter names in place of values. Tipo
// chooses the date that defines the period: "Passagem" the sale, "Devolução" the refund operation,
// and any other text the cancellation's registration. ComAgencia must match whether Agencia_Codigo
// was bound, as SqlConsultaGlobus does by using one flag for both.
QString FiltroPassagens(const QString& Tipo, bool ComAgencia)
{
    QStringList c{QStringLiteral("Passagem.Codigo = :Empresa_Codigo")};
    // A sale is filtered on columns of the ticket itself. The other kinds name the alias
    // SeccEmitente for the agency, which sqlPassagens joins as required for them, and the alias of
    // their own event table for the dates.
    if (Tipo == QLatin1String("Passagem")) {
        if (ComAgencia)
            c.append(QStringLiteral("Passagem.CodAgExt = :Agencia_Codigo"));
        c.append(QStringLiteral("Passagem.Venda >= :DataInicial AND Passagem.Venda <= :DataFinal"));
    } else {
        if (ComAgencia)
            c.append(QStringLiteral("SeccEmitente.Codigo = :Agencia_Codigo"));
        // DataHoraRegistro carries a time, so the last day is closed by an open limit on the next
        // one: with a DataFinal of 31 January the test is before 1 February at 00:00, and a
        // cancellation at 23:59:59 on the 31st is included. A plain <= against the date would stop
        // at midnight as that day begins.
        c.append(Tipo == QStringLiteral("Devolução")
                     ? QStringLiteral("DevolucaoPassagem.DataOperacao >= :DataInicial"
                                      " AND DevolucaoPassagem.DataOperacao <= :DataFinal")
                     // The registration's date, compared on the index of its date and time.
                     : QStringLiteral("PassagemCancelamento.DataHoraRegistro >= :DataInicial"
                                      " AND PassagemCancelamento.DataHoraRegistro"
                                      " < DATE_ADD(:DataFinal, INTERVAL 1 DAY)"));
    }
    return c.join(QStringLiteral(" AND "));
}

// The voucher counterpart of FiltroPassagens. The sale period is tested on Alp.DataRegistro, while
// the query returns Alp.DataOperacao as DataVenda, so the two dates must not be taken for one
// another when a period is checked against the rows.
QString FiltroAlps(const QString& Tipo, bool ComAgencia)
{
    // Empresa is reached from the ticket's trip through its timetable and line. Those joins are
    // outer, but this equality is not true for NULL, so a voucher ticket that leads to no company
    // is left out in practice. The agency condition works on SeccEmitente in the same way.
    QStringList c{QStringLiteral("Empresa.Codigo = :Empresa_Codigo")};
    if (ComAgencia)
        c.append(QStringLiteral("SeccEmitente.Codigo = :Agencia_Codigo"));
    // ALPDevolucao exists only in the refund form of sqlAlps, so "Devolução" may be passed only
    // for a text that includes that join.
    c.append(
        Tipo == QStringLiteral("Devolução")
            ? QStringLiteral("ALPDevolucao.DataRegistro >= :DataInicial AND ALPDevolucao.DataRegistro <= :DataFinal")
            : QStringLiteral("Alp.DataRegistro >= :DataInicial AND Alp.DataRegistro <= :DataFinal"));
    return c.join(QStringLiteral(" AND "));
}

// Returns the SQL and appends its parameters to Binds, so the caller should start with an empty
// list and use the two as a pair. Appending happens even though the text is only returned, not
// run.
QString SqlConsultaGlobus(TConsultaGlobus Consulta, const TParametrosGlobus& Parametros,
                          const TConfiguracaoGlobus& Configuracao, SqlBinds& Binds)
{
    // An agency that is empty or only blanks means every agency. This one flag decides both the
    // bind and the condition in the filters, which keeps a parameter from being bound without a
    // place in the text, or the other way round.
    const bool agencia = !Parametros.Agencia_Codigo.trimmed().isEmpty();
    Binds.push_back({"Empresa_Codigo", Variant(Parametros.Empresa_Codigo.trimmed())});
    if (agencia)
        Binds.push_back({"Agencia_Codigo", Variant(Parametros.Agencia_Codigo.trimmed())});
    // Both limits are passed with the ftDate type and as dates without a time of their own.
    // DataFinal is the last day wanted, not the day after; the cancellation filter adds that day
    // itself.
    Binds.push_back({"DataInicial", Variant(TDateTime::fromQDate(Parametros.DataInicial)), ftDate});
    Binds.push_back({"DataFinal", Variant(TDateTime::fromQDate(Parametros.DataFinal)), ftDate});
    // The voucher kinds have their own template, and they alone use the configuration. Everything
    // else goes to sqlPassagens, which tells sales, refunds and cancellations apart, so a new kind
    // without a case here would be read as a cancellation.
    switch (Consulta) {
    case TConsultaGlobus::Alps: return sqlAlps(false, agencia, Configuracao, Binds);
    case TConsultaGlobus::DevolucoesAlp: return sqlAlps(true, agencia, Configuracao, Binds);
    default: return sqlPassagens(Consulta, agencia);
    }
}

// Joins the two steps, building and opening, with a fresh bind list for each call so that no value
// is carried over from an earlier query. The caller owns the returned query and frees it by
// letting the pointer go.
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsultaGlobus(SqlConnection& Conexao, TConsultaGlobus Consulta,
                                                       const TParametrosGlobus& Parametros,
                                                       const TConfiguracaoGlobus& Configuracao)
{
    SqlBinds binds;
    // This has to come before the opening, because binds is filled while the text is being built.
    const QString sql = SqlConsultaGlobus(Consulta, Parametros, Configuracao, binds);
    return KyOpenQuery(Conexao, sql, binds);
}

} // namespace globus
