#pragma once

// The statement kit's widget part, which every statement of the sales and ticket reports builds
// on (the conditions of its query are KitDemonstrativo.h):
//   - the page check of its parameter page, in the kit's order, on the edits it has:
//       VerificarPaginaParametros({.Empresa = {edtEmpresa_Codigo, edtEmpresa_Nome},
//                                  .Agencia = {edtAgencia_Codigo, edtAgencia_Nome},
//                                  .DataInicial = edtDataInicial, .DataFinal = edtDataFinal});
//   - the line edit that locks the company and granting-authority edits while it holds a code
//     (AcoplarLinha), the line page following it;
//   - the one loader of a result: the query on the read connection, the wait window with Cancel,
//     one call per row (CarregarDemonstrativo);
//   - the result grid shown again after a load, its money columns summed in its footer and one
//     column counted (MostrarResultado).
// The agency list is the agency page component (finance/agency/uPaginaAgencias.h) with the
// statement's variant; the line list the line page (reports/operations/common/uPaginaGrupoLinha.h).

#include "Params.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class DataSet;
class DataSource;
class SqlConnection;
class TKyComboEdit;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyEdit;
class TKyEventos;
class TKyZReadOnlyQuery;

// A code edit of the page and the description its validation fills.
struct TEditCodigo {
    TKyComboEdit* Codigo = nullptr;
    TKyEdit* Descricao = nullptr;
    // An empty code fails ("O campo '%s' não pode ficar em branco.").
    bool Exigido = false;
};
// The edits a page has (those left empty it has not).
struct TPaginaParametros {
    TEditCodigo Linha = {}, Empresa = {}, PoderConcedente = {}, Agencia = {}, UF = {};
    TKyEdit* DataInicial = nullptr;
    TKyEdit* DataFinal = nullptr;
};
// Validates each edit in order (line, company, granting authority, agency, state) and checks it
// before the next; then the period. The first failure focuses its control and raises its message.
// The agency may stay empty only for the user who holds actNaoRestringirSetor.
void VerificarPaginaParametros(const TPaginaParametros& Pagina);

// While the line edit holds a code, the coupled edits (company, granting authority) are read-only,
// out of the tab order and without their buttons; they come back when it is emptied. AoMudar runs
// after each change of any of them (the line page's availability).
void AcoplarLinha(TKyEventos& Eventos, TKyComboEdit* Linha, const std::vector<TKyComboEdit*>& Acoplados,
                  const std::function<void()>& AoMudar = {});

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
