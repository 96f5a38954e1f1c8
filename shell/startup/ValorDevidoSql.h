#pragma once

// The amount due of a receivable title on a reference day, in SQL once: the receivables list of
// the finance hand-overs, the receivables query and the title hand-overs take it from here.
//
//   SELECT T.ContaReceber_Id, <ValorDevidoTotal("T")> AS TotalTitulo
//     FROM (SELECT ContaReceber.Id AS ContaReceber_Id, <ValorDevidoColunas(...)>
//             FROM ContaReceber
//             JOIN Pessoa AS Cliente ON Cliente.Id = ContaReceber.Pessoa_Id_Cliente
//             LEFT JOIN PessoaClassificacaoCliente ON PessoaClassificacaoCliente.Id =
//             Cliente.PessoaClassificacaoCliente_Id
//            WHERE ...) AS T
//
// Carência is the class's grace days (0 without a class); Atraso the days from the due date plus
// Carência to the receipt (the reference day while open), never below 0; Diferença the sum of the
// title's differences; TaxaJuro the class's monthly rate in percent. Over them, ValorTitulo is the
// face value plus Diferença, ValorJuro = ValorTitulo × TaxaJuro × Atraso / 30 / 100 rounded to 2
// decimals (decimal arithmetic, halves away from zero) and TotalTitulo = ValorTitulo + ValorJuro.

#include <QString>

// The inner table's columns Carencia, Atraso, Diferenca, ValorFace and TaxaJuro of the title row
// `Titulo` whose client's class is joined as `Classe`; Referencia is an SQL date (a column, a
// marker such as ":DataReferencia", or CURRENT_DATE).
QString ValorDevidoColunas(const QString& Titulo = QStringLiteral("ContaReceber"),
                           const QString& Classe = QStringLiteral("PessoaClassificacaoCliente"),
                           const QString& Referencia = QStringLiteral("CURRENT_DATE"));
// Over the inner table named Tabela, the expressions (without an alias) of ValorTitulo, ValorJuro
// and TotalTitulo.
QString ValorDevidoTitulo(const QString& Tabela);
QString ValorDevidoJuro(const QString& Tabela);
QString ValorDevidoTotal(const QString& Tabela);
