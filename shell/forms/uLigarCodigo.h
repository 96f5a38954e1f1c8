#pragma once

// A parameter's code edit bound to what it names: typed, the code is looked up and the row's
// columns show in the read-only edits beside it (its name, a plate, a company); the search
// button writes the pick's code and the same columns. An unknown code either raises the screen's
// "... não cadastrado ou indisponível" message on the edit or leaves the names empty, for the
// screen to refuse when it checks its parameters.
//
//   LigarCodigo(edtMotivo, {edtMotivo_Descricao},
//               {.Consulta = "SELECT Descricao FROM MotivoBaldeacao WHERE Id = :Codigo",
//                .Buscar = buscaCodigo::MotivoBaldeacao(false),
//                .Mensagem = "Motivo da baldeação não cadastrado ou indisponível: %d"});
//
// A code edit of dtInteger binds and shows its code as a whole number (the message's %d); any
// other binds its text read as a code (KyTypedCode: "０８０１ " is 0801) (%s).

#include "Variant.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class SqlConnection;
class TKyComboEdit;
class TKyEdit;

// What a search picked: its code and its columns, in the order of the look-up's.
struct TKyEscolhaCodigo {
    Variant Codigo;
    QStringList Colunas;
};
// A search window: the pick, or none when the user gave up.
using TKyBuscaCodigo = std::function<std::optional<TKyEscolhaCodigo>()>;

struct TKyLigacaoCodigo {
    // The look-up: the columns of the row whose code is :Codigo; no row is an unknown code.
    const char* Consulta = nullptr;
    // Or the screen's own look-up of the code: its columns, or none when it is unknown.
    std::function<std::optional<QStringList>(const Variant& Codigo)> Procurar = {};
    TKyBuscaCodigo Buscar = {};
    // Raised on the code edit with the typed code when it is unknown; none: the names stay empty.
    const char* Mensagem = nullptr;
    // Where Consulta runs: the read connection unless it says.
    SqlConnection* Conexao = nullptr;
    // Every column of the row found or picked (also those no edit shows, an id the screen keeps),
    // and an empty list when the code is emptied or unknown.
    std::function<void(const QStringList& Colunas)> Achado = {};
    // The screen's own test of the typed text, before anything changes: false leaves the edit,
    // its names and what was found as they were (the screen has told the user why).
    std::function<bool(const QString& Texto)> Aceitar = {};
};

// The first columns go to Nomes in order (a null entry skips one; the code edit itself may take
// one, which rewrites the typed code as the row has it). Replaces the edit's OnValidate and
// OnButtonClick.
void LigarCodigo(TKyComboEdit* Codigo, std::vector<TKyEdit*> Nomes, TKyLigacaoCodigo Ligacao);

// The searches the statements' codes open, each with the columns it gives.
namespace buscaCodigo {
// Code; plate, the company's usual name, id.
TKyBuscaCodigo Veiculo();
// Code; description (origin x destination).
TKyBuscaCodigo Linha();
// Id; description.
TKyBuscaCodigo MotivoBaldeacao(bool MostrarInativo);
TKyBuscaCodigo GrupoMotivoBaldeacao();
TKyBuscaCodigo PoderConcedente();
// Abbreviation; abbreviation, name.
TKyBuscaCodigo UF();
// Code; name.
TKyBuscaCodigo Seccionamento(bool RestringirSetor);
// Code; usual name.
TKyBuscaCodigo Empresa();
// The employees the filter (an SQL condition of the program's own) keeps: code; id, name.
TKyBuscaCodigo Funcionario(const char* Filtro);
// An employee by the legacy sales-terminal code (CodigoZVD); usual name. No new employee, no filter.
TKyBuscaCodigo FuncionarioZVD();
// Code; name (agency-like sections only).
TKyBuscaCodigo SeccionamentoAgencia(bool RestringirSetor);
// Code (a whole number); description.
TKyBuscaCodigo CEEM();
// Code; description.
TKyBuscaCodigo TipoBilhete();
} // namespace buscaCodigo
