#pragma once

// The stock screens' parameter codes with their search and their name beside them, wired once:
// a product by its code (its description), a stock point by its code (its name). Each is called
// on the two controls the page built.

class TKyComboEdit;
class TKyEdit;

// Leaving the code fills the product's description (empty for an unknown code, which Recusar
// refuses with "Produto não cadastrado ou indisponível: %s"); the search picks any product.
void LigarProduto(TKyComboEdit* Codigo, TKyEdit* Descricao, bool Recusar = false);
// Leaving the code fills the stock point's name among the user's sectors; the search picks among
// the user's sectors only with BuscaRestrita.
void LigarSecaoEstoque(TKyComboEdit* Codigo, TKyEdit* Nome, bool BuscaRestrita);
