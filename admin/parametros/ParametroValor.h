#pragma once

// The value of a system parameter by its type. The type ids 0 to 17 are fixed: each gives the
// editor the per-user screen shows, its caption, length and key filter, and the check the value
// must pass before it is saved. Values are kept as text (numbers with the decimal comma, dates
// "dd/mm/yyyy", yes/no as "1"/"0" or "S"/"N").

#include <QChar>
#include <QString>

class SqlConnection;
struct KeyFilterTarget;

enum class TEditorParametro { Nenhum, Texto, Mascara, SimNao };

// What the list types check each code against.
struct TCodigosParametro {
    const char* Sql = nullptr; // one query per code, the code bound as its parameter
    const char* NaoEncontrado = nullptr;
};

struct TTipoParametro {
    int Id = -1;
    TEditorParametro Editor = TEditorParametro::Nenhum;
    const char* Legenda = "Valor";
    int Tamanho = 0;
    // The key filter: -1 none, 0 to 2 the kinds of NumericKeyFilter, 3 the letters of states.
    int Filtro = -1;
    int Decimais = 0;
    const char* Mascara = nullptr;
    const char* Mensagem = nullptr;
    bool Lista = false;
    TCodigosParametro Codigos = {};
};

// The type of that id; any id outside 0 to 17 has no editor.
const TTipoParametro& TipoParametro(int Id);

// A valid parameter name: letters, digits and underscore, not beginning with a digit.
bool NomeParametroValido(const QString& Nome);

// The check before a save, on the value as stored: raises the type's message. AceitaLista: the
// parameter's flag.
void VerificarValorParametro(SqlConnection& Conexao, int Tipo, const QString& Valor, bool AceitaLista);
// The list-form steps of a value with a comma.
void VerificarFormatoLista(const QString& Valor, bool AceitaLista);
// Each code of the list looked up in order; the first one missing is named.
void VerificarCodigosLista(SqlConnection& Conexao, const TTipoParametro& Tipo, const QString& Valor);

// The key typed into the value editor of the type: changed in place, code 0 when swallowed and 7
// (the bell) when refused.
void FiltrarTeclaParametro(const TTipoParametro& Tipo, const KeyFilterTarget& Editor, QChar& Key);

// The yes/no types: whether the stored text reads as yes, and the text "Sim" or "Não" stores.
bool ParametroSim(const QString& Valor);
QString ValorSimNao(int Tipo, bool Sim);

// What screens show of a secret value in place of its text, and what its audit rows keep.
inline constexpr const char* MascaraSegredo = "********";
inline constexpr const char* MarcaSegredoAuditoria = "(valor secreto alterado)";
