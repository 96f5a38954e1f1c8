#pragma once

// The stock screens' codes looked up once: a parameter's product by its code (its description)
// and a stock point by its code (its name), each called on the two controls the page built; and
// an item's product typed in its grid.

#include <QString>

class TKyComboEdit;
class TKyEdit;
class TKyZDataSet;

// Leaving the code fills the product's description (empty for an unknown code, which Recusar
// refuses with "Produto não cadastrado ou indisponível: %s"); the search picks any product.
void LigarProduto(TKyComboEdit* Codigo, TKyEdit* Descricao, bool Recusar = false);
// Leaving the code fills the stock point's name among the user's sectors; the search picks among
// the user's sectors only with BuscaRestrita.
void LigarSecaoEstoque(TKyComboEdit* Codigo, TKyEdit* Nome, bool BuscaRestrita);
// An item's product typed by its code (trimmed): Produto_Id, Produto_Codigo, Produto_Descricao,
// Empresa_Codigo and the model's and series' code fields (Modelo_Codigo and Serie_Codigo unless
// named) filled, or cleared by an empty code; an unknown one, or one outside the program's own
// Condicao on the product's rows, is refused.
void ProdutoItemSetText(TKyZDataSet& Item, const QString& Texto,
                        const QString& Modelo = QStringLiteral("Modelo_Codigo"),
                        const QString& Serie = QStringLiteral("Serie_Codigo"), const char* Condicao = nullptr);
