#pragma once

// The one loader of a statement's result, which every statement of the reports stands on (a
// statement is then its parameters, its query and its columns):
//   - AguardarDemonstrativo: the statement's work under the wait window with Cancel, which stops
//     it also while the server runs one of its queries;
//   - CarregarDemonstrativo: the query, the wait window meanwhile, one call per row with the rows
//     counted in the window;
//   - AbrirDemonstrativo: the same load kept as a dataset (the details of a statement row);
//   - MostrarResultado: the grid shown again after a load, attached once, with its footer sums.

#include "Params.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DataSet;
class DataSource;
class SqlConnection;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyWaitDlg;
class TKyZReadOnlyQuery;

// How a result loads.
struct TCargaDemonstrativo {
    QString Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados...");
    bool Cancelar = true;
    // An empty result raises "Nenhum registro encontrado." (after the wait window closed), told as
    // information unless VazioComoErro.
    bool ExigirRegistros = false;
    bool VazioComoErro = false;
    // A server error raised again after this text ("Problemas ao listar passagens: ").
    QString PrefixoErro = {};
};

// Runs Passo while the wait window shows Carga's text (and Cancel); a confirmed cancel ends it
// with the silent abort, a running query killed on the server. The window closes however it ends.
void AguardarDemonstrativo(const TCargaDemonstrativo& Carga, const std::function<void(TKyWaitDlg&)>& Passo);

// Runs the query and hands each row to Linha, the wait window shown meanwhile; a confirmed cancel
// stops before the next row with the silent abort. Returns the number of rows read.
int CarregarDemonstrativo(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Binds,
                          const TCargaDemonstrativo& Carga, const std::function<void(const DataSet&)>& Linha);

// The same load kept as a dataset, for a dialog that shows it (the details of a statement row).
std::unique_ptr<TKyZReadOnlyQuery> AbrirDemonstrativo(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Binds,
                                                      const TCargaDemonstrativo& Carga);

// The grid shows Dados again after a load: detached while it was empty, then, in one update,
// attached with one column per visible field, a footer sum "#,##0.00" under each money column and
// the count "QTD #,##0" under Contado; the cursor on the first row. An empty result leaves the grid
// detached. Somados, when given, names the summed columns in place of every money column.
void MostrarResultado(TKyDBGrid& Grade, TKyDBGridFooter* Rodape, DataSource& Fonte, DataSet& Dados,
                      const QString& Contado, const QStringList& Somados = {});
