/*
 * Builds the listing of stock shipments in two steps: the parameters are checked, then turned into
 * one SQL text whose filters are switched on or off by the values bound to it. The statement
 * builder does not repeat the checks, so a caller has to run VerificarConsRemessa first and stop
 * when it returns a failure. Nothing here opens a query: the text and the bind list go back to the
 * caller, who also supplies :Id for the items of a chosen shipment.
 */
#include "ConsultaRemessaEstoque.h"

#include "DateTime.h"

namespace {

// Case is ignored but blanks are not trimmed, so an empty or padded text is neither yes nor no and
// leaves its filter off.
bool sim(const QString& s)
{
    return s.compare(QStringLiteral("Sim"), Qt::CaseInsensitive) == 0;
}
bool nao(const QString& s)
{
    return s.compare(QStringLiteral("Não"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<TFalhaConsRemessa> VerificarConsRemessa(const TParametrosConsRemessa& P)
{
    const QString periodo = QStringLiteral("Período inválido.");
    // Both ends must be filled for the comparison, and equal dates pass, so a period of a single
    // day is valid.
    if (P.DataRemessaInicial.isValid() && P.DataRemessaFinal.isValid() && P.DataRemessaFinal < P.DataRemessaInicial)
        return TFalhaConsRemessa{TFalhaConsRemessa::DataRemessaInicial, periodo};
    const bool recebida = sim(P.Recebida);
    if (recebida && P.DataRecInicial.isValid() && P.DataRecFinal.isValid() && P.DataRecFinal < P.DataRecInicial)
        return TFalhaConsRemessa{TFalhaConsRemessa::DataRecInicial, periodo};
    const bool semEmissao = !P.DataRemessaInicial.isValid() && !P.DataRemessaFinal.isValid();
    const bool semRecebimento = !recebida || (!P.DataRecInicial.isValid() && !P.DataRecFinal.isValid());
    // One end of one period is enough: Recebida "Sim" with just DataRecInicial filled makes
    // semRecebimento false and the query is accepted. Receipt dates filled while Recebida is not
    // "Sim" do not count, as SqlConsRemessa binds them as null.
    if (!nao(P.Confirmada) && semEmissao && !nao(P.Recebida) && semRecebimento)
        return TFalhaConsRemessa{TFalhaConsRemessa::DataRemessaInicial,
                                 QStringLiteral("Parâmetros insuficientes para esta operação.")};
    return std::nullopt;
}

// Each name is bound even when its filter is blank, because the text always holds all the
// placeholders. A null makes its "IS NULL OR" test true and lifts the filter, while "Não" binds 0,
// which still filters.
QString SqlConsRemessa(const TParametrosConsRemessa& P, SqlBinds& Binds)
{
    const auto texto = [](const QString& s) { return s.trimmed().isEmpty() ? Variant() : Variant(s.trimmed()); };
    const auto escolha = [](const QString& s) { return sim(s) ? Variant(1) : nao(s) ? Variant(0) : Variant(); };
    const auto data = [](const QDate& d) { return d.isValid() ? Variant(TDateTime::fromQDate(d)) : Variant(); };
    const bool recebida = sim(P.Recebida);
    Binds.push_back({"Origem_Codigo", texto(P.Origem_Codigo)});
    Binds.push_back({"Destino_Codigo", texto(P.Destino_Codigo)});
    Binds.push_back({"Confirmada", escolha(P.Confirmada)});
    Binds.push_back({"Estornada", escolha(P.Estornada)});
    Binds.push_back({"Recebida", escolha(P.Recebida)});
    Binds.push_back({"DataRemessaInicial", data(P.DataRemessaInicial), ftDate});
    Binds.push_back({"DataRemessaFinal", data(P.DataRemessaFinal), ftDate});
    // The receipt dates count only for the received shipments asked for.
    Binds.push_back({"DataRecInicial", recebida ? data(P.DataRecInicial) : Variant(), ftDate});
    Binds.push_back({"DataRecFinal", recebida ? data(P.DataRecFinal) : Variant(), ftDate});
    Binds.push_back({"Produto_Codigo", texto(P.Produto_Codigo)});

    QString setor;
    // The sector conditions enter the text as they stand, not as binds, so they must come from the
    // program and not from typed input. The outer brackets hold the OR together against the ANDs
    // before it.
    if (!P.FiltroSetorOrigem.isEmpty() || !P.FiltroSetorDestino.isEmpty()) {
        QStringList c;
        if (!P.FiltroSetorOrigem.isEmpty())
            c << QLatin1Char('(') + P.FiltroSetorOrigem + QLatin1Char(')');
        if (!P.FiltroSetorDestino.isEmpty())
            c << QLatin1Char('(') + P.FiltroSetorDestino + QLatin1Char(')');
        setor = QStringLiteral("\n           AND (") + c.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // FiltroPorProduto is null without a product code and otherwise 1 or 0, so the outer WHERE
    // keeps all shipments in the first case and those holding the product in the second. The
    // sector text must stay inside the inner SELECT, where Origem and Destino still name tables;
    // outside they are text columns.
    return QStringLiteral(R"(
        SELECT *
          FROM (SELECT RemessaEstoque.Id,
                       CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS Origem,
                       CONCAT(Destino.Codigo, ' - ', Destino.Nome) AS Destino,
                       RemessaEstoque.DataRemessa, RemessaEstoque.HoraRemessa,
                       RemessaEstoque.DataRecebimento, RemessaEstoque.HoraRecebimento,
                       UsuarioRec.Login AS UsuarioRecebimento,
                       Estorno.DataEstorno, Estorno.HoraEstorno, UsuarioEstorno.Login AS UsuarioEstorno,
                       IF(:Produto_Codigo IS NULL, NULL,
                          EXISTS(SELECT 1
                                   FROM RemessaEstoqueItem
                                   JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id
                                  WHERE RemessaEstoqueItem.RemessaEstoque_Id = RemessaEstoque.Id
                                    AND Produto.Codigo = :Produto_Codigo)) AS FiltroPorProduto
                  FROM RemessaEstoque
                  JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoque.Seccionamento_Id_Origem
                  JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoque.Seccionamento_Id_Destino
                  LEFT JOIN Usuarios AS UsuarioRec ON UsuarioRec.IdUser = RemessaEstoque.Usuario_Id_Recebimento
                  LEFT JOIN EstornoRemessaEstoque AS Estorno ON Estorno.RemessaEstoque_Id = RemessaEstoque.Id
                  LEFT JOIN Usuarios AS UsuarioEstorno ON UsuarioEstorno.IdUser = Estorno.Usuario_Id
                 WHERE (:Origem_Codigo IS NULL OR Origem.Codigo = :Origem_Codigo)
                   AND (:Destino_Codigo IS NULL OR Destino.Codigo = :Destino_Codigo)
                   AND (:Confirmada IS NULL OR (RemessaEstoque.Confirmada <> 0) = :Confirmada)
                   AND (:Estornada IS NULL OR (Estorno.Id IS NOT NULL) = :Estornada)
                   AND (:DataRemessaInicial IS NULL OR RemessaEstoque.DataRemessa >= :DataRemessaInicial)
                   AND (:DataRemessaFinal IS NULL OR RemessaEstoque.DataRemessa <= :DataRemessaFinal)
                   AND (:Recebida IS NULL OR (RemessaEstoque.DataRecebimento IS NOT NULL) = :Recebida)
                   AND (:DataRecInicial IS NULL OR RemessaEstoque.DataRecebimento >= :DataRecInicial)
                   AND (:DataRecFinal IS NULL OR RemessaEstoque.DataRecebimento <= :DataRecFinal))")
           + setor + QStringLiteral(R"() AS Remessas
         WHERE Remessas.FiltroPorProduto IS NULL OR Remessas.FiltroPorProduto = 1
         ORDER BY Remessas.Id)");
}

QString SqlItensConsRemessa()
{
    // The LEFT JOINs keep an item whose product has no company, model or series on record; those
    // columns then come back null.
    return QStringLiteral(R"(
        SELECT Produto.Codigo, Produto.Descricao, PessoaEmpresa.Codigo AS Empresa, ModeloImpresso.Codigo AS Modelo,
               SerieImpresso.Codigo AS Serie, RemessaEstoqueItem.NumeroInicial, RemessaEstoqueItem.NumeroFinal
          FROM RemessaEstoqueItem
          JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE RemessaEstoqueItem.RemessaEstoque_Id = :Id
         ORDER BY RemessaEstoqueItem.Id)");
}
