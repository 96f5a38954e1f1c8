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

class DataSet;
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

// A look-up of a typed code: its columns, or none when it is unknown.
using TKyProcuraCodigo = std::function<std::optional<QStringList>(const Variant& Codigo)>;

struct TKyLigacaoCodigo {
    // The look-up: the columns of the row whose code is :Codigo; no row is an unknown code.
    const char* Consulta = nullptr;
    // Or the screen's own look-up of the code: its columns, or none when it is unknown.
    TKyProcuraCodigo Procurar = {};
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

// A found row's columns by name, in the order of the edits they fill (a block of fields beside the
// code); an empty row set is an unknown code. For a look-up that reads a row of many columns.
std::optional<QStringList> ColunasDaLinha(const DataSet& Linha, const std::vector<const char*>& Campos);

// The parameter check of a binding that leaves the names empty: Mensagem with the typed code (its
// "%s"), on the code's editor, when a code is typed and Nome stayed empty.
void ExigirCadastrado(TKyComboEdit* Codigo, const TKyEdit* Nome, const QString& Mensagem);
void ExigirCadastrado(TKyComboEdit* Codigo, const TKyEdit* Nome, const char* Mensagem);

// The look-ups the screens share, each one column; an empty one is an unknown code.
namespace procuraCodigo {
// The company's usual name.
TKyProcuraCodigo Empresa();
// An agency-type section's name, any section's, a stock point's (not a plain section): within the
// user's sectors when asked.
TKyProcuraCodigo Agencia(bool RestringirSetor);
TKyProcuraCodigo Seccionamento(bool RestringirSetor);
TKyProcuraCodigo SecaoEstoque(bool RestringirSetor);
// A line's origin " x " destination.
TKyProcuraCodigo Linha();
// An employee's usual name by the employee code, and by the sales terminals' code.
TKyProcuraCodigo Funcionario();
TKyProcuraCodigo FuncionarioZVD();
// A product's description (the first product of that code).
TKyProcuraCodigo Produto();
// A ticket type's description.
TKyProcuraCodigo TipoBilhete();
// A vehicle's plate, a blank for a vehicle without one, so that only an unknown code leaves it empty.
TKyProcuraCodigo VeiculoPlaca();
// A stop of the trip Viagem names when the code is looked up, by its section's code: the section's
// name and the stop's id (the trip's first stop at that section by running time).
TKyProcuraCodigo ParadaViagem(std::function<int()> Viagem, SqlConnection* Conexao = nullptr);
} // namespace procuraCodigo

// The look-ups above with the search that goes with each (the same sectors); with a Mensagem an
// unknown code is refused on leaving it, without one its name stays empty.
namespace ligacaoCodigo {
TKyLigacaoCodigo Empresa(const char* Mensagem = nullptr);
// The company's full name (Pessoa.Nome, a company without one unknown), on the write connection, with
// the companies' search showing it.
TKyLigacaoCodigo EmpresaNomeCompleto(const char* Mensagem = nullptr);
TKyLigacaoCodigo Agencia(bool RestringirSetor, const char* Mensagem = nullptr);
TKyLigacaoCodigo Seccionamento(bool RestringirSetor, const char* Mensagem = nullptr);
// The name among the user's sectors; the search among them only with BuscaRestrita.
TKyLigacaoCodigo SecaoEstoque(bool BuscaRestrita, const char* Mensagem = nullptr);
TKyLigacaoCodigo Linha(const char* Mensagem = nullptr);
TKyLigacaoCodigo Funcionario(const char* Mensagem = nullptr);
// An employee's usual name by the sales terminals' code (CodigoZVD).
TKyLigacaoCodigo FuncionarioZVD(const char* Mensagem = nullptr);
TKyLigacaoCodigo Produto(const char* Mensagem = nullptr);
TKyLigacaoCodigo TipoBilhete(const char* Mensagem = nullptr);
TKyLigacaoCodigo VeiculoPlaca(const char* Mensagem = nullptr);
// A state by its abbreviation: two columns, the abbreviation and the name.
TKyLigacaoCodigo UF(const char* Mensagem = nullptr);
// A vehicle type by id, among the types the line's prefixes use when the line edit has a code: its
// description for the company (the search shows the type's own description).
TKyLigacaoCodigo TipoVeiculoDaLinha(const TKyEdit* Linha);
// A client by id: its name.
TKyLigacaoCodigo Cliente(const char* Mensagem = nullptr);
// A granting authority by id: its description.
TKyLigacaoCodigo PoderConcedente(const char* Mensagem = nullptr);
// A reason for a late coach by id: its description.
TKyLigacaoCodigo CarroTransitoMotivo(const char* Mensagem = nullptr);
// A stop of the trip Viagem names, by its section's code, looked up and searched among the trip's
// stops: the section's name and the stop's id.
TKyLigacaoCodigo ParadaViagem(std::function<int()> Viagem, const char* Mensagem = nullptr);
} // namespace ligacaoCodigo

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
// Id; description.
TKyBuscaCodigo CarroTransitoMotivo();
// Id; name (every client).
TKyBuscaCodigo Cliente();
// Code; usual name (every employee).
TKyBuscaCodigo FuncionarioNomeUsual();
// Code; name (stock points, among the user's sectors only with Restrita).
TKyBuscaCodigo SecaoEstoque(bool Restrita);
// Code; description (every product).
TKyBuscaCodigo Produto();
// Code; plate, a blank for a vehicle without one.
TKyBuscaCodigo VeiculoPlaca();
// The section's code; its name, the stop's id (the stops of the trip Viagem names).
TKyBuscaCodigo ParadaViagem(std::function<int()> Viagem);
} // namespace buscaCodigo
