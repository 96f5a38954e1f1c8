#pragma once

// The registrations deleted at the customer's request (the person situations "Excluído") of a
// period, widget-free, identifying nobody: for each only the deletion's moment and system and the
// person's age, gender, locality and state. Every filter is bound; an empty one lets every row
// pass.

#include "DateTime.h"

#include <QString>

#include <memory>
#include <optional>

class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;

struct TFiltroCadastroExcluido {
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    // The whole stored text, though the list shows its first 15 characters.
    QString Sistema{};
    std::optional<int> Idade{};
    QString Genero{};
    int Localidade_Id = 0;
    QString UF_Sigla{};
};

// DataHoraDaExclusao, SistemaDaExclusao, IdadeDaPessoa, GeneroDaPessoa, LocalidadeDaPessoa and
// UFDaPessoa with their captions and widths.
void PrepararCadastroExcluido(TKyClientDataSet& Resultado);

// The deletions of the period (both days included) the filters keep, by the deletion's moment.
// The age is the whole years from the birth date to the deletion's day; the locality and state
// those of the person's first address (none without one).
std::unique_ptr<TKyZReadOnlyQuery> BuscarCadastrosExcluidos(SqlConnection& Conexao,
                                                            const TFiltroCadastroExcluido& Filtro);
