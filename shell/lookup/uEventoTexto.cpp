// The field text handlers of TEvento: set-text handlers turn a typed text into the field's value
// or refuse it; get-text handlers give the text grids and edits show for the stored value.

#include "uEvento.h"
#include "uEventoComum.h"

#include "DataModule.h"
#include "DataSet.h"
#include "Field.h"
#include "Formats.h"
#include "KyCheckName.h"
#include "KyDateTime.h"
#include "KyMessages.h"
#include "KyStrUtils.h"
#include "KyValidation.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// The %s takes the display name of the field. Raised through valorInvalido, which the flag,
// enumeration, phone and identity handlers share.
const QString SValorInvalido = QStringLiteral("Valor inválido no campo '%s'");

// Raised from two places: NomePessoaVerificado fills %s with the label its caller passed,
// NomePessoaSetText with the field's display name. The \r marks are the line breaks of the
// message.
const QString SNomePessoaInvalido = QStringLiteral("Nome de pessoa inválido no campo '%s'.\r"
                                                   "Informe nome e sobrenome corretamente.\r"
                                                   "\r"
                                                   "Para abreviar digite a primeira letra seguida de ponto.\r"
                                                   "\r"
                                                   "Exemplos:\r"
                                                   "\r"
                                                   "JOAQUIM HENRIQUE DA ROCHA DE MORAES TAVARES\r"
                                                   "JOAQUIM HENRIQUE R. M. TAVARES");

// Marked noreturn because RaiseErrorFmt throws. Handlers rely on that: they call this as a last
// statement, or just before storing, with no return after it.
[[noreturn]] void valorInvalido(const Field& campo)
{
    RaiseErrorFmt(SValorInvalido, {campo.DisplayName()});
}

// The record whose value is shown: the dataset is open on a row, or inserting one.
bool temRegistro(const Field& campo)
{
    // An insert counts even when the dataset is still empty, since the first row being typed
    // already has values to show. A field with no dataset, or a closed one, has no record.
    const DataSet* ds = campo.dataSet();
    return ds && ds->Active() && (!ds->IsEmpty() || ds->State() == TDataSetState::dsInsert);
}

// The stored integer of a field shown by an enumeration; none when Null or not a number.
std::optional<int> inteiroGuardado(const Field& campo)
{
    // Going through AsString lets the same code serve numeric fields and text fields that hold a
    // number. Callers must test the optional, because "none" covers both Null and unreadable text.
    if (campo.IsNull())
        return std::nullopt;
    return TryStrToInt(campo.AsString());
}

// A document number: the digits, checked and stored in their pattern.
void documento(Field& campo, const QString& texto, bool (*valido)(const QString&), QString (*formatar)(const QString&),
               const QString& mensagem)
{
    // Empty text is a legitimate way to erase the number, so it is handled before the check, which
    // would otherwise have to accept a number without digits.
    if (texto.isEmpty()) {
        campo.Clear();
        return;
    }
    // Punctuation typed by the user is dropped before the check, so a number typed with or without
    // its separators ends up stored in the same form.
    const QString digitos = OnlyDigits(texto);
    // The raise leaves the function before setAsString, so a refused number does not touch the
    // field. The message shows the digits that were tested, not the text as typed.
    if (!valido(digitos))
        RaiseErrorFmt(mensagem, {digitos});
    campo.setAsString(formatar(digitos));
}

// A date-time value shown in a format; Null shows nothing.
void dataHora(const Field& campo, QString& texto, const char* formato)
{
    texto = campo.IsNull() ? QString() : FormatDateTime(QString::fromLatin1(formato), campo.AsDateTime());
}

// A yes/no flag: the texts for yes and for no, compared ignoring case.
void simNao(Field& campo, const QString& texto, const QStringList& sim, const QStringList& nao)
{
    // The yes list is tried before the no list, and a text found in neither is refused instead of
    // being taken as no. Empty text stores Null, which keeps "not answered" apart from 0.
    if (texto.isEmpty())
        campo.Clear();
    else if (TextInArray(texto, sim))
        campo.setAsInteger(1);
    else if (TextInArray(texto, nao))
        campo.setAsInteger(0);
    else
        valorInvalido(campo);
}

// A fixed enumeration: names and their stored integer codes, in the order the user sees them.
struct Enumeracao {
    // Nomes and Valores are parallel: index i of one belongs to index i of the other. The
    // constructor appends to both in the same step, which keeps them the same length.
    QStringList Nomes;
    std::vector<int> Valores;

    Enumeracao(std::initializer_list<std::pair<const char*, int>> itens)
    {
        for (const auto& [nome, valor] : itens) {
            // The names carry accents, so they are decoded as UTF-8. A Latin-1 conversion would
            // split each accented letter into two wrong characters.
            Nomes << QString::fromUtf8(nome);
            Valores.push_back(valor);
        }
    }
};

// The order here is part of the behaviour: EnumSetText reads a typed number as a position, not as
// a code. Typing 3 stores 6 and typing 4 stores 3, because the codes are not in sequence. Moving
// an item changes what the users' numbers mean, while the codes tie the names to values already
// stored.
const Enumeracao& RegrasPorVigenciaTipo()
{
    // Built on the first call and kept for the life of the program, so callers may use the
    // reference freely and ask for Nomes and Valores in separate calls.
    static const Enumeracao e{
        {"Verificar o limite de 500 Km para a venda de passagem idoso parcial", 1},
        {"Programação de venda de passagem pela data da viagem", 2},
        {"Programação de venda de passagem melhor idade 50%", 6},
        {"Bloqueio de emissão de desconto autorizado", 3},
        {"Bloqueio na marcação de poltrona para idoso parcial", 4},
    };
    return e;
}

const Enumeracao& RegrasPorVigenciaTipoBloqueio()
{
    static const Enumeracao e{{"Somente Norte", 1}, {"Somente Sul", 2}, {"Ambas as regiões", 3}};
    return e;
}

const Enumeracao& TipoLista()
{
    static const Enumeracao e{{"Branca", 1}, {"Negra", 2}};
    return e;
}

const Enumeracao& TipoDeAuxilioNoEmbarque()
{
    static const Enumeracao e{{"Cadeirante", 1}, {"Outro", 2}};
    return e;
}

// The characters of a text that are in a set (and the ranges given as pairs of bounds).
QString manter(const QString& texto, const QString& avulsos, std::initializer_list<std::pair<char, char>> faixas)
{
    // Kept characters stay in their original order and the others vanish without an error, so
    // callers must check that enough is left. Range bounds are inclusive and case-sensitive: A to
    // Z lets neither lower-case nor accented letters through.
    QString r;
    for (const QChar c : texto) {
        bool ok = avulsos.contains(c);
        for (const auto& [de, ate] : faixas)
            ok = ok || (c >= QLatin1Char(de) && c <= QLatin1Char(ate));
        if (ok)
            r += c;
    }
    return r;
}

bool temDigito(const QString& s)
{
    // Compares with '0' to '9' because QChar::isDigit would also accept the digits of other
    // scripts.
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

// ---- Document numbers

void TEvento::CPFSetText(Field& Sender, const QString& Text)
{
    documento(Sender, Text, ValidCPF, FormatCPF, QStringLiteral("Número de CPF inválido: %s"));
}

void TEvento::CNPJSetText(Field& Sender, const QString& Text)
{
    documento(Sender, Text, ValidCNPJ, FormatCNPJ, QStringLiteral("Número de CNPJ inválido: %s"));
}

void TEvento::CPF_CNPJSetText(Field& Sender, const QString& Text)
{
    documento(Sender, Text, ValidCPFCNPJ, FormatCPFCNPJ, QStringLiteral("Número de CPF ou CNPJ inválido: %s"));
}

// The lambda captures nothing, so it converts to the plain function pointer documento expects.
// Since it accepts everything, the error message is never used.
void TEvento::CEPSetText(Field& Sender, const QString& Text)
{
    // Any number of digits goes: only an 8-digit code takes the pattern.
    documento(
        Sender, Text, [](const QString&) { return true; }, FormatCEP, QString());
}

void TEvento::CNPJGetText(Field& Sender, QString& Text, bool)
{
    Text = Sender.IsNull() ? QString() : FormatCNPJ(Sender.AsString());
}

void TEvento::CEPGetText(Field& Sender, QString& Text, bool)
{
    Text = Sender.IsNull() ? QString() : FormatCEP(Sender.AsString());
}

// ---- Dates, times, durations and time zones

void TEvento::DataSetText(Field& Sender, const QString& Text)
{
    if (Text.isEmpty())
        Sender.Clear();
    else
        Sender.setAsDateTime(TextToDate(Text));
}

void TEvento::DataGetText(Field& Sender, QString& Text, bool)
{
    dataHora(Sender, Text, "dd/mm/yyyy");
}

// Shows only day and month; the year stays in the stored value.
void TEvento::DiaMesGetText(Field& Sender, QString& Text, bool)
{
    dataHora(Sender, Text, "dd/mm");
}

void TEvento::HoraSetText(Field& Sender, const QString& Text)
{
    if (Text.isEmpty())
        Sender.Clear();
    else
        Sender.setAsDateTime(TextToTime(Text));
}

// In these format strings nn stands for minutes and mm for the month, as the date formats above
// show. Seconds are not displayed.
void TEvento::HoraGetText(Field& Sender, QString& Text, bool)
{
    dataHora(Sender, Text, "hh:nn");
}

// The field holds an integer number of minutes, not a date-time as in HoraSetText, so it has its
// own pair of conversions.
void TEvento::MinutoSetText(Field& Sender, const QString& Text)
{
    if (Text.isEmpty())
        Sender.Clear();
    else
        Sender.setAsInteger(TextToMinutes(Text));
}

void TEvento::MinutoGetText(Field& Sender, QString& Text, bool)
{
    Text = Sender.IsNull() ? QString() : MinutesToText(Sender.AsInteger());
}

void TEvento::FusoSetText(Field& Sender, const QString& Text)
{
    if (Text.isEmpty())
        Sender.Clear();
    else
        Sender.setAsInteger(TextToTimeZone(Text));
}

void TEvento::FusoGetText(Field& Sender, QString& Text, bool)
{
    Text = Sender.IsNull() ? QString() : TimeZoneToText(Sender.AsInteger());
}

// ---- Yes/no flags

void TEvento::BooleanSetText(Field& Sender, const QString& Text)
{
    simNao(Sender, Text, {QStringLiteral("S"), QStringLiteral("Sim"), QStringLiteral("True")},
           {QStringLiteral("N"), QStringLiteral("Não"), QStringLiteral("Nao"), QStringLiteral("False")});
}

// Accepts fewer words than BooleanSetText: "True" and "False" are refused here.
void TEvento::TipoSetText(Field& Sender, const QString& Text)
{
    simNao(Sender, Text, {QStringLiteral("S"), QStringLiteral("Sim")},
           {QStringLiteral("N"), QStringLiteral("Não"), QStringLiteral("Nao")});
}

void TEvento::BooleanGetText(Field& Sender, QString& Text, bool)
{
    // A stored -1 is shown blank, just like Null. Of the rest, only 1 shows "Sim"; 0, other
    // numbers and text that is not a number show "Não".
    const std::optional<int> v = inteiroGuardado(Sender);
    if (Sender.IsNull() || v == -1)
        Text.clear();
    else
        Text = v == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Leaves the text blank whatever the value is, so the stored number never appears as text.
// CheckBoxGetText forwards here to keep both the same.
void TEvento::BooleanFieldsGetText(Field&, QString& Text, bool)
{
    Text.clear();
}

void TEvento::CheckBoxGetText(Field& Sender, QString& Text, bool DisplayText)
{
    BooleanFieldsGetText(Sender, Text, DisplayText);
}

// ---- Enumerations

void TEvento::EnumSetText(Field& Sender, const QString& Text, const QStringList& Lista)
{
    // This overload stores the item's own text. With the list Cheque, Boleto, typing "2" stores
    // "Boleto" and "che" stores "Cheque" through the prefix pass below.
    if (Text.isEmpty()) {
        Sender.Clear();
        return;
    }
    // The position or the item itself first, so that an earlier item's prefix never hides it.
    for (qsizetype i = 0; i < Lista.size(); ++i)
        if (Text == QString::number(i + 1) || TextEquals(Text, Lista[i])) {
            Sender.setAsString(Lista[i]);
            return;
        }
    // When several items share the typed prefix, the first in the list wins, so the list order
    // decides ambiguous input.
    for (const QString& item : Lista)
        if (item.startsWith(Text, Qt::CaseInsensitive)) {
            Sender.setAsString(item);
            return;
        }
    valorInvalido(Sender);
}

// Takes a code or its description and stores the code in upper case. There is no position or
// prefix match here, so a partial description is refused.
void TEvento::EnumSetText(Field& Sender, const QString& Text, const QStringList& Valor, const QStringList& Descricao)
{
    if (AparaTexto(Text).isEmpty()) {
        Sender.Clear();
        return;
    }
    // The shorter list sets the limit, so lists of unequal length never lead to an index past the
    // end; the surplus items are ignored.
    const qsizetype n = std::min(Valor.size(), Descricao.size());
    for (qsizetype i = 0; i < n; ++i)
        if (TextEquals(Descricao[i], Text) || TextEquals(Valor[i], Text)) {
            // An empty code stands for "no value" and is stored as Null, so a description can be
            // offered for the blank choice.
            if (Valor[i].isEmpty())
                Sender.Clear();
            else
                Sender.setAsString(Valor[i].toUpper());
            return;
        }
    valorInvalido(Sender);
}

// The reverse of the code and description EnumSetText. Null is not tested apart: the text is
// compared with the codes as it is, so an empty code can give the blank value a description. A
// code not in the list shows nothing.
void TEvento::EnumGetText(Field& Sender, QString& Text, const QStringList& Valor, const QStringList& Descricao)
{
    Text.clear();
    if (!temRegistro(Sender))
        return;
    const QString guardado = Sender.AsString();
    const qsizetype n = std::min(Valor.size(), Descricao.size());
    for (qsizetype i = 0; i < n; ++i)
        if (TextEquals(guardado, Valor[i])) {
            Text = Descricao[i];
            return;
        }
}

void TEvento::EnumSetText(Field& Sender, const QString& Text, const QStringList& Nome, const std::vector<int>& Valor)
{
    const QString t = AparaTexto(Text);
    if (t.isEmpty()) {
        Sender.Clear();
        return;
    }
    const qsizetype n = std::min(Nome.size(), qsizetype(Valor.size()));
    // A number within 1 to n is a position in the list. With the five rules of
    // RegrasPorVigenciaTipo, "3" stores 6, while "6" is out of range, matches no name and is
    // refused, although 6 is a valid stored code.
    if (const std::optional<int> posicao = TryStrToInt(t); posicao && *posicao >= 1 && *posicao <= n) {
        Sender.setAsInteger(Valor[std::size_t(*posicao - 1)]);
        return;
    }
    for (qsizetype i = 0; i < n; ++i)
        if (TextEquals(Nome[i], t)) {
            Sender.setAsInteger(Valor[std::size_t(i)]);
            return;
        }
    // Runs only after every full name has been tried, so a name that begins a longer one can still
    // be chosen. For RegrasPorVigenciaTipo, "prog" fits two names and stores 2, the code of the
    // earlier one.
    for (qsizetype i = 0; i < n; ++i)
        if (Nome[i].startsWith(t, Qt::CaseInsensitive)) {
            Sender.setAsInteger(Valor[std::size_t(i)]);
            return;
        }
    valorInvalido(Sender);
}

// Looks the stored code up in Valor, so gaps and disorder in the codes do not matter. The name
// comes out in upper case and can be typed back, since the prefix pass of EnumSetText ignores
// case. An unknown code shows blank.
void TEvento::EnumGetText(Field& Sender, QString& Text, const QStringList& Nome, const std::vector<int>& Valor)
{
    Text.clear();
    const std::optional<int> v = inteiroGuardado(Sender);
    if (!v || !temRegistro(Sender))
        return;
    const qsizetype n = std::min(Nome.size(), qsizetype(Valor.size()));
    for (qsizetype i = 0; i < n; ++i)
        if (Valor[std::size_t(i)] == *v) {
            Text = Nome[i].toUpper();
            return;
        }
}

// For enumerations whose codes are simply 1, 2, 3 in list order. The range test comes before the
// index, so 0, negative or too large values show blank.
void TEvento::EnumGetText(Field& Sender, QString& Text, const QStringList& Nome)
{
    Text.clear();
    const std::optional<int> v = inteiroGuardado(Sender);
    if (v && temRegistro(Sender) && *v >= 1 && *v <= Nome.size())
        Text = Nome[*v - 1].toUpper();
}

// Stores the word itself, unlike the handlers below, which store integer codes.
void TEvento::TipoDoctoValidacaoSetText(Field& Sender, const QString& Text)
{
    EnumSetText(Sender, Text, {QStringLiteral("Cheque"), QStringLiteral("Boleto")});
}

void TEvento::RegrasPorVigenciaTipoSetText(Field& Sender, const QString& Text)
{
    EnumSetText(Sender, Text, RegrasPorVigenciaTipo().Nomes, RegrasPorVigenciaTipo().Valores);
}

void TEvento::RegrasPorVigenciaTipoGetText(Field& Sender, QString& Text, bool)
{
    EnumGetText(Sender, Text, RegrasPorVigenciaTipo().Nomes, RegrasPorVigenciaTipo().Valores);
}

void TEvento::RegrasPorVigenciaTipoBloqueioSetText(Field& Sender, const QString& Text)
{
    EnumSetText(Sender, Text, RegrasPorVigenciaTipoBloqueio().Nomes, RegrasPorVigenciaTipoBloqueio().Valores);
}

void TEvento::RegrasPorVigenciaTipoBloqueioGetText(Field& Sender, QString& Text, bool)
{
    EnumGetText(Sender, Text, RegrasPorVigenciaTipoBloqueio().Nomes, RegrasPorVigenciaTipoBloqueio().Valores);
}

void TEvento::TipoListaSetText(Field& Sender, const QString& Text)
{
    EnumSetText(Sender, Text, TipoLista().Nomes, TipoLista().Valores);
}

void TEvento::TipoListaGetText(Field& Sender, QString& Text, bool)
{
    EnumGetText(Sender, Text, TipoLista().Nomes, TipoLista().Valores);
}

void TEvento::TipoDeAuxilioNoEmbarqueSetText(Field& Sender, const QString& Text)
{
    EnumSetText(Sender, Text, TipoDeAuxilioNoEmbarque().Nomes, TipoDeAuxilioNoEmbarque().Valores);
}

void TEvento::TipoDeAuxilioNoEmbarqueGetText(Field& Sender, QString& Text, bool)
{
    EnumGetText(Sender, Text, TipoDeAuxilioNoEmbarque().Nomes, TipoDeAuxilioNoEmbarque().Valores);
}

// ---- Legacy ticket codes

void TEvento::PassagemSituacaoGetText(Field& Sender, QString& Text, bool)
{
    Text = Sender.AsString();
    if (Text.isEmpty())
        return;
    // Only the first character counts, in either case: "c" shows "Cancelada". An unknown letter
    // leaves the stored text visible, so odd data is not hidden.
    switch (Text.front().toUpper().unicode()) {
    case 'C': Text = QStringLiteral("Cancelada"); break;
    case 'D': Text = QStringLiteral("Devolvida"); break;
    case 'N': Text = QStringLiteral("Normal"); break;
    case 'S': Text = QStringLiteral("Substituída"); break;
    default: break;
    }
}

void TEvento::PassagemTipoBilheteGetText(Field& Sender, QString& Text, bool)
{
    static const QHash<int, QString> tipos{
        {1, QStringLiteral("Normal")},   {2, QStringLiteral("Requisitada")}, {3, QStringLiteral("ALP")},
        {4, QStringLiteral("Reserva")},  {6, QStringLiteral("Passe")},       {7, QStringLiteral("Confirmação")},
        {10, QStringLiteral("Voucher")}, {11, QStringLiteral("Idoso")},      {12, QStringLiteral("Tele-venda")},
        {13, QStringLiteral("Excesso")},
    };
    Text = Sender.AsString();
    // Text that is no number becomes 0, which is not a key, so it falls back to the stored text.
    // Numbers missing from the table do the same: 5 shows "5".
    Text = tipos.value(TryStrToInt(Text).value_or(0), Text);
}

// ---- Person data and memo text

void TEvento::NomePessoaSetText(Field& Sender, const QString& Text)
{
    if (AparaTexto(Text).isEmpty()) {
        Sender.Clear();
        return;
    }
    Sender.setAsString(NomePessoaVerificado(Text, Sender.DisplayName(), QStringLiteral("NomePessoa")));
    // A plausible name, but the sales terminals' stand-in for an anonymous buyer.
    if (Text == QStringLiteral("CONSUMIDOR FINAL"))
        RaiseErrorFmt(SNomePessoaInvalido, {Sender.DisplayName()});
}

// Returns the checker's text instead of Nome, so callers should store the result. Rotulo names the
// field in the message and OperacaoLog names the operation in the log.
QString NomePessoaVerificado(const QString& Nome, const QString& Rotulo, const QString& OperacaoLog)
{
    TKyCheckFullName verificador;
    verificador.setText(Nome);
    if (!verificador.Check()) {
        // The refused name is logged before the raise, because nothing after the raise runs.
        // Without a data module the log is skipped and the error is still raised.
        if (DM)
            DM->LogBanco(QStringLiteral("QBX"), OperacaoLog, Nome, QString(), 1);
        RaiseErrorFmt(SNomePessoaInvalido, {Rotulo});
    }
    return verificador.Text();
}

void TEvento::TelefoneSetText(Field& Sender, const QString& Text)
{
    if (AparaTexto(Text).isEmpty()) {
        Sender.Clear();
        return;
    }
    // Unlisted characters are dropped before counting: "555-1234 r2" becomes "555-1234 2". The
    // minimum is 7 digits, so "123-456" is refused. The user's spacing and brackets are stored as
    // typed.
    const QString mantido = manter(Text, QStringLiteral(" ()-"), {{'0', '9'}});
    if (OnlyDigits(mantido).size() < 7)
        valorInvalido(Sender);
    Sender.setAsString(mantido);
}

void TEvento::IdentidadeSetText(Field& Sender, const QString& Text)
{
    if (AparaTexto(Text).isEmpty()) {
        Sender.Clear();
        return;
    }
    // Spaces and lower-case letters are dropped: "MG 12.345" is stored as "MG12.345". At least one
    // digit must remain, so letters alone are refused.
    const QString mantido = manter(Text, QStringLiteral("-./"), {{'0', '9'}, {'A', 'Z'}});
    if (!temDigito(mantido))
        valorInvalido(Sender);
    Sender.setAsString(mantido);
}

void TEvento::OrgaoExpedidorSetText(Field& Sender, const QString& Text)
{
    const QString t = AparaTexto(Text);
    if (t.isEmpty()) {
        Sender.Clear();
        return;
    }
    // The filter is only a test here: at least one capital A to Z must be present, but the stored
    // text keeps its other characters, such as the slash in "SSP/MG".
    if (manter(t, QString(), {{'A', 'Z'}}).isEmpty())
        valorInvalido(Sender);
    Sender.setAsString(t);
}

void TEvento::BlobGetText(Field& Sender, QString& Text, bool)
{
    Text = Sender.AsString();
}
