#pragma once

// What the sale and the printed-form services of the data module read a printed form by: the
// joins from its product to the company, model and series, and the key of those three codes.

#include <QString>

inline const QString SProdutoImpressoJoins = QStringLiteral(R"(
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
  JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
  JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
  JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id)");

inline const QString SProdutoImpressoChave = QStringLiteral(R"(
 WHERE PessoaEmpresa.Codigo = :Empresa
   AND ModeloImpresso.Codigo = :Modelo
   AND SerieImpresso.Codigo = :Serie)");
