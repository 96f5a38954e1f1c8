/*
 * Builds the commission statement and the closing detail as opened queries whose fields already
 * carry label, width, alignment and money format. Both readers take the same path: open the SQL on
 * the connection passed in, then run the result through configurar with a constexpr column table.
 * Tables and SELECT aliases are tied by name alone, so the two have to change together. The
 * statement varies its amount, join and filter with the ids it receives, while the detail query is
 * fixed.
 */
#include "ExtratoComissao.h"

#include "Formats.h"
#include "KyQuery.h"

namespace extratoComissao {

struct TColuna {
    const char* Nome;
    const char* Rotulo; // nullptr: hidden
    // Zero leaves the width the field already has, as for DataMovimento in the statement.
    int Largura;
    bool MoedaExtrato;
};

// The flag in TColuna has this same name; inside configurar the bare name is this format and
// c.MoedaExtrato is the flag.
const QString MoedaExtrato = QStringLiteral("#,##0.00");

template <std::size_t N> void configurar(DataSet& Dados, const TColuna (&Colunas)[N])
{
    for (const TColuna& c : Colunas) {
        Field* f = Dados.FindField(QString::fromLatin1(c.Nome));
        // A column absent from the result is skipped in silence, so a misspelt Nome shows up as a
        // field left without its label and format, not as an error.
        if (!f)
            continue;
        f->setVisible(c.Rotulo != nullptr);
        if (!c.Rotulo)
            continue;
        f->setDisplayLabel(QString::fromUtf8(c.Rotulo));
        if (c.Largura)
            f->setDisplayWidth(c.Largura);
        if (c.MoedaExtrato) {
            f->setDisplayFormat(MoedaExtrato);
            f->setAlignment(TAlignment::Right);
        }
    }
}

constexpr TColuna ColunasExtrato[] = {
    {"Empresa_Id", nullptr, 0, false},
    {"Empresa_Nome", nullptr, 0, false},
    {"Seccionamento_Id", nullptr, 0, false},
    {"Seccionamento_Codigo", nullptr, 0, false},
    {"Seccionamento_Nome", nullptr, 0, false},
    {"Passagem_Id", nullptr, 0, false},
    {"Passagem_Codigo", "Código", 10, false},
    {"Passagem_Modelo", "Modelo", 12, false},
    {"Passagem_Serie", "Série", 7, false},
    {"Passagem_Bilhete", "Bilhete", 12, false},
    {"Passagem_Tipo", nullptr, 0, false},
    {"Passagem_Descricao", "Tipo de passagem", 25, false},
    {"Comissao_Id", nullptr, 0, false},
    {"Comissao_Descricao", "Comissão", 35, false},
    {"TipoOperacao", "Tipo operação", 12, false},
    {"DataOperacao", "Data operação", 12, false},
    {"DataMovimento", "DataMovimento", 0, false},
    {"DeduzirIcms", "Deduzir ICMS", 12, false},
    {"TipoCalculo", "Tipo cálculo", 12, false},
    {"ValorBaseCalculo", "Base cálculo", 12, true},
    {"TipoRegra", "Tipo de regra", 12, false},
    {"ValorRegra", "Valor da regra", 12, true},
    {"ValorComissao", "Valor comissão", 12, true},
};

constexpr TColuna ColunasDetalhe[] = {
    {"Id", "Id", 10, false},
    {"Empresa_Id", nullptr, 0, false},
    {"SeccionamentoNome", "Agência", 30, false},
    {"EmpresaCodigo", "Código empresa", 13, false},
    {"EmpresaNome", "Empresa", 50, false},
    {"DataFechamento", "Data fechamento", 20, false},
    {"VendaDinheiro", "Venda em dinheiro", 15, true},
    {"ValorSaldoAnterior", "Saldo acumulado", 15, true},
    {"ValorOcorrencia", "Valor ocorrência", 15, true},
    {"ValorEmDinheiro", "Saldo em dinheiro", 15, true},
    {"ValorEmComissao", "Valor comissão", 12, true},
    {"ValorSaldo", "Valor saldo", 12, true},
};

} // namespace extratoComissao

using namespace extratoComissao;

std::unique_ptr<TKyZReadOnlyQuery> ConsultarExtratoComissao(SqlConnection& Leitura, const TExtratoComissao& Extrato)
{
    // The payments summed per movement before the join, so a movement paid through several lines
    // is listed once.
    QString pagos;
    QString valor;
    SqlBinds binds;
    if (Extrato.FechamentoParceiroItem_Id > 0) {
        // The inner join doubles as the filter: a movement with no payment in this line drops out.
        // Payments of 20.00 and 30.00 for one movement in the line become one row with 50.00.
        pagos = QStringLiteral(R"(JOIN (SELECT ComissaoMovimento_Id, SUM(Valor) AS Pago
                                          FROM ComissaoMovimentoPagamento
                                         WHERE FechamentoParceiroItem_Id = :Item
                                         GROUP BY ComissaoMovimento_Id) Pagos ON Pagos.ComissaoMovimento_Id = M.Id)");
        valor = QStringLiteral("IFNULL(Pagos.Pago, 0)");
        binds = {{"Item", Extrato.FechamentoParceiroItem_Id}};
    } else if (Extrato.FechamentoParceiro_Id > 0) {
        // Payments carry their line, not their closing, so the closing is reached through
        // FechamentoParceiroItem. A movement paid in two lines of the closing still gives one row.
        pagos = QStringLiteral(R"(JOIN (SELECT P.ComissaoMovimento_Id, SUM(P.Valor) AS Pago
                                          FROM ComissaoMovimentoPagamento P
                                          JOIN FechamentoParceiroItem I ON I.Id = P.FechamentoParceiroItem_Id
                                         WHERE I.FechamentoParceiro_Id = :Fechamento
                                         GROUP BY P.ComissaoMovimento_Id) Pagos ON Pagos.ComissaoMovimento_Id = M.Id)");
        valor = QStringLiteral("IFNULL(Pagos.Pago, 0)");
        binds = {{"Fechamento", Extrato.FechamentoParceiro_Id}};
    } else {
        // The outer join keeps movements that have no payment yet; an inner join would hide
        // exactly those.
        pagos = QStringLiteral(R"(LEFT JOIN (SELECT ComissaoMovimento_Id, SUM(Valor) AS Pago
                                               FROM ComissaoMovimentoPagamento
                                              GROUP BY ComissaoMovimento_Id) Pagos
                                         ON Pagos.ComissaoMovimento_Id = M.Id)");
        // Commission 50.00 with 20.00 paid gives 30.00; with no payment IFNULL turns the missing
        // sum into 0 and the full 50.00 remains.
        valor = QStringLiteral("M.ValorComissao - IFNULL(Pagos.Pago, 0)");
        // Day and next day form a half-open range, so a movement at 23:59:59 is included and one
        // at midnight of the next day is not, without wrapping the column in a function.
        binds = {{"Empresa", Extrato.Empresa_Id},
                 {"Secao", Extrato.Seccionamento_Id},
                 {"Dia", Variant(Extrato.DataMovimento.datePart())},
                 {"DiaSeguinte", Variant(Extrato.DataMovimento.datePart().addDays(1))}};
    }
    // Has to test the same condition as the branches above: these four names are bound in the last
    // branch alone.
    const QString filtro = Extrato.FechamentoParceiroItem_Id > 0 || Extrato.FechamentoParceiro_Id > 0
                               ? QString()
                               : QStringLiteral("WHERE M.Empresa_Id = :Empresa AND M.Seccionamento_Id = :Secao"
                                                " AND M.DataMovimento >= :Dia AND M.DataMovimento < :DiaSeguinte");
    // Dates are cut to the day for display, but the order uses the full DataHoraRegistro, so an
    // agency's movements of one day keep their time sequence.
    const QString sql = QStringLiteral(R"(
        SELECT M.Empresa_Id, IFNULL(E.NomeUsual, E.Nome) AS Empresa_Nome, M.Seccionamento_Id,
               S.Codigo AS Seccionamento_Codigo, S.Nome AS Seccionamento_Nome, M.Passagem_Id,
               B.Codigo AS Passagem_Codigo, TRIM(B.Modelo) AS Passagem_Modelo, TRIM(B.Serie) AS Passagem_Serie,
               B.Bilhete AS Passagem_Bilhete, B.TipoBilh AS Passagem_Tipo, T.Descricao AS Passagem_Descricao,
               M.Comissao_Id, CONCAT(C.Id, ' - ', IFNULL(C.Descricao, '')) AS Comissao_Descricao,
               M.Tipo AS TipoOperacao, DATE(M.DataHoraRegistro) AS DataOperacao,
               DATE(M.DataMovimento) AS DataMovimento,
               CASE WHEN M.DeduzirIcms = 1 THEN 'Sim' ELSE 'Não' END AS DeduzirIcms, M.TipoCalculo,
               M.ValorBaseCalculo, M.TipoRegra, M.ValorRegra, %1 AS ValorComissao
          FROM ComissaoMovimento M
          %2
          JOIN Pessoa E ON E.Id = M.Empresa_Id
          JOIN Seccionamento S ON S.Id = M.Seccionamento_Id
          JOIN RoDaz.MVDQA50 B ON B.Id = M.Passagem_Id
          JOIN TipoBilhete T ON T.Codigo = B.TipoBilh
          JOIN Comissao C ON C.Id = M.Comissao_Id
          %3
         ORDER BY M.Empresa_Id, M.Seccionamento_Id, M.DataHoraRegistro, M.Passagem_Id)")
                            .arg(valor, pagos, filtro);
    auto q = KyOpenQuery(Leitura, sql, binds);
    configurar(*q, ColunasExtrato);
    return q;
}

std::unique_ptr<TKyZReadOnlyQuery> ConsultarDetalheFechamento(SqlConnection& Leitura, int FechamentoParceiro_Id)
{
    // VendaDinheiro is worked back from the cash balance: 800.00 with occurrence 50.00 and carried
    // balance -150.00 gives 800 - 50 + 150 = 900.00, ABS making the carried amount add whatever
    // its sign. When the usual name is null the comparison is null as well, so the CASE falls
    // through to the name. The outer joins keep lines whose company has no Pessoa or PessoaEmpresa
    // row.
    auto q = KyOpenQuery(Leitura, QStringLiteral(R"(
        SELECT I.Id, F.Empresa_Id, CONCAT(S.Codigo, ' - ', S.Nome) AS SeccionamentoNome,
               PE.Codigo AS EmpresaCodigo,
               CASE WHEN P.NomeUsual <> P.Nome AND TRIM(IFNULL(P.NomeUsual, '')) <> ''
                         THEN IF(TRIM(P.Nome) = '', P.NomeUsual, CONCAT(P.NomeUsual, ' - ', P.Nome))
                    WHEN TRIM(IFNULL(P.Nome, '')) = '' THEN P.NomeUsual
                    ELSE P.Nome END AS EmpresaNome,
               I.DataFechamento,
               I.ValorEmDinheiro - IFNULL(I.ValorOcorrencia, 0) + ABS(IFNULL(I.ValorSaldoAnterior, 0))
                   AS VendaDinheiro,
               IFNULL(I.ValorSaldoAnterior, 0) AS ValorSaldoAnterior, IFNULL(I.ValorOcorrencia, 0) AS ValorOcorrencia,
               I.ValorEmDinheiro, I.ValorEmComissao, I.ValorSaldo
          FROM FechamentoParceiroItem I
          JOIN FechamentoParceiro F ON F.Id = I.FechamentoParceiro_Id
          JOIN Seccionamento S ON S.Id = F.Seccionamento_Id
          LEFT JOIN PessoaEmpresa PE ON PE.Pessoa_Id = F.Empresa_Id
          LEFT JOIN Pessoa P ON P.Id = F.Empresa_Id
         WHERE I.FechamentoParceiro_Id = :Id
         ORDER BY I.DataFechamento, I.Id)"),
                         {{"Id", FechamentoParceiro_Id}});
    configurar(*q, ColunasDetalhe);
    return q;
}

QString TituloDetalheFechamento(TDateTime DataInicial, TDateTime DataFinal)
{
    return QStringLiteral("    Detalhe do fechamento de ") + FormatDateTime(QStringLiteral("dd/mm/yyyy"), DataInicial)
           + QStringLiteral(" à ") + FormatDateTime(QStringLiteral("dd/mm/yyyy"), DataFinal);
}
