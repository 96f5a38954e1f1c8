/*
 * Turns the choices of an automatic shipment into one SQL statement and folds its ordered rows
 * into ranges of consecutive numbers. Both public selections go through faixas, which resolves the
 * origin's code to an id, binds the values that the text from Sql names and reads the rows once.
 * The ORDER BY in Sql and the folding loop belong together: a range grows from one row to the
 * next, so an order that mixed products or holders would break ranges apart.
 */
#include "SelecaoRemessaAuto.h"

#include "ChavePassagem.h"
#include "KyQuery.h"

namespace {

// Passo runs at rows 1000, 2000 and so on; a result of 999 rows never reaches it.
constexpr int LinhasPorPasso = 1000;

} // namespace

TSelecaoRemessaAuto::TSelecaoRemessaAuto(SqlConnection& Conexao) : FConexao(Conexao) {}

// Held is true here, so P.Agente_Id has no effect and numbers in transit are included.
TFaixasRemessaAuto TSelecaoRemessaAuto::EmPoderDeFuncionarios(const TParametrosRemessaAuto& P,
                                                              const std::function<void()>& Passo)
{
    return faixas(P, true, Passo);
}

TFaixasRemessaAuto TSelecaoRemessaAuto::Selecionar(const TParametrosRemessaAuto& P, const std::function<void()>& Passo)
{
    return faixas(P, false, Passo);
}

// Joins three pieces: a fixed SELECT, the option's filter and a tail with the holder condition and
// the order. The placeholders vary with the arguments: the two dates appear in the by-date option
// alone, and :Agente needs PorAgente without Held. faixas must bind exactly the same set.
QString TSelecaoRemessaAuto::Sql(TOpcaoImpressos Opcao, bool Held, bool PorAgente)
{
    QString opcao;
    switch (Opcao) {
    case TOpcaoImpressos::UtilizadosCanceladosPorData:
        // Utilizado takes precedence over Cancelado: a number with both marks is judged by its
        // sale date alone, so one sold in March and written off in April is found for March, not
        // for April. Write-off items store intervals, so an item from 100 to 199 covers number
        // 150. The four arguments are SQL expressions over the joined columns, not values.
        opcao = QStringLiteral(R"(
           AND (ProdutoIndividual.Utilizado <> 0 OR ProdutoIndividual.Cancelado <> 0)
           AND ((ProdutoIndividual.Utilizado <> 0
                 AND EXISTS(SELECT 1
                              FROM RoDaz.MVDQA50
                             WHERE MVDQA50.Codigo = %1 AND MVDQA50.Modelo = %2 AND MVDQA50.Serie = %3
                               AND MVDQA50.Bilhete = %4
                               AND MVDQA50.Venda BETWEEN :DataInicial AND :DataFinal))
             OR (ProdutoIndividual.Utilizado = 0 AND ProdutoIndividual.Cancelado <> 0
                 AND EXISTS(SELECT 1
                              FROM BaixaEstoque
                              JOIN BaixaEstoqueItem ON BaixaEstoqueItem.BaixaEstoque_Id = BaixaEstoque.Id
                             WHERE BaixaEstoque.Confirmada <> 0 AND BaixaEstoque.Motivo = 'Cancelamento'
                               AND BaixaEstoque.DataBaixa BETWEEN :DataInicial AND :DataFinal
                               AND BaixaEstoqueItem.Produto_Id = ProdutoIndividual.Produto_Id
                               AND ProdutoIndividual.Numero BETWEEN BaixaEstoqueItem.NumeroInicial
                                                                AND BaixaEstoqueItem.NumeroFinal
                               AND NOT EXISTS(SELECT 1 FROM EstornoBaixaEstoque
                                               WHERE EstornoBaixaEstoque.BaixaEstoque_Id = BaixaEstoque.Id)))))")
                    .arg(SqlChavePassagemEmpresa(QStringLiteral("PessoaEmpresa.Codigo")),
                         SqlChavePassagemModelo(QStringLiteral("ModeloImpresso.Codigo")),
                         SqlChavePassagemSerie(QStringLiteral("SerieImpresso.Codigo")),
                         SqlChavePassagemBilhete(QStringLiteral("ProdutoIndividual.Numero")));
        break;
    case TOpcaoImpressos::TodosUtilizadosCancelados:
        opcao = QStringLiteral(" AND (ProdutoIndividual.Utilizado <> 0 OR ProdutoIndividual.Cancelado <> 0)");
        break;
    // No extra condition, so opcao stays empty.
    case TOpcaoImpressos::TodosDoSeccionamento: break;
    case TOpcaoImpressos::Livres:
        opcao = QStringLiteral(" AND ProdutoIndividual.Utilizado = 0 AND ProdutoIndividual.Cancelado = 0");
        break;
    }

    // The LEFT JOINs keep products without a printed form, whose model and series come back null.
    // A null :Empresa or :Produto switches its own filter off. In the held order the person's id
    // follows the name, so two people of the same name don't interleave and split each other's
    // ranges.
    return QStringLiteral(R"(
        SELECT ProdutoIndividual.Produto_Id, Produto.Codigo, Produto.Descricao, PessoaEmpresa.Codigo AS Empresa,
               TRIM(ModeloImpresso.Codigo) AS Modelo, TRIM(SerieImpresso.Codigo) AS Serie,
               ProdutoIndividual.Numero, ProdutoIndividual.Pessoa_Id_Funcionario, Pessoa.NomeUsual AS Funcionario_Nome
          FROM ProdutoIndividual FORCE INDEX (IX_ProdutoIndividual_Seccionamento)
          JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
          LEFT JOIN Pessoa ON Pessoa.Id = ProdutoIndividual.Pessoa_Id_Funcionario
         WHERE ProdutoIndividual.Seccionamento_Id = :Origem
           AND (:Empresa IS NULL OR PessoaEmpresa.Codigo = :Empresa)
           AND (:Produto IS NULL OR Produto.Codigo = :Produto))")
           + opcao
           + (Held ? QStringLiteral(R"(
           AND ProdutoIndividual.Pessoa_Id_Funcionario IS NOT NULL
         ORDER BY Pessoa.NomeUsual, ProdutoIndividual.Pessoa_Id_Funcionario, %1, ProdutoIndividual.Numero)")
                         .arg(Opcao == TOpcaoImpressos::UtilizadosCanceladosPorData
                                  ? QStringLiteral("Produto.Codigo")
                                  : QStringLiteral("ProdutoIndividual.Produto_Id"))
                   : QStringLiteral(R"(
           AND ProdutoIndividual.Pessoa_Id_Funcionario %1 AND ProdutoIndividual.EmTransito = 0
         ORDER BY Produto.Codigo, ProdutoIndividual.Numero)")
                         .arg(PorAgente ? QStringLiteral("= :Agente") : QStringLiteral("IS NULL")));
}

TFaixasRemessaAuto TSelecaoRemessaAuto::faixas(const TParametrosRemessaAuto& P, bool Held,
                                               const std::function<void()>& Passo)
{
    const Variant origem = KyScalar(FConexao, QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = :Codigo"),
                                    {{"Codigo", P.Origem_Codigo}});
    // An unknown origin code gives an empty result, not an error.
    if (origem.isNull())
        return {};

    // Sql ignores PorAgente when Held is set, so the agent must not be bound then either.
    const bool porAgente = P.Agente_Id != 0 && !Held;
    const QString sql = Sql(P.Opcao, Held, porAgente);
    // Blank text becomes a null value, which is what the IS NULL tests in the statement look for.
    const auto texto = [](const QString& s) { return s.trimmed().isEmpty() ? Variant() : Variant(s.trimmed()); };
    SqlBinds binds = {
        {"Origem", origem.toInt()}, {"Empresa", texto(P.Empresa_Codigo)}, {"Produto", texto(P.Produto_Codigo)}};
    if (porAgente)
        binds.push_back({"Agente", P.Agente_Id});
    if (P.Opcao == TOpcaoImpressos::UtilizadosCanceladosPorData) {
        binds.push_back({"DataInicial", Variant(TDateTime::fromQDate(P.DataInicial)), ftDate});
        binds.push_back({"DataFinal", Variant(TDateTime::fromQDate(P.DataFinal)), ftDate});
    }
    const auto q = KyOpenQuery(FConexao, sql, binds);

    // One pass: a range goes on while the next row is the next number of the same product (and
    // the same holder).
    TFaixasRemessaAuto r;
    // The holder of the last range in r, kept here because TFaixaRemessaAuto has no field for the
    // holder's id.
    int pessoa = 0;
    int linhas = 0;
    const Field& fProduto = q->FieldByName("Produto_Id");
    const Field& fNumero = q->FieldByName("Numero");
    const Field& fPessoa = q->FieldByName("Pessoa_Id_Funcionario");
    for (q->First(); !q->Eof(); q->Next()) {
        // Rows are counted only when there is a Passo. If it raises, the ranges built so far are
        // dropped.
        if (Passo && ++linhas % LinhasPorPasso == 0)
            Passo();
        const int produto = fProduto.AsInteger();
        const long long numero = fNumero.AsInt64();
        const int holder = fPessoa.IsNull() ? 0 : fPessoa.AsInteger();
        // Rows 10, 11, 12 and 14 of one product and holder give the ranges 10 to 12 and 14 to 14.
        // The empty test must come first, as back() needs an element.
        if (!r.empty() && r.back().Produto_Id == produto && r.back().NumeroFinal + 1 == numero && pessoa == holder) {
            r.back().NumeroFinal = numero;
            continue;
        }
        TFaixaRemessaAuto f;
        f.Produto_Id = produto;
        // The descriptive columns are read from the first row of a range only; the rows that
        // extend it share its product and holder.
        f.Codigo = q->FieldByName("Codigo").AsString();
        f.Descricao = q->FieldByName("Descricao").AsString();
        f.Empresa = q->FieldByName("Empresa").AsString();
        f.Modelo = q->FieldByName("Modelo").AsString();
        f.Serie = q->FieldByName("Serie").AsString();
        f.Funcionario_Nome = q->FieldByName("Funcionario_Nome").AsString();
        f.NumeroInicial = numero;
        f.NumeroFinal = numero;
        pessoa = holder;
        r.push_back(std::move(f));
    }
    return r;
}
