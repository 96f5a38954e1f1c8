#pragma once

// An item's product typed in the stock screens' grids (a parameter's product and stock point are
// bound by LigarCodigo).

#include <QString>

class TKyZDataSet;

// An item's product typed by its code (trimmed): Produto_Id, Produto_Codigo, Produto_Descricao,
// Empresa_Codigo and the model's and series' code fields (Modelo_Codigo and Serie_Codigo unless
// named) filled, or cleared by an empty code; an unknown one, or one outside the program's own
// Condicao on the product's rows, is refused.
void ProdutoItemSetText(TKyZDataSet& Item, const QString& Texto,
                        const QString& Modelo = QStringLiteral("Modelo_Codigo"),
                        const QString& Serie = QStringLiteral("Serie_Codigo"), const char* Condicao = nullptr);
