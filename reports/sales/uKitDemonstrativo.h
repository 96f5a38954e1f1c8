#pragma once

// The statement kit's widget part, which every statement of the sales and ticket reports builds
// on (the conditions of its query are KitDemonstrativo.h):
//   - the page check of its parameter page, in the kit's order, on the edits it has:
//       VerificarPaginaParametros({.Empresa = {edtEmpresa_Codigo, edtEmpresa_Nome},
//                                  .Agencia = {edtAgencia_Codigo, edtAgencia_Nome},
//                                  .DataInicial = edtDataInicial, .DataFinal = edtDataFinal});
//   - the line edit that locks the company and granting-authority edits while it holds a code
//     (AcoplarLinha), the line page following it;
//   - the one loader of a result and the grid shown again after it, from reports/engine
//     (uCargaDemonstrativo.h: CarregarDemonstrativo, AbrirDemonstrativo, MostrarResultado).
// The agency list is the agency page component (finance/agency/uPaginaAgencias.h) with the
// statement's variant; the line list the line page (reports/operations/common/uPaginaGrupoLinha.h).

#include "Params.h"
#include "uCargaDemonstrativo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TKyComboEdit;
class TKyEdit;
class TKyEventos;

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
