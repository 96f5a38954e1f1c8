/*
 * Reads what the voucher's small windows show and checks a ticket before it is linked to a voucher
 * line. The in-memory lists are filled in two steps: a Preparar function creates the fields, then
 * its Carregar function finds them by name and appends rows, so the first must run before the
 * second. The ticket checks raise an error at the first rule that fails and return no status.
 * Pending quantities and voucher totals come from SQL fragments of alpModelo, so they are reckoned
 * by one formula. The Carregar functions read on the connection they are given, the others on
 * DM's.
 */
#include "AlpDialogosDados.h"

#include "AlpModelo.h"
#include "ChavePassagem.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"

namespace alpDialogosDados {
namespace {

const QString SAdFormatoValor = QStringLiteral("#,##0.00");

const QString SAdTodasEmitidas = QStringLiteral("Todas as passagens já foram emitidas.");
const QString SAdBilheteInexistente = QStringLiteral("O bilhete de passagem informado não existe no arquivo!");
// Raised in two cases of BuscarPassagemAlp: one of the ticket's four codes is not a whole number,
// or no line of the voucher has all four codes.
const QString SAdPassagemNaoConfere = QStringLiteral("Passagem não confere com os dados desta ALP/Televenda.");
// Raised when lines with the ticket's codes exist but none of them has tickets left to issue.
const QString SAdItinerarioNaoPendente = QStringLiteral("O itinerário não confere com intinerário pendente.");
const QString SAdSubstituidoNoSite = QStringLiteral("Itinerário substituído ou devolvido no site.");

// The voucher's lines of the ticket's stretch, first first: whether each has tickets still to issue
// and whether the web site credited it back. Section codes are compared as whole numbers, and a
// code with anything but digits equals none.
QString adLinhasDoTrecho()
{
    // The REGEXP must stand beside each CAST, because MySQL casts '12A' to 12 and would let it
    // match code 12. With both, '0012' equals 12 and '12A' equals nothing. A line with several
    // AlpPassagemRecurso rows can come back more than once; this does no harm, as
    // BuscarPassagemAlp stops at the first pending row. The order by id is what makes that row the
    // voucher's earliest line.
    return QStringLiteral(R"(
    SELECT AlpPassagem.Id,
           )")
           + alpModelo::SqlQuantidadePendente(QStringLiteral("AlpPassagem")) + QStringLiteral(R"( > 0 AS Pendente,
           EXISTS(SELECT 1 FROM PessoaCredito
                   WHERE PessoaCredito.AlpPassagem_Id = AlpPassagem.Id
                     AND PessoaCredito.Valor > 0) AS Creditada
      FROM AlpPassagem
      JOIN AlpPassagemRecurso ON AlpPassagemRecurso.AlpPassagem_Id = AlpPassagem.Id
      JOIN Seccionamento AS Origem ON Origem.Id = AlpPassagem.Seccionamento_Id_Origem
      JOIN Seccionamento AS Destino ON Destino.Id = AlpPassagem.Seccionamento_Id_Destino
      JOIN Seccionamento AS Embarque ON Embarque.Id = AlpPassagemRecurso.Seccionamento_Id_Embarque
      JOIN Seccionamento AS Desembarque ON Desembarque.Id = AlpPassagemRecurso.Seccionamento_Id_Desembarque
     WHERE AlpPassagem.ALP_Id = :Alp_Id
       AND TRIM(Origem.Codigo) REGEXP '^[0-9]+$' AND CAST(TRIM(Origem.Codigo) AS UNSIGNED) = :Origem
       AND TRIM(Destino.Codigo) REGEXP '^[0-9]+$' AND CAST(TRIM(Destino.Codigo) AS UNSIGNED) = :Destino
       AND TRIM(Embarque.Codigo) REGEXP '^[0-9]+$' AND CAST(TRIM(Embarque.Codigo) AS UNSIGNED) = :Embarque
       AND TRIM(Desembarque.Codigo) REGEXP '^[0-9]+$'
       AND CAST(TRIM(Desembarque.Codigo) AS UNSIGNED) = :Desembarque
     ORDER BY AlpPassagem.Id)");
}

// The vouchers of the filter, one row per issuing agency.
QString adTotaisPorAgencia()
{
    // The inner select reckons each voucher once and the outer one adds the vouchers up. Grouping
    // includes the agency's id, so two sections sharing a code stay on separate rows. The three
    // optional filters are switched by their own parameters: an empty code, Confirmadas = 0 or
    // Devolvidas = 1 makes its condition true for every voucher. A voucher without an issuing
    // agency drops out at the inner join.
    return QStringLiteral(R"(
    SELECT Voucher.Agencia_Codigo,
           Voucher.Agencia_Nome,
           COUNT(*) AS Quantidade,
           SUM(Voucher.ValorDinheiro) AS ValorDinheiro,
           SUM(Voucher.TotalPassagens) AS TotalPassagens,
           SUM(Voucher.ValorDespesa) AS ValorDespesa,
           SUM(Voucher.ValorDesconto) AS ValorDesconto,
           SUM(Voucher.Total) AS Total
      FROM (SELECT Emitente.Id AS Agencia_Id,
                   Emitente.Codigo AS Agencia_Codigo,
                   Emitente.Nome AS Agencia_Nome,
                   IFNULL(Alp.ValorDinheiro, 0) AS ValorDinheiro,
                   IFNULL(Alp.ValorDespesa, 0) AS ValorDespesa,
                   IFNULL(Alp.ValorDesconto, 0) AS ValorDesconto,
                   )")
           + alpModelo::SqlTotalPassagens(QStringLiteral("Alp")) + QStringLiteral(R"( AS TotalPassagens,
                   )")
           + alpModelo::SqlTotal(QStringLiteral("Alp")) + QStringLiteral(R"( AS Total
              FROM Alp
              JOIN Seccionamento AS Emitente ON Emitente.Id = Alp.Seccionamento_Id_AgenciaEmitente
             WHERE Alp.DataOperacao BETWEEN :DataInicial AND :DataFinal
               AND (:Agencia_Codigo = '' OR Emitente.Codigo = :Agencia_Codigo)
               AND (:Confirmadas = 0 OR Alp.Confirmada = 1)
               AND (:Devolvidas = 1 OR NOT EXISTS(SELECT 1 FROM AlpDevolucao WHERE AlpDevolucao.ALP_Id = Alp.Id))
           ) AS Voucher
     GROUP BY Voucher.Agencia_Id, Voucher.Agencia_Codigo, Voucher.Agencia_Nome
     ORDER BY Voucher.Agencia_Codigo)");
}

} // namespace
} // namespace alpDialogosDados

using namespace alpDialogosDados;

// ---- A line's discounts and add-ons

void DescreverDescontosPassagemAlp(TKyZDataSet& DataSet, int AlpPassagem_Id)
{
    // The filter text is held in a local because .Filter takes a bare pointer to its bytes, which
    // must stay alive while Describe runs. Only an integer is joined into it.
    DataSet.setConnection(&DM->Connection);
    const QByteArray filtro =
        (QStringLiteral("AlpPassagemDesconto.AlpPassagem_Id = ") + QString::number(AlpPassagem_Id)).toUtf8();
    // clang-format off
    DataSet.Metadata().Describe({.TableName = "AlpPassagemDesconto", .Filter = filtro.constData(),
                                 .Order = "AlpPassagemDesconto.Id"}, {
        {.FieldName = "Id", .Origin = "AlpPassagemDesconto.Id", .DataType = ftInteger, .Flags = ffKey | ffHide},
        {.FieldName = "AlpPassagem_Id", .Origin = "AlpPassagemDesconto.AlpPassagem_Id", .DataType = ftInteger,
         .Flags = ffHide},
        {.FieldName = "Tipo", .Origin = "AlpPassagemDesconto.Tipo", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Tipo", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "Valor", .Origin = "AlpPassagemDesconto.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Valor", .DisplayWidth = 10, .Flags = ffReadOnly},
    });
    // clang-format on
}

// The caller owns the returned query, and the two fields set up here belong to it. An add-on whose
// kind has no TipoAdicionalTarifa row is not listed, because of the inner join.
std::unique_ptr<TKyZReadOnlyQuery> AdicionaisPassagemAlp(int AlpPassagem_Id)
{
    // The placeholder is called Alp_Id but carries the voucher line's id, not the voucher's.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT TipoAdicionalTarifa.Descricao,
               AlpPassagemAdicional.Valor
          FROM AlpPassagemAdicional
          JOIN TipoAdicionalTarifa ON TipoAdicionalTarifa.Id = AlpPassagemAdicional.TipoAdicionalTarifa_Id
         WHERE AlpPassagemAdicional.ALPPassagem_Id = :Alp_Id
         ORDER BY AlpPassagemAdicional.Id)"),
                         {{"Alp_Id", AlpPassagem_Id}});
    Field& descricao = q->FieldByName("Descricao");
    descricao.setDisplayLabel(QStringLiteral("Descrição"));
    descricao.setDisplayWidth(30);
    Field& valor = q->FieldByName("Valor");
    valor.setDisplayLabel(QStringLiteral("Valor"));
    valor.setDisplayWidth(10);
    valor.setDisplayFormat(SAdFormatoValor);
    return q;
}

// ---- The ticket linked to a voucher line

void VerificarPermissaoPassagemAlp()
{
    // Both rights are required: lacking either one is enough to abort, whether the voucher is a
    // tele-sale or not.
    if (!DM->ActionList.Permitido(QStringLiteral("actIncluirPassagemALP"))
        || !DM->ActionList.Permitido(QStringLiteral("actIncluirPassagemTelevenda")))
        throw EAbort();
}

// EXISTS is satisfied by one pending line: with lines of 2 and 3 tickets, of which 2 and 2 are
// issued, the second still has 1 and the check passes. A voucher with no lines at all is refused
// with the same message as a fully issued one.
void VerificarPendenciaAlp(int Alp_Id)
{
    const bool pendente =
        KyScalar(DM->Connection,
                 QStringLiteral("SELECT EXISTS(SELECT 1 FROM AlpPassagem"
                                " WHERE AlpPassagem.ALP_Id = :Alp_Id"
                                "   AND ")
                     + alpModelo::SqlQuantidadePendente(QStringLiteral("AlpPassagem")) + QStringLiteral(" > 0)"),
                 {{"Alp_Id", Alp_Id}})
            .toInt()
        != 0;
    if (!pendente)
        RaiseError(SAdTodasEmitidas);
}

// The refusals run in a fixed order: ticket not found, ticket already linked, codes that match no
// line, web credit, nothing pending. The function only reads; the three ids it returns are for the
// caller to record.
TALPPassagem BuscarPassagemAlp(int Alp_Id, const TPassagemAlpDigitada& Passagem)
{
    const TChavePassagem chave = TChavePassagem::De(Passagem.Empresa, Passagem.Modelo, Passagem.Serie, Passagem.Numero);
    // The parts are looked up through TChavePassagem rather than as typed, since the stored key is
    // padded. If several records share the key, the one with the lowest id is taken.
    const auto bilhete = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT Passagem.Id, Passagem.CodOrig, Passagem.CodDes, Passagem.CodEmb, Passagem.Desemb
          FROM RoDaz.MVDQA50 AS Passagem
         WHERE Passagem.Codigo = :Codigo
           AND Passagem.Modelo = :Modelo
           AND Passagem.Serie = :Serie
           AND Passagem.Bilhete = :Bilhete
         ORDER BY Passagem.Id
         LIMIT 1)"),
                                     chave.Binds());
    if (bilhete->IsEmpty())
        RaiseError(SAdBilheteInexistente);
    // A ticket is issued against one voucher line only, of this voucher or of another.
    if (!KyScalar(DM->Connection, QStringLiteral("SELECT Id FROM AlpPassagemEmitida WHERE MVDQA50_Id = :Id LIMIT 1"),
                  {{"Id", bilhete->FieldByName("Id").Value()}})
             .isNull())
        RaiseError(SPassagemVinculadaAlp);

    // The ticket's four codes as whole numbers; a code that is none matches no line.
    SqlBinds binds{{"Alp_Id", Alp_Id}};
    // Each pair names a ticket column and the placeholder of adLinhasDoTrecho it fills. A code of
    // " 0123 " is bound as 123 and so matches a section stored as '123'. An empty or non-numeric
    // code is refused here, before the lines are queried, and so is "-5", which toLongLong would
    // accept although section codes are compared as digits only.
    for (const auto& [coluna, parametro] : {std::pair{"CodOrig", "Origem"}, std::pair{"CodDes", "Destino"},
                                            std::pair{"CodEmb", "Embarque"}, std::pair{"Desemb", "Desembarque"}}) {
        bool numero = false;
        const qlonglong valor = bilhete->FieldByName(QLatin1String(coluna)).AsString().trimmed().toLongLong(&numero);
        if (!numero || valor < 0)
            RaiseError(SAdPassagemNaoConfere);
        binds.emplace_back(parametro, Variant(valor));
    }
    const auto linhas = KyOpenQuery(DM->Connection, adLinhasDoTrecho(), binds);
    if (linhas->IsEmpty())
        RaiseError(SAdPassagemNaoConfere);
    // A line whose tickets are all issued takes no further ticket, even when its codes match.
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        // A fully issued line is passed over, not refused, so that a later line of the same
        // stretch can take the ticket.
        if (linhas->FieldByName("Pendente").AsInteger() == 0)
            continue;
        // The first pending line decides: if it was credited back, the search ends with this
        // refusal and later lines are not tried. A credited line with nothing pending was already
        // skipped above and does not raise it.
        if (linhas->FieldByName("Creditada").AsInteger() != 0)
            RaiseError(SAdSubstituidoNoSite);
        return {Alp_Id, linhas->FieldByName("Id").AsInteger(), bilhete->FieldByName("Id").AsInteger()};
    }
    // Reached when at least one line matched but every one of them was skipped as fully issued.
    RaiseError(SAdItinerarioNaoPendente);
}

// ---- How a web voucher was paid

void PrepararFormaPagamentoAlp(TKyClientDataSet& Resultado)
{
    // The text sizes are also the lengths to which CarregarFormaPagamentoAlp cuts its values.
    // Tipo's 17 is exactly the length of "Cartão de crédito", the longest kind written, so a
    // longer kind needs a larger size here.
    Resultado.Criar({{"Valor", ftCurrency, 0, "Valor", 10, coSomenteLeitura},
                     {"Tipo", ftString, 17, "Tipo", 17, coSomenteLeitura},
                     {"NumeroAutorizacao", ftString, 20, "Nº de autorização", 13, coSomenteLeitura},
                     {"NSU", ftString, 10, "NSU", 8, coSomenteLeitura},
                     {"TitularNumeroCartao", ftString, 20, "Nº do cartão utilizado", 20, coSomenteLeitura},
                     {"TitularNome", ftString, 30, "Nome do titular", 30, coSomenteLeitura},
                     {"Alp_Credito_Id", ftString, 45, "Ident. do crédito (ALP_Id)", 13, coSomenteLeitura}});
    Resultado.FieldByName("Valor").setDisplayFormat(SAdFormatoValor);
}

// Rows are added to whatever Resultado already holds, because nothing is cleared here. The result
// is 0, 1 or 2: one row for all credits together and one for the card, each only when its amount
// is above zero.
int CarregarFormaPagamentoAlp(SqlConnection& Conexao, int Alp_Id, TKyClientDataSet& Resultado)
{
    int linhas = 0;
    // Adds one row from name and value pairs; fields not named are left as Append made them. It
    // also counts the row, so both kinds of payment must go through it for the returned number to
    // be right.
    const auto acrescentar = [&](std::initializer_list<std::pair<const char*, Variant>> valores) {
        Resultado.Append();
        for (const auto& [campo, valor] : valores) {
            Field& f = Resultado.FieldByName(QLatin1String(campo));
            // Texts are cut to the field's size: a voucher list such as four 8-digit ids with " /
            // " between them takes 41 of the 45 characters and fits whole. Values go in through
            // ForceValue because the fields were created read-only.
            if (f.DataType() == ftString && f.Size() > 0)
                Resultado.ForceValue(f, valor.toString().left(f.Size()));
            else
                Resultado.ForceValue(f, valor);
        }
        Resultado.Post();
        ++linhas;
    };

    // An aggregate without GROUP BY gives exactly one row, so a voucher paid without credits shows
    // up as a null sum, not as an empty result. The LEFT JOIN keeps the amount of a credit that
    // has no voucher line, though it adds no id to the list. DISTINCT names a voucher once even
    // when it gave several credits.
    const auto credito = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT SUM(AlpPagamento.Valor) AS Valor,
               GROUP_CONCAT(DISTINCT CreditoLinha.ALP_Id ORDER BY CreditoLinha.ALP_Id SEPARATOR ' / ') AS Alp_Credito_Id
          FROM AlpPagamento
          JOIN PessoaCredito ON PessoaCredito.Id = AlpPagamento.PessoaCredito_Id
          LEFT JOIN AlpPassagem AS CreditoLinha ON CreditoLinha.Id = PessoaCredito.AlpPassagem_Id
         WHERE AlpPagamento.ALP_Id = :Alp_Id)"),
                                     {{"Alp_Id", Alp_Id}});
    const Field& somaCredito = credito->FieldByName("Valor");
    if (!somaCredito.IsNull() && somaCredito.AsCurrency() > Currency())
        acrescentar({{"Valor", somaCredito.AsCurrency()},
                     {"Tipo", QStringLiteral("Crédito")},
                     {"Alp_Credito_Id", credito->FieldByName("Alp_Credito_Id").AsString()}});

    // Only the newest transaction in situation 'CON' is read, so earlier ones do not add rows.
    // Card number and holder come through the payment named on the voucher itself; the LEFT JOIN
    // keeps the row when there is none, with those two columns null.
    const auto cartao = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Transacao.Valor, Transacao.TipoPagamento, Transacao.NumeroAutorizacao, Transacao.NsuHost,
               Pagamento.CartaoBinNumero, Pagamento.TitularNome
          FROM AlpTransacaoWeb AS Transacao
          JOIN Alp ON Alp.Id = Transacao.ALP_Id
          LEFT JOIN AlpTransacaoPagamento AS Pagamento ON Pagamento.Id = Alp.AlpTransacaoPagamento_Id
         WHERE Transacao.ALP_Id = :Alp_Id
           AND Transacao.Situacao = 'CON'
         ORDER BY Transacao.Id DESC
         LIMIT 1)"),
                                    {{"Alp_Id", Alp_Id}});
    // The empty test comes first because the field tests need a current row. A null or zero amount
    // adds no row.
    if (!cartao->IsEmpty() && !cartao->FieldByName("Valor").IsNull()
        && cartao->FieldByName("Valor").AsCurrency() > Currency()) {
        // This local hides the query of the same name above. Any TipoPagamento other than "C" is
        // shown as a debit card.
        const bool credito = cartao->FieldByName("TipoPagamento").AsString() == QLatin1String("C");
        acrescentar({{"Valor", cartao->FieldByName("Valor").AsCurrency()},
                     {"Tipo", credito ? QStringLiteral("Cartão de crédito") : QStringLiteral("Cartão de débito")},
                     {"NumeroAutorizacao", cartao->FieldByName("NumeroAutorizacao").AsString()},
                     {"NSU", cartao->FieldByName("NsuHost").AsString()},
                     {"TitularNumeroCartao",
                      cartao->FieldByName("CartaoBinNumero").AsString().replace(QLatin1Char('X'), QLatin1Char('*'))},
                     {"TitularNome", cartao->FieldByName("TitularNome").AsString()}});
    }
    Resultado.First();
    return linhas;
}

// ---- The totals per issuing agency

void PrepararAlpAgenciaTotal(TKyClientDataSet& Resultado)
{
    // The names must equal the column aliases of adTotaisPorAgencia, because
    // CarregarAlpAgenciaTotal looks up each field of this list in the query by name. A column
    // added here needs its alias there too.
    Resultado.Criar({{"Agencia_Codigo", ftString, 10, "Agência", 8},
                     {"Agencia_Nome", ftString, 100, "Nome", 30},
                     {"Quantidade", ftInteger, 0, "Qtd. ALP", 8},
                     {"ValorDinheiro", ftCurrency, 0, "Dinheiro", 12},
                     {"TotalPassagens", ftCurrency, 0, "Passagens", 12},
                     {"ValorDespesa", ftCurrency, 0, "Despesa", 12},
                     {"ValorDesconto", ftCurrency, 0, "Descontos", 12},
                     {"Total", ftCurrency, 0, "Total geral", 12}});
    for (const char* f : {"ValorDinheiro", "TotalPassagens", "ValorDespesa", "ValorDesconto", "Total"})
        Resultado.FieldByName(f).setDisplayFormat(SAdFormatoValor);
}

int CarregarAlpAgenciaTotal(SqlConnection& Conexao, const TFiltroAlpAgenciaTotal& Filtro, TKyClientDataSet& Resultado)
{
    // The dates lose their time of day and are bound as ftDate, and BETWEEN includes both ends, so
    // equal dates ask for a single day. Trimming makes a code typed as blanks only count as no
    // code, which means every agency.
    const auto q = KyOpenQuery(Conexao, adTotaisPorAgencia(),
                               {{"DataInicial", Filtro.DataInicial.datePart(), ftDate},
                                {"DataFinal", Filtro.DataFinal.datePart(), ftDate},
                                {"Agencia_Codigo", Filtro.Agencia_Codigo.trimmed()},
                                {"Confirmadas", Filtro.SomenteConfirmadas ? 1 : 0},
                                {"Devolvidas", Filtro.MostrarDevolvidas ? 1 : 0}});
    // The totals come as the list's own kinds (texts, a count, sums of money): each row's fields
    // are copied together, the pairs found once.
    FieldCopies copias;
    // Pairs each field of the list with the query column of the same name, so the order of the
    // select does not matter. The pairs refer to the open query's fields, so q must outlive
    // copias.
    for (int i = 0; i < Resultado.FieldCount(); ++i)
        copias.add(q->FieldByName(Resultado.FieldAt(i).FieldName()), Resultado.FieldAt(i));
    int linhas = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        Resultado.Append();
        copias.copy();
        Resultado.Post();
        ++linhas;
    }
    // Appending leaves the list on its last row; this puts it back on the first agency.
    Resultado.First();
    return linhas;
}
