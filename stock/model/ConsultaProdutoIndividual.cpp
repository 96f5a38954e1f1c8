/*
 * Opens the queries behind a product's numbers and copies the number list into a client table
 * split into runs. AbrirNumeros adds a condition for each filter given and returns the rows in
 * number order; CarregarResultado depends on that order to count the runs, and on CriarResultado
 * having laid out the table first. AbrirBaixa and AbrirRemessasPendentes stand apart from that
 * path: each takes a product code and one number and looks for documents whose item range covers
 * it. Each opened query belongs to the caller.
 */
#include "ConsultaProdutoIndividual.h"

#include "EstoqueComum.h"
#include "KyDBClient.h"
#include "KyQuery.h"

namespace produtoIndividual {
namespace {

// Column names shared by the ProdutoIndividual table, the query's select list and the result.
// AbrirNumeros pairs them by position with its own array of filters, so a name moved here without
// the same move there would filter the wrong column.
const char* const kMarcas[] = {"Utilizado", "Cancelado", "Destruido", "EmTransito", "Extraviado"};

// Gives an opened query its titles and widths. Each name must be a column alias of the statement,
// so renaming an alias means renaming it in the list passed here too.
void rotular(DataSet& q, std::initializer_list<std::pair<const char*, std::pair<const char*, int>>> rotulos)
{
    for (const auto& [campo, r] : rotulos) {
        Field& f = q.FieldByName(QLatin1String(campo));
        f.setDisplayLabel(QString::fromUtf8(r.first));
        f.setDisplayWidth(r.second);
    }
}

} // namespace

// Starts from the product's code alone and lets the filters narrow it; a filter left out adds
// neither text nor bind. The inner joins drop a number whose product or stock point row is absent,
// while the left joins keep one without a holder.
std::unique_ptr<TKyZReadOnlyQuery> AbrirNumeros(SqlConnection& Conexao, const TParametros& P)
{
    // CONCAT gives NULL as soon as one argument is NULL, so the holder's code and usual name each
    // fall back to an empty text: with no code and the usual name Ana the column reads " - Ana".
    // The IF leaves it NULL, rather than a bare dash, when nobody holds the number.
    QString sql = QStringLiteral(R"(
        SELECT CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento,
               IF(ProdutoIndividual.Pessoa_Id_Funcionario IS NULL, NULL,
                  CONCAT(IFNULL(PessoaFuncionario.Codigo, ''), ' - ', IFNULL(Funcionario.NomeUsual, '')))
                 AS Funcionario,
               ProdutoIndividual.Numero,
               ProdutoIndividual.Utilizado, ProdutoIndividual.Cancelado, ProdutoIndividual.Destruido,
               ProdutoIndividual.EmTransito, ProdutoIndividual.Extraviado
          FROM ProdutoIndividual
          JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id
          JOIN Seccionamento ON Seccionamento.Id = ProdutoIndividual.Seccionamento_Id
          LEFT JOIN Pessoa AS Funcionario ON Funcionario.Id = ProdutoIndividual.Pessoa_Id_Funcionario
          LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = ProdutoIndividual.Pessoa_Id_Funcionario
         WHERE Produto.Codigo = :Produto)");
    SqlBinds binds = {{"Produto", P.Produto_Codigo}};
    // Tests for presence, not for a nonzero value, so a first number of 0 still adds its
    // condition. Both ends are inclusive.
    if (P.NumeroInicial) {
        sql += QStringLiteral(" AND ProdutoIndividual.Numero >= :NumeroInicial");
        binds.push_back({"NumeroInicial", Variant(*P.NumeroInicial)});
    }
    if (P.NumeroFinal) {
        sql += QStringLiteral(" AND ProdutoIndividual.Numero <= :NumeroFinal");
        binds.push_back({"NumeroFinal", Variant(*P.NumeroFinal)});
    }
    if (!P.Seccionamento_Codigo.isEmpty()) {
        sql += QStringLiteral(" AND Seccionamento.Codigo = :Seccionamento");
        binds.push_back({"Seccionamento", P.Seccionamento_Codigo});
    }
    // This condition undoes the left join of the holder: the code is NULL for a number nobody
    // holds, and NULL equals no code.
    if (!P.Funcionario_Codigo.isEmpty()) {
        sql += QStringLiteral(" AND PessoaFuncionario.Codigo = :Funcionario");
        binds.push_back({"Funcionario", P.Funcionario_Codigo});
    }
    // Same order as kMarcas, which is not the order of the fields in TParametros. A new flag needs
    // its place in both arrays and in the loop's count of 5.
    const std::optional<bool> marcas[] = {P.Utilizado, P.Cancelado, P.Destruido, P.EmTransito, P.Extraviado};
    // marcas[i] asks whether the flag is filtered at all, *marcas[i] which value is wanted:
    // Cancelado set to false adds "Cancelado = 0", left empty it adds nothing.
    for (int i = 0; i < 5; ++i)
        if (marcas[i]) {
            sql += QStringLiteral(" AND ProdutoIndividual.%1 = %2")
                       .arg(QLatin1String(kMarcas[i]), *marcas[i] ? QStringLiteral("1") : QStringLiteral("0"));
        }
    // CarregarResultado finds the runs by comparing neighbours, so it relies on this order. With
    // more matches than kLimite, the lowest numbers are the ones returned.
    sql += QStringLiteral(" ORDER BY ProdutoIndividual.Numero LIMIT ") + QString::number(kLimite);
    return KyOpenQuery(Conexao, sql, binds);
}

void CriarResultado(TKyClientDataSet& Resultado)
{
    // The names must be those of the query's aliases and of kMarcas, since the copy looks up both
    // sides by name. Intervalo has no counterpart in the query: it is worked out during the copy.
    Resultado.Criar({{"Seccionamento", ftString, 40, "Seccionamento", 25},
                     {"Funcionario", ftString, 65, "Funcionário", 33},
                     {"Numero", ftInteger, 0, "Número", 7},
                     {"Utilizado", ftInteger, 0, "Utilizado", 3},
                     {"Cancelado", ftInteger, 0, "Cancelado", 3},
                     {"Destruido", ftInteger, 0, "Destruído", 3},
                     {"EmTransito", ftInteger, 0, "Trânsito", 3},
                     {"Extraviado", ftInteger, 0, "Extraviado", 3},
                     {"Intervalo", ftInteger, 0, nullptr, 0, coOculto}});
    Resultado.setIndexFieldNames(QStringLiteral("Intervalo;Numero"));
}

// Replaces whatever the table held. Numbers 5, 6, 7, 10, 11 get the runs 0, 0, 0, 1, 1. A number
// left out by a filter ends a run just as one that does not exist, and a repeated number starts a
// new run too.
void CarregarResultado(TKyClientDataSet& Resultado, DataSet& Numeros, const std::function<bool()>& Continuar)
{
    Resultado.EmptyDataSet();
    // -1 marks that no row has been read yet. Without that test a list starting at 1 would look
    // like the successor of the initial anterior, 0, and its first run would keep the index -1.
    int intervalo = -1;
    long long anterior = 0;
    for (Numeros.First(); !Numeros.Eof(); Numeros.Next()) {
        const long long numero = Numeros.FieldByName("Numero").AsInt64();
        if (intervalo < 0 || numero != anterior + 1)
            ++intervalo;
        anterior = numero;
        Resultado.Append();
        Resultado.FieldByName("Seccionamento").setValue(Numeros.FieldByName("Seccionamento").Value());
        Resultado.FieldByName("Funcionario").setValue(Numeros.FieldByName("Funcionario").Value());
        Resultado.FieldByName("Numero").setAsInt64(numero);
        // Any nonzero flag is stored as 1.
        for (const char* m : kMarcas)
            Resultado.FieldByName(QLatin1String(m))
                .setAsInteger(Numeros.FieldByName(QLatin1String(m)).AsInteger() ? 1 : 0);
        Resultado.FieldByName("Intervalo").setAsInteger(intervalo);
        Resultado.Post();
        // Asked after Post, so a stop leaves no half-filled row. The first test is needed because
        // calling an empty std::function throws, and Continuar is empty by default.
        if (Continuar && !Continuar())
            break;
    }
    Resultado.First();
}

// Returns at most one row. If several write-offs qualify, date and time in descending order pick
// the latest, and the higher id decides between equal ones. BETWEEN includes both ends, so an item
// from 100 to 199 covers 100 and 199.
std::unique_ptr<TKyZReadOnlyQuery> AbrirBaixa(SqlConnection& Conexao, const QString& Produto_Codigo, long long Numero,
                                              const QString& Motivo)
{
    // SqlUsuarioConfirmacao supplies the text that stands as the Usuario column, so it has to
    // yield a single SQL expression. The left join keeps a write-off without a section, with
    // Seccionamento then NULL.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT BaixaEstoque.Id, BaixaEstoque.DataBaixa, BaixaEstoque.HoraBaixa,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento,
               )") + estoque::SqlUsuarioConfirmacao("BaixaEstoque", QStringLiteral("BaixaEstoque.Id"))
                             + QStringLiteral(R"( AS Usuario,
               BaixaEstoque.Obs, BaixaEstoqueItem.NumeroInicial, BaixaEstoqueItem.NumeroFinal
          FROM BaixaEstoque
          JOIN BaixaEstoqueItem ON BaixaEstoqueItem.BaixaEstoque_Id = BaixaEstoque.Id
          JOIN Produto ON Produto.Id = BaixaEstoqueItem.Produto_Id
          LEFT JOIN Seccionamento ON Seccionamento.Id = BaixaEstoque.Seccionamento_Id
         WHERE Produto.Codigo = :Produto
           AND :Numero BETWEEN BaixaEstoqueItem.NumeroInicial AND BaixaEstoqueItem.NumeroFinal
           AND BaixaEstoque.Motivo = :Motivo
           AND BaixaEstoque.Confirmada = 1
           AND NOT EXISTS(SELECT 1 FROM EstornoBaixaEstoque WHERE EstornoBaixaEstoque.BaixaEstoque_Id = BaixaEstoque.Id)
         ORDER BY BaixaEstoque.DataBaixa DESC, BaixaEstoque.HoraBaixa DESC, BaixaEstoque.Id DESC
         LIMIT 1)"),
                         {{"Produto", Produto_Codigo}, {"Numero", Variant(Numero)}, {"Motivo", Motivo}});
    rotular(*q, {{"Id", {"Id", 8}},
                 {"DataBaixa", {"Data da baixa", 10}},
                 {"HoraBaixa", {"Hora da baixa", 8}},
                 {"Seccionamento", {"Seccionamento", 40}},
                 {"Usuario", {"Usuário", 40}},
                 {"Obs", {"Observação", 60}},
                 {"NumeroInicial", {"Nº inicial", 8}},
                 {"NumeroFinal", {"Nº final", 8}}});
    return q;
}

// Joins three selects, one per kind of shipment. A union matches columns by position and takes the
// names from the first select, so all three must list the same ten columns in the same order, and
// the final ORDER BY sorts the whole by those names. Ids come from three tables and may coincide,
// so Id identifies a shipment only together with TipoRemessa. An agent shipment shows its one
// agency as both origin and destination, and a Tipo the CASE does not know appears as stored.
std::unique_ptr<TKyZReadOnlyQuery> AbrirRemessasPendentes(SqlConnection& Conexao, const QString& Produto_Codigo,
                                                          long long Numero)
{
    // Each kind: confirmed, not received, not reversed, with an item of the product covering the
    // number; the holders are employees by code and usual name.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT RemessaEstoque.Id, RemessaEstoque.DataRemessa, RemessaEstoque.HoraRemessa,
               'Entre seccionamentos' AS TipoRemessa,
               CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS SeccOrigem,
               CONCAT(Destino.Codigo, ' - ', Destino.Nome) AS SeccDestino,
               NULL AS FuncionarioOrigem, NULL AS FuncionarioDestino,
               RemessaEstoqueItem.NumeroInicial, RemessaEstoqueItem.NumeroFinal
          FROM RemessaEstoque
          JOIN RemessaEstoqueItem ON RemessaEstoqueItem.RemessaEstoque_Id = RemessaEstoque.Id
          JOIN Produto ON Produto.Id = RemessaEstoqueItem.Produto_Id
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoque.Seccionamento_Id_Origem
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoque.Seccionamento_Id_Destino
         WHERE Produto.Codigo = :Produto
           AND :Numero BETWEEN RemessaEstoqueItem.NumeroInicial AND RemessaEstoqueItem.NumeroFinal
           AND RemessaEstoque.Confirmada = 1 AND RemessaEstoque.DataRecebimento IS NULL
           AND NOT EXISTS(SELECT 1 FROM EstornoRemessaEstoque WHERE EstornoRemessaEstoque.RemessaEstoque_Id = RemessaEstoque.Id)
        UNION ALL
        SELECT RemessaEstoqueCob.Id, RemessaEstoqueCob.DataRemessa, RemessaEstoqueCob.HoraRemessa,
               'Cobrador',
               CONCAT(Origem.Codigo, ' - ', Origem.Nome), CONCAT(Destino.Codigo, ' - ', Destino.Nome),
               NULL, CONCAT(IFNULL(CobradorFuncionario.Codigo, ''), ' - ', IFNULL(Cobrador.NomeUsual, '')),
               RemessaEstoqueCobItem.NumeroInicial, RemessaEstoqueCobItem.NumeroFinal
          FROM RemessaEstoqueCob
          JOIN RemessaEstoqueCobItem ON RemessaEstoqueCobItem.RemessaEstoqueCob_Id = RemessaEstoqueCob.Id
          JOIN Produto ON Produto.Id = RemessaEstoqueCobItem.Produto_Id
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = RemessaEstoqueCob.Seccionamento_Id_Origem
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = RemessaEstoqueCob.Seccionamento_Id_Destino
          LEFT JOIN Pessoa AS Cobrador ON Cobrador.Id = RemessaEstoqueCob.Pessoa_Id_Cobrador
          LEFT JOIN PessoaFuncionario AS CobradorFuncionario ON CobradorFuncionario.Pessoa_Id = Cobrador.Id
         WHERE Produto.Codigo = :Produto
           AND :Numero BETWEEN RemessaEstoqueCobItem.NumeroInicial AND RemessaEstoqueCobItem.NumeroFinal
           AND RemessaEstoqueCob.Confirmada = 1 AND RemessaEstoqueCob.DataRecebimento IS NULL
           AND NOT EXISTS(SELECT 1 FROM EstornoRemessaEstoqueCob
                           WHERE EstornoRemessaEstoqueCob.RemessaEstoqueCob_Id = RemessaEstoqueCob.Id)
        UNION ALL
        SELECT RemessaEstoqueAgente.Id, RemessaEstoqueAgente.DataRemessa, RemessaEstoqueAgente.HoraRemessa,
               CASE RemessaEstoqueAgente.Tipo
                    WHEN 'Remessa' THEN 'Agência para agente'
                    WHEN 'Transferência' THEN 'Agente para agente'
                    WHEN 'Devolução' THEN 'Agente para agência'
                    ELSE RemessaEstoqueAgente.Tipo END,
               CONCAT(Agencia.Codigo, ' - ', Agencia.Nome), CONCAT(Agencia.Codigo, ' - ', Agencia.Nome),
               IF(AgenteOrigem.Id IS NULL, NULL,
                  CONCAT(IFNULL(OrigemFuncionario.Codigo, ''), ' - ', IFNULL(AgenteOrigem.NomeUsual, ''))),
               IF(AgenteDestino.Id IS NULL, NULL,
                  CONCAT(IFNULL(DestinoFuncionario.Codigo, ''), ' - ', IFNULL(AgenteDestino.NomeUsual, ''))),
               RemessaEstoqueAgenteItem.NumeroInicial, RemessaEstoqueAgenteItem.NumeroFinal
          FROM RemessaEstoqueAgente
          JOIN RemessaEstoqueAgenteItem ON RemessaEstoqueAgenteItem.RemessaEstoqueAgente_Id = RemessaEstoqueAgente.Id
          JOIN Produto ON Produto.Id = RemessaEstoqueAgenteItem.Produto_Id
          LEFT JOIN Seccionamento AS Agencia ON Agencia.Id = RemessaEstoqueAgente.Seccionamento_Id
          LEFT JOIN Pessoa AS AgenteOrigem ON AgenteOrigem.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteOrigem
          LEFT JOIN PessoaFuncionario AS OrigemFuncionario ON OrigemFuncionario.Pessoa_Id = AgenteOrigem.Id
          LEFT JOIN Pessoa AS AgenteDestino ON AgenteDestino.Id = RemessaEstoqueAgente.Pessoa_Id_AgenteDestino
          LEFT JOIN PessoaFuncionario AS DestinoFuncionario ON DestinoFuncionario.Pessoa_Id = AgenteDestino.Id
         WHERE Produto.Codigo = :Produto
           AND :Numero BETWEEN RemessaEstoqueAgenteItem.NumeroInicial AND RemessaEstoqueAgenteItem.NumeroFinal
           AND RemessaEstoqueAgente.Confirmada = 1 AND RemessaEstoqueAgente.DataRecebimento IS NULL
           AND NOT EXISTS(SELECT 1 FROM EstornoRemessaEstoqueAgente
                           WHERE EstornoRemessaEstoqueAgente.RemessaEstoqueAgente_Id = RemessaEstoqueAgente.Id)
         ORDER BY DataRemessa, HoraRemessa, Id)"),
                         {{"Produto", Produto_Codigo}, {"Numero", Variant(Numero)}});
    // These are the aliases of the first select, the ones the union keeps.
    rotular(*q, {{"Id", {"Id", 8}},
                 {"DataRemessa", {"Data remessa", 10}},
                 {"HoraRemessa", {"Hora remessa", 8}},
                 {"TipoRemessa", {"Tipo remessa", 20}},
                 {"SeccOrigem", {"Secc. origem", 25}},
                 {"SeccDestino", {"Secc. destino", 25}},
                 {"FuncionarioOrigem", {"Funcionário origem", 40}},
                 {"FuncionarioDestino", {"Funcionário destino", 40}},
                 {"NumeroInicial", {"Nº inicial", 8}},
                 {"NumeroFinal", {"Nº final", 8}}});
    return q;
}

} // namespace produtoIndividual
