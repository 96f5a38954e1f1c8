/*
 * Decides how a parameter's value is entered, checked and written according to its type number. A
 * table holds each type's editor, caption, key filter, message and, for types that list codes, the
 * query that finds one code. VerificarValorParametro is the main check: simple types are parsed on
 * the spot, while list types go through the format check and then a database lookup for each code.
 * Refusals are raised as errors, so returning normally means the value was accepted.
 */
#include "ParametroValor.h"

#include "DateTime.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

using E = TEditorParametro;

// clang-format off
const std::array<TTipoParametro, 18> Tipos = {{
    {0, E::Texto, "Valor", 200},
    {1, E::Texto, "Valor", 200},
    {2, E::Texto, "Valor", 10, 2, 0, nullptr, "Informe um número inteiro válido!"},
    {3, E::Texto, "Valor", 15, 2, 0, nullptr, "Informe um número válido!"},
    {4, E::Texto, "Valor", 15, 0, 5, nullptr, "Informe um número decimal válido!"},
    {5, E::Texto, "Valor", 15, 0, 2, nullptr, "Informe um valor monetário válido!"},
    {6, E::Mascara, "Data", 0, -1, 0, "99/99/9999;1; ", "Informe uma data válida!"},
    {7, E::Mascara, "Hora", 0, -1, 0, "99:99:99;1; ", "Informe uma hora válida!"},
    {8, E::SimNao, "Valor", 0, -1, 0, nullptr, "Selecione uma opção para o campo valor!"},
    {9, E::SimNao, "Valor", 0, -1, 0, nullptr, "Selecione uma opção para o campo valor!"},
    {10, E::Texto, "Empresa(s)", 200, 1, 0, nullptr, "Informe um código de empresa!", true,
     {"SELECT Id FROM PessoaEmpresa WHERE PessoaEmpresa.Codigo = :Codigo", "Empresa não encontrada para o código: "}},
    {11, E::Texto, "Seccionamento(s)", 200, 1, 0, nullptr, "Informe um código de seccionamento!", true,
     {"SELECT Id FROM Seccionamento WHERE Seccionamento.Codigo = :Codigo", "Seccionamento não encontrado para o código: "}},
    {12, E::Texto, "Linha(s)", 200, 1, 0, nullptr, "Informe um código de linha!", true,
     {"SELECT Id FROM Linha WHERE Linha.Codigo = :Codigo", "Linha não encontrada para o código: "}},
    {13, E::Texto, "Categoria(s)", 200, 1, 0, nullptr, "Informe um código de categoria!", true,
     {"SELECT Id FROM TipoVeiculo WHERE TipoVeiculo.CategoriaZVD = :Codigo", "Categoria não encontrada para o código: "}},
    {14, E::Texto, "Tipo(s) de Bilhete", 200, 1, 0, nullptr, "Informe um código de tipo de bilhete!", true,
     {"SELECT Id FROM TipoBilhete WHERE TipoBilhete.Codigo = :Codigo", "Tipo de bilhete não encontrado para o código: "}},
    {15, E::Texto, "E-mail", 200, -1, 0, nullptr, "Informe um email válido!"},
    {16, E::Texto, "UF(s)", 200, 3, 0, nullptr, "Informe uma UF válida!", true,
     {"SELECT Id FROM UF WHERE UF.Sigla = :Sigla", "UF não encontrada para a sigla: "}},
    {17, E::Texto, "Modelo(s) de Passagem", 200, 1, 0, nullptr, "Informe um modelo de passagem válido!", true},
}};
// clang-format on

const TTipoParametro SemEditor{};

// Marked as not returning, so code after a call can rely on the value having passed the check.
[[noreturn]] void recusar(const char* mensagem)
{
    RaiseError(QString::fromUtf8(mensagem));
}

} // namespace

// The id is used directly as the index, so row n of the table must hold type n and new types go at
// the end. With 18 rows, 17 is the last one found; 18 or -1 gives SemEditor.
const TTipoParametro& TipoParametro(int Id)
{
    return Id >= 0 && Id < int(Tipos.size()) ? Tipos[std::size_t(Id)] : SemEditor;
}

// Takes ASCII letters, digits and underscores, not starting with a digit: "Valor_1" passes, while
// "1Valor", an accented name and an empty one do not.
bool NomeParametroValido(const QString& Nome)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identificador.match(Nome).hasMatch();
}

// Meant for a value that has a comma, hence the refusal at once when lists are not accepted.
// Spaces are dropped before the commas are examined, so "1, ,2" is seen as "1,,2" and refused.
void VerificarFormatoLista(const QString& Valor, bool AceitaLista)
{
    if (!AceitaLista)
        RaiseError(QStringLiteral("Este parametro não aceita lista de valores!"));
    QString semBrancos = Valor;
    semBrancos.remove(QLatin1Char(' '));
    if (semBrancos.contains(QStringLiteral(",,")))
        RaiseError(QStringLiteral("A informação não pode conter duas virgulas sequenciais!"));
    if (semBrancos.startsWith(QLatin1Char(',')))
        RaiseError(QStringLiteral("A informação não pode iniciar com virgula!"));
    if (semBrancos.endsWith(QLatin1Char(',')))
        RaiseError(QStringLiteral("A informação não pode terminar com virgula!"));
}

void VerificarCodigosLista(SqlConnection& Conexao, const TTipoParametro& Tipo, const QString& Valor)
{
    // A list type may have no query, as type 17; its codes are then not looked up.
    if (!Tipo.Codigos.Sql)
        return;
    const QString sql = QString::fromUtf8(Tipo.Codigos.Sql);
    // The table's queries name their parameter either :Sigla or :Codigo, and binding must use the
    // same name.
    const char* parametro = sql.contains(QStringLiteral(":Sigla")) ? "Sigla" : "Codigo";
    auto q = KyReadQuery(Conexao, sql);
    // A value without a comma gives a single part. One query serves every code, closed before the
    // next is bound, and the first code not found ends the check with its text added to the
    // message.
    for (const QString& parte : Valor.split(QLatin1Char(','))) {
        const QString codigo = parte.trimmed();
        q->bind({{parametro, codigo}});
        q->Open();
        const bool achou = !q->IsEmpty();
        q->Close();
        if (!achou)
            RaiseError(QString::fromUtf8(Tipo.Codigos.NaoEncontrado) + codigo);
    }
}

void VerificarValorParametro(SqlConnection& Conexao, int Tipo, const QString& Valor, bool AceitaLista)
{
    const TTipoParametro& t = TipoParametro(Tipo);
    const QString v = Valor.trimmed();
    // Types without a case, such as 0 and 1, go on to the list check and are accepted there if
    // they are not lists.
    switch (t.Id) {
    case 2:
        if (!TryStrToInt(v))
            recusar(t.Mensagem);
        return;
    case 3:
        // Tested digit by digit and not converted, so the size of the number does not matter:
        // "99999999999" passes here but is too large for the 32-bit integer of type 2. A sign or a
        // decimal separator is refused.
        if (v.isEmpty() || !std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            recusar(t.Mensagem);
        return;
    case 4:
    case 5:
        if (!TryStrToFloat(v))
            recusar(t.Mensagem);
        return;
    case 6:
        if (!TryStrToDate(v))
            recusar(t.Mensagem);
        return;
    case 7:
        if (!TryStrToTime(v))
            recusar(t.Mensagem);
        return;
    case 8:
    case 9:
        if (v.isEmpty())
            recusar(t.Mensagem);
        return;
    case 15:
        if (!ValidEmail(v))
            recusar(t.Mensagem);
        return;
    default: break;
    }
    if (!t.Lista)
        return;
    if (v.isEmpty())
        recusar(t.Mensagem);
    // The format matters only when there is a comma: with lists not accepted, "12" goes on to the
    // lookup and "12,15" is refused.
    if (v.contains(QLatin1Char(',')))
        VerificarFormatoLista(v, AceitaLista);
    VerificarCodigosLista(Conexao, t, v);
}

void FiltrarTeclaParametro(const TTipoParametro& Tipo, const KeyFilterTarget& Editor, QChar& Key)
{
    // The letter is made upper case before the test, so "r" is accepted as "R". Besides letters,
    // only the comma and backspace pass; a space or "5" is replaced by character 7.
    if (Tipo.Filtro == 3) {
        Key = Key.toUpper();
        if (!((Key >= u'A' && Key <= u'Z') || Key == u',' || Key == QChar(8)))
            Key = QChar(7);
        return;
    }
    // A negative filter leaves the key as typed.
    if (Tipo.Filtro >= 0)
        NumericKeyFilter(&Editor, Key, Tipo.Decimais, Tipo.Filtro);
}

// Recognises both forms of yes that ValorSimNao writes, "1" and "S", as well as "Sim". The
// comparison is exact, so "s" or an empty value counts as no.
bool ParametroSim(const QString& Valor)
{
    return Valor == QStringLiteral("Sim") || Valor == QStringLiteral("S") || Valor == QStringLiteral("1");
}

// Type 8 is written as a digit and the others as a letter, and ParametroSim reads both: yes for
// type 8 gives "1", read back as true; no for type 9 gives "N", read back as false.
QString ValorSimNao(int Tipo, bool Sim)
{
    if (Tipo == 8)
        return Sim ? QStringLiteral("1") : QStringLiteral("0");
    return Sim ? QStringLiteral("S") : QStringLiteral("N");
}
