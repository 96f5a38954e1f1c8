/*
 * Gives access by name to the fields of plain record structs and fills them from dataset rows. A
 * macro list builds, for each record type, a description whose entries hold a type tag and
 * functions that turn a record's address into a member's address. localizar walks a path through
 * these descriptions to a typed address, which gravar writes from a Variant and lerValor reads.
 * The functions in KyRegistroDetail combine these steps. A wrong path raises an exception, while a
 * value that cannot be converted is written as zero or empty. Records are passed as void*, so the
 * description must match the record's real type.
 */
#include "uRegistros.h"

#include "DataSet.h"
#include "Exception.h"
#include "Field.h"
#include "Formats.h"

#include <cmath>
#include <limits>
#include <optional>

// ---- Building the tables ----

namespace {

// Splits a pointer to member into its record and its member type. The general form has no body, so
// using it with anything but a data member pointer fails to compile.
template <typename> struct MembroDe;
template <typename R, typename T> struct MembroDe<T R::*> {
    using Registro = R;
    using Tipo = T;
};

// Only std::array counts as a list, because its length is part of the type and can go into the
// description without a record at hand.
template <typename> struct EhLista : std::false_type {
};
template <typename T, std::size_t N> struct EhLista<std::array<T, N>> : std::true_type {
    using Elemento = T;
    static constexpr int Tamanho = int(N);
};

// Matches exact types at compile time, without conversions: a long or a float is not taken as int
// or double. Whatever is left must satisfy KyRegistro, or the build stops at the static_assert.
template <typename T> constexpr TTipoCampoRegistro TipoDe()
{
    using K = TTipoCampoRegistro;
    if constexpr (std::is_same_v<T, int>)
        return K::Integer;
    else if constexpr (std::is_same_v<T, std::int8_t>)
        return K::ShortInt;
    else if constexpr (std::is_same_v<T, QString>)
        return K::String;
    else if constexpr (std::is_same_v<T, Currency>)
        return K::Currency;
    else if constexpr (std::is_same_v<T, double>)
        return K::Double;
    else if constexpr (std::is_same_v<T, TDateTime>)
        return K::DateTime;
    else if constexpr (std::is_same_v<T, bool>)
        return K::Boolean;
    else if constexpr (EhLista<T>::value)
        return K::Lista;
    else {
        static_assert(KyRegistro<T>, "a record field is a value, a list of values or a record");
        return K::Registro;
    }
}

// The member pointer is a template argument, so each member gets an ordinary function with the
// same signature, which a table can hold. The cast is unchecked: registro must really point to an
// R.
template <auto M> void* EnderecoMembro(void* registro)
{
    using R = typename MembroDe<decltype(M)>::Registro;
    return &(static_cast<R*>(registro)->*M);
}

// Does not check the index. localizar and limparRegistro keep it within Elementos before calling.
template <typename L> void* EnderecoElemento(void* lista, int indice)
{
    return &(*static_cast<L*>(lista))[std::size_t(indice)];
}

template <auto M> TCampoRegistro Campo(const char* nome)
{
    using T = typename MembroDe<decltype(M)>::Tipo;
    TCampoRegistro c;
    c.Nome = QString::fromLatin1(nome);
    c.Tipo = TipoDe<T>();
    c.Membro = &EnderecoMembro<M>;
    if constexpr (EhLista<T>::value) {
        using E = typename EhLista<T>::Elemento;
        // Lists of records or of lists are refused here, which is why a path can stop at a list
        // element and gravar needs no further descent.
        static_assert(TipoDe<E>() != TTipoCampoRegistro::Registro && TipoDe<E>() != TTipoCampoRegistro::Lista,
                      "list elements are values");
        c.TipoElemento = TipoDe<E>();
        c.Elementos = EhLista<T>::Tamanho;
        c.Elemento = &EnderecoElemento<T>;
    } else if constexpr (KyRegistro<T>) {
        // Asking for the nested description builds it first if needed. It is a static object, so
        // the stored pointer stays valid, and nesting always ends because a struct cannot contain
        // itself by value.
        c.Registro = &TRegistroInfo<T>::Descricao();
    }
    return c;
}

} // namespace

// The field name comes from the member's identifier, so renaming a member also changes its path
// and its default column. The trailing comma separates the items and is allowed after the last.
#define KY_REGISTRO_CAMPO(Tipo, Nome) Campo<&R::Nome>(#Nome),
// Defines Descricao for one record from its KY_CAMPOS_ list. The local alias R lets the field
// macro name the members without knowing the record, and the static object is built on the first
// call only.
#define KY_DESCREVER_REGISTRO(Registro)                                                                                \
    const TDescricaoRegistro& TRegistroInfo<Registro>::Descricao()                                                     \
    {                                                                                                                  \
        using R = Registro;                                                                                            \
        static const TDescricaoRegistro descricao(#Registro, {KY_CAMPOS_##Registro(KY_REGISTRO_CAMPO)});               \
        return descricao;                                                                                              \
    }

KY_REGISTROS(KY_DESCREVER_REGISTRO)

#undef KY_DESCREVER_REGISTRO
#undef KY_REGISTRO_CAMPO

TDescricaoRegistro::TDescricaoRegistro(const char* nome, std::vector<TCampoRegistro> campos)
    : m_nome(QString::fromLatin1(nome)), m_campos(std::move(campos))
{
}

// Linear, case-sensitive search; null means no such field. The pointer leads into m_campos and
// lives as long as the description.
const TCampoRegistro* TDescricaoRegistro::Campo(QStringView nome) const
{
    for (const TCampoRegistro& c : m_campos)
        if (c.Nome == nome)
            return &c;
    return nullptr;
}

namespace {

// Goes depth first in declaration order. Records add a prefix and a dot, and lists give one path
// per element, counted from 0, so each path names a single value that localizar can reach.
void juntarCaminhos(const TDescricaoRegistro& d, const QString& prefixo, QStringList& caminhos)
{
    for (const TCampoRegistro& c : d.Campos()) {
        const QString nome = prefixo + c.Nome;
        if (c.Tipo == TTipoCampoRegistro::Registro)
            juntarCaminhos(*c.Registro, nome + QLatin1Char('.'), caminhos);
        else if (c.Tipo == TTipoCampoRegistro::Lista)
            for (int i = 0; i < c.Elementos; ++i)
                caminhos << nome + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
        else
            caminhos << nome;
    }
}

} // namespace

QStringList TDescricaoRegistro::Caminhos() const
{
    QStringList caminhos;
    juntarCaminhos(*this, QString(), caminhos);
    return caminhos;
}

// "Linha.Codigo" becomes "Linha_Codigo" and "AdicionalListaId[3]" becomes "AdicionalListaId_3".
// Queries must alias their columns this way for preencher to find them without an explicit column
// name.
QString ColunaPadrao(const QString& caminho)
{
    QString coluna = caminho;
    coluna.replace(QLatin1Char('.'), QLatin1Char('_')).replace(QLatin1Char('['), QLatin1Char('_'));
    coluna.remove(QLatin1Char(']'));
    return coluna;
}

// ---- Reaching one value ----

namespace {

// A field that holds one value: its type and its place in the record.
struct Valor {
    TTipoCampoRegistro tipo;
    void* endereco;
};

// Reports the outermost record and the whole path even when the fault lies in a nested part, so
// the message matches what the caller wrote.
[[noreturn]] void campoInexistente(const TDescricaoRegistro& d, const QString& caminho)
{
    throw Exception(Format(QStringLiteral("O registro %s não tem o campo %s."), {d.Nome(), caminho}));
}

// The value named by the path ("Nome", "Linha.Codigo", "AdicionalListaId[3]").
Valor localizar(const TDescricaoRegistro& raiz, void* registro, const QString& caminho)
{
    // d and base move together: d describes the record that base points to. Each nested record met
    // on the path replaces both.
    const TDescricaoRegistro* d = &raiz;
    void* base = registro;
    const QStringList partes = caminho.split(QLatin1Char('.'));
    for (qsizetype p = 0; p < partes.size(); ++p) {
        QStringView parte = partes[p];
        // -1 means that the part has no brackets, which the checks below tell apart from index 0.
        int indice = -1;
        if (const qsizetype abre = parte.indexOf(QLatin1Char('[')); abre >= 0) {
            if (!parte.endsWith(QLatin1Char(']')))
                campoInexistente(raiz, caminho);
            bool ok = false;
            // For "AdicionalListaId[3]" the bracket is at 16 and the size is 19, so one character
            // is taken from 17: "3". Empty brackets give no characters, and toInt then reports
            // failure.
            indice = parte.mid(abre + 1, parte.size() - abre - 2).toInt(&ok);
            if (!ok || indice < 0)
                campoInexistente(raiz, caminho);
            parte = parte.left(abre);
        }
        const TCampoRegistro* c = d->Campo(parte);
        if (!c)
            campoInexistente(raiz, caminho);
        void* membro = c->Membro(base);
        const bool ultima = p == partes.size() - 1;
        if (c->Tipo == TTipoCampoRegistro::Lista) {
            // A list needs an index and must end the path, since its elements are values without
            // fields of their own.
            if (indice < 0 || !ultima)
                campoInexistente(raiz, caminho);
            // An index past the end has its own message with the list's size, because the field
            // does exist. This check also guards the unchecked access in EnderecoElemento.
            if (indice >= c->Elementos)
                throw Exception(Format(QStringLiteral("O campo %s do registro %s tem só %d elementos: %s."),
                                       {c->Nome, raiz.Nome(), c->Elementos, caminho}));
            return {c->TipoElemento, c->Elemento(membro, indice)};
        }
        if (indice >= 0)
            campoInexistente(raiz, caminho);
        if (c->Tipo == TTipoCampoRegistro::Registro) {
            // A path that ends on a record names no single value, so it is refused.
            if (ultima)
                campoInexistente(raiz, caminho);
            d = c->Registro;
            base = membro;
            continue;
        }
        if (!ultima)
            campoInexistente(raiz, caminho);
        return {c->Tipo, membro};
    }
    // Not reached: split gives at least one part, and the last part returns or throws inside the
    // loop.
    campoInexistente(raiz, caminho);
}

// ---- Converting a column's value ----

// The value as a whole number, when it is one.
std::optional<std::int64_t> inteiro(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Unassigned:
    case Variant::Type::Null: return 0;
    case Variant::Type::Bool: return *v.get<bool>() ? 1 : 0;
    case Variant::Type::Int: return *v.get<std::int64_t>();
    case Variant::Type::Double: {
        const double d = *v.get<double>();
        // The bound lies just under 2 to the 63rd, about 9.22e18, past which the cast would be
        // undefined. 2.0 gives 2, while 2.5, infinity and NaN give none.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return std::int64_t(d);
        return std::nullopt;
    }
    case Variant::Type::Currency: {
        const Currency c = *v.get<Currency>();
        // Currency is a scaled integer, so a remainder means there are cents or smaller parts.
        // Such amounts are refused, not rounded.
        if (c.raw() % Currency::Scale == 0)
            return c.raw() / Currency::Scale;
        return std::nullopt;
    }
    case Variant::Type::String: return TryStrToInt64(v.get<QString>()->trimmed());
    case Variant::Type::Bytes: return TryStrToInt64(QString::fromUtf8(*v.get<QByteArray>()).trimmed());
    case Variant::Type::DateTime: break;
    }
    return std::nullopt;
}

// Out of range gives 0 instead of wrapping: for std::int8_t, 127 is kept but 128 becomes 0, not
// -128. The same 0 stands for text that is no number.
template <typename T> T inteiroNaFaixa(const Variant& v)
{
    const std::optional<std::int64_t> i = inteiro(v);
    if (!i || *i < std::numeric_limits<T>::min() || *i > std::numeric_limits<T>::max())
        return 0;
    return T(*i);
}

QString texto(const Variant& v)
{
    // Bytes are read as UTF-8 here, ahead of the Variant's own text conversion, so each converter
    // that parses text sees the same characters.
    if (const QByteArray* b = v.get<QByteArray>())
        return QString::fromUtf8(*b);
    return v.toString();
}

std::optional<Currency> dinheiro(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Unassigned:
    case Variant::Type::Null: return Currency();
    case Variant::Type::Bool: return Currency(*v.get<bool>() ? 1 : 0);
    case Variant::Type::Int: {
        const std::int64_t i = *v.get<std::int64_t>();
        // Tested by division because multiplying first could itself overflow. Amounts beyond the
        // limit give none, which gravar writes as zero.
        if (i > std::numeric_limits<std::int64_t>::max() / Currency::Scale
            || i < std::numeric_limits<std::int64_t>::min() / Currency::Scale)
            return std::nullopt;
        return Currency(i);
    }
    case Variant::Type::Double: {
        const double d = *v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e14)
            return std::nullopt;
        return Currency::fromDouble(d);
    }
    case Variant::Type::Currency: return *v.get<Currency>();
    case Variant::Type::String:
    case Variant::Type::Bytes: return TryStrToCurr(texto(v).trimmed());
    case Variant::Type::DateTime: break;
    }
    return std::nullopt;
}

double numero(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Bool: return *v.get<bool>() ? 1 : 0;
    case Variant::Type::Int: return double(*v.get<std::int64_t>());
    case Variant::Type::Double: {
        const double d = *v.get<double>();
        // Infinity and NaN become 0, here and in the text case below, so a Double field never
        // receives a value that would spoil later sums.
        return std::isfinite(d) ? d : 0;
    }
    case Variant::Type::Currency: return v.get<Currency>()->toDouble();
    case Variant::Type::String:
    case Variant::Type::Bytes: {
        const std::optional<double> d = TryStrToFloat(texto(v).trimmed());
        return d && std::isfinite(*d) ? *d : 0;
    }
    default: return 0;
    }
}

TDateTime dataHora(const Variant& v)
{
    if (const TDateTime* dt = v.get<TDateTime>())
        return *dt;
    if (v.type() != Variant::Type::String && v.type() != Variant::Type::Bytes)
        return TDateTime();
    const QString t = texto(v).trimmed();
    // The full date-time form is tried first, then a date alone, then a time alone; the first that
    // parses wins. Numbers are not read as dates and give the default TDateTime.
    for (auto tentar : {&TryStrToDateTime, &TryStrToDate, &TryStrToTime})
        if (const std::optional<TDateTime> dt = tentar(t))
            return *dt;
    return TDateTime();
}

bool logico(const Variant& v)
{
    if (v.isNullOrUnassigned())
        return false;
    if (const bool* b = v.get<bool>())
        return *b;
    // Any number other than zero is true, so -1 and 2 both count as true.
    if (v.isNumeric())
        return numero(v) != 0;
    if (v.type() == Variant::Type::String || v.type() == Variant::Type::Bytes) {
        // Text is interpreted by the same coercion that boolean dataset fields use, instead of a
        // second list of words here. Text it cannot turn into a value counts as false.
        const Variant t = coerceToFieldType(Variant(texto(v)), ftBoolean);
        return !t.isNullOrUnassigned() && t.toBool();
    }
    return false;
}

// The casts trust alvo.tipo to match the object at alvo.endereco, so a Valor should come from a
// description and not be put together by hand. Each converter returns a value even for bad input,
// so the old content is always replaced.
void gravar(const Valor& alvo, const Variant& v)
{
    using K = TTipoCampoRegistro;
    switch (alvo.tipo) {
    case K::Integer: *static_cast<int*>(alvo.endereco) = inteiroNaFaixa<int>(v); break;
    case K::ShortInt: *static_cast<std::int8_t*>(alvo.endereco) = inteiroNaFaixa<std::int8_t>(v); break;
    case K::String: *static_cast<QString*>(alvo.endereco) = texto(v); break;
    case K::Currency: *static_cast<Currency*>(alvo.endereco) = dinheiro(v).value_or(Currency()); break;
    case K::Double: *static_cast<double*>(alvo.endereco) = numero(v); break;
    case K::DateTime: *static_cast<TDateTime*>(alvo.endereco) = dataHora(v); break;
    case K::Boolean: *static_cast<bool*>(alvo.endereco) = logico(v); break;
    // Whole records and lists never arrive here: localizar and limparRegistro go down to single
    // values first.
    case K::Registro:
    case K::Lista: break;
    }
}

Variant lerValor(const Valor& alvo)
{
    using K = TTipoCampoRegistro;
    switch (alvo.tipo) {
    case K::Integer: return Variant(*static_cast<const int*>(alvo.endereco));
    // Widened to int so that the Variant holds a number and not a character-sized type.
    case K::ShortInt: return Variant(int(*static_cast<const std::int8_t*>(alvo.endereco)));
    case K::String: return Variant(*static_cast<const QString*>(alvo.endereco));
    case K::Currency: return Variant(*static_cast<const Currency*>(alvo.endereco));
    case K::Double: return Variant(*static_cast<const double*>(alvo.endereco));
    case K::DateTime: return Variant(*static_cast<const TDateTime*>(alvo.endereco));
    case K::Boolean: return Variant(*static_cast<const bool*>(alvo.endereco));
    case K::Registro:
    case K::Lista: break;
    }
    return Variant();
}

// The value of a column as the record takes it: a text field its plain text, every other field
// the column's value.
Variant valorDaColuna(const Field& coluna, TTipoCampoRegistro tipo)
{
    if (tipo == TTipoCampoRegistro::String)
        return coluna.IsNull() ? Variant(QString()) : Variant(coluna.AsString());
    return coluna.Value();
}

void exigirRegistroCorrente(const TDescricaoRegistro& d, const DataSet& dados)
{
    if (!dados.Active() || dados.IsEmpty())
        throw EDatabaseError(
            Format(QStringLiteral("Não há registro corrente para preencher o registro %s."), {d.Nome()}));
}

// Clears by writing an unassigned Variant through gravar, so empty means exactly what the
// converters give for no value: 0, false, a zero amount. Nested records and list elements are
// visited one by one.
void limparRegistro(const TDescricaoRegistro& d, void* registro)
{
    using K = TTipoCampoRegistro;
    for (const TCampoRegistro& c : d.Campos()) {
        void* membro = c.Membro(registro);
        if (c.Tipo == K::Registro)
            limparRegistro(*c.Registro, membro);
        else if (c.Tipo == K::Lista)
            for (int i = 0; i < c.Elementos; ++i)
                gravar({c.TipoElemento, c.Elemento(membro, i)}, Variant());
        else
            gravar({c.Tipo, membro}, Variant());
    }
}

} // namespace

// ---- The operations ----

namespace KyRegistroDetail {

Variant ler(const TDescricaoRegistro& descricao, const void* registro, const QString& campo)
{
    // Reading only: the address is handed back to lerValor, which does not write.
    return lerValor(localizar(descricao, const_cast<void*>(registro), campo));
}

void escrever(const TDescricaoRegistro& descricao, void* registro, const QString& campo, const Variant& valor)
{
    gravar(localizar(descricao, registro, campo), valor);
}

void limpar(const TDescricaoRegistro& descricao, void* registro)
{
    limparRegistro(descricao, registro);
}

// Lenient form: a field without a matching column is skipped and keeps its earlier value. The
// record is not cleared first, so call limpar before this when a record is reused.
void preencher(const TDescricaoRegistro& descricao, void* registro, const DataSet& dados)
{
    exigirRegistroCorrente(descricao, dados);
    for (const QString& caminho : descricao.Caminhos()) {
        if (const Field* coluna = dados.FindField(ColunaPadrao(caminho))) {
            const Valor alvo = localizar(descricao, registro, caminho);
            gravar(alvo, valorDaColuna(*coluna, alvo.tipo));
        }
    }
}

// Strict form: copies just the listed fields and expects every column to exist. If the same field
// is listed twice, the later entry wins.
void preencher(const TDescricaoRegistro& descricao, void* registro, const DataSet& dados,
               std::initializer_list<TOrigemCampo> campos)
{
    exigirRegistroCorrente(descricao, dados);
    // Every name is checked before the first write, so a fault leaves the record as it was.
    std::vector<std::pair<Valor, const Field*>> copias;
    copias.reserve(campos.size());
    for (const TOrigemCampo& c : campos) {
        const Valor alvo = localizar(descricao, registro, c.Campo);
        // An entry without a column name uses the default derived from its path, as in the lenient
        // form.
        const Field& coluna = dados.FieldByName(c.Coluna.isEmpty() ? ColunaPadrao(c.Campo) : c.Coluna);
        copias.emplace_back(alvo, &coluna);
    }
    // Only the converting writes are left, and bad values become zero or empty instead of raising.
    // The stored Field pointers are used while dados is still held by the caller.
    for (const auto& [alvo, coluna] : copias)
        gravar(alvo, valorDaColuna(*coluna, alvo.tipo));
}

} // namespace KyRegistroDetail
