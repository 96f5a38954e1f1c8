/*
 * Fills the product fields of a stock item from a typed code with one query on the item's own
 * connection, or clears them when the code is empty.
 */
#include "uCodigosEstoque.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "uBusca.h"
#include "uLigarCodigo.h"

void ProdutoItemSetText(TKyZDataSet& Item, const QString& Texto, const QString& Modelo, const QString& Serie,
                        const char* Condicao)
{
    // Paired by position with colunas below, so a new field needs both lists and the loop's count
    // changed. With Modelo given as another name, position 4 still reads Modelo_Codigo from the
    // query but writes to that field.
    const QString campos[] = {QStringLiteral("Produto_Id"),
                              QStringLiteral("Produto_Codigo"),
                              QStringLiteral("Produto_Descricao"),
                              QStringLiteral("Empresa_Codigo"),
                              Modelo,
                              Serie};
    const QString codigo = Texto.trimmed();
    if (codigo.isEmpty()) {
        for (const QString& c : campos)
            Item.ForceValue(c, Variant::null());
        return;
    }
    // The left joins let a product without company, model or series through with nulls there,
    // while one without a packaging row is not found. The code is bound, but Condicao is pasted in
    // as SQL text and may name the joined tables.
    const auto q = KyOpenQuery(*Item.Connection(),
                               QStringLiteral(R"(
        SELECT Produto.Id AS Produto_Id, Produto.Codigo AS Produto_Codigo, Produto.Descricao AS Produto_Descricao,
               PessoaEmpresa.Codigo AS Empresa_Codigo, ModeloImpresso.Codigo AS Modelo_Codigo,
               SerieImpresso.Codigo AS Serie_Codigo
          FROM Produto
          JOIN Embalagem ON Embalagem.Id = Produto.Embalagem_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE Produto.Codigo = :Codigo%1
         ORDER BY Produto.Id
         LIMIT 1)")
                                   .arg(Condicao ? QStringLiteral(" AND ") + QLatin1String(Condicao) : QString()),
                               {{"Codigo", codigo}});
    // Raised before the first ForceValue, so a refused code leaves the item's fields as they were.
    if (q->IsEmpty())
        RaiseErrorFmt(estoque::SProdutoNaoCadastrado, {codigo});
    const char* const colunas[] = {"Produto_Id",     "Produto_Codigo", "Produto_Descricao",
                                   "Empresa_Codigo", "Modelo_Codigo",  "Serie_Codigo"};
    for (int i = 0; i < 6; ++i)
        Item.ForceValue(campos[i], q->FieldByName(colunas[i]).Value());
}
