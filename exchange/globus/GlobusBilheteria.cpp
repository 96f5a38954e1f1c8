/*
 * Turns rows of ticket sales into fixed-width text records and writes them to a file with a
 * checked name. CriarDadosBilheteria sets up the dataset and its order, and registros walks it,
 * calling registro for each row. There Campos reads the values, tipoBilhete picks the type letter
 * and LinhaRegistro cuts and pads each piece. The same layout code feeds either SaidaTexto, for
 * lines as text, or SaidaBytes, for the file's bytes, so a change to registro reaches both. Campos
 * keeps its field pointers from row to row, so linha() has to follow each cursor move.
 */
#include "GlobusBilheteria.h"

#include "ArquivoIntercambio.h"
#include "Characters.h"
#include "DateTime.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyCodePage.h"
#include "KyStrUtils.h"
#include "RecordStore.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace globus {

const QString SNenhumRegistro = QStringLiteral("Nenhum registro disponível para esta operação.");

// The column names are shared with the record code: NomesCampos spells the same names and finds
// them through FieldByName, so a rename here needs the same change in GLOBUS_CAMPOS_REGISTRO. Some
// columns, such as ExcBag and MultaDevolucao, are not read by the record. Bilhete_Situacao has
// room for the 11 letters of "SUBSTITUIDA", the longest situation the rules compare.
void CriarDadosBilheteria(TKyClientDataSet& Dados)
{
    Dados.Criar({
        {"Id", ftInteger, 0},
        {"VoucherSubstituido", ftInteger, 0},
        {"NumeroSistema", ftInteger, 0},
        {"Empresa_Codigo", ftString, 5},
        {"Modelo_Codigo", ftString, 10},
        {"Serie_Codigo", ftString, 5},
        {"Bilhete_Numero", ftString, 10},
        {"Bilhete_Tipo", ftString, 2},
        {"Bilhete_Descricao", ftString, 20},
        {"Bilhete_Situacao", ftString, 11},
        {"TipoEmissao", ftString, 13},
        {"TipoEmissaoPassagemAnterior", ftString, 13},
        {"DataVenda", ftDate, 0},
        {"HoraVenda", ftTime, 0},
        {"DataSaida", ftDate, 0},
        {"HoraSaida", ftTime, 0},
        {"DataViagem", ftDate, 0},
        {"HoraViagem", ftTime, 0},
        {"VendaEmAberto", ftBoolean, 0},
        {"Sentido", ftString, 5},
        {"Poltrona", ftString, 2},
        {"Tarifa", ftCurrency, 0},
        {"Seguro", ftCurrency, 0},
        {"TaxaEmbarque", ftCurrency, 0},
        {"Balsa", ftCurrency, 0},
        {"Pedagio", ftCurrency, 0},
        {"ExcBag", ftCurrency, 0},
        {"DescontoCheio", ftCurrency, 0},
        {"ValorPagoTarifa", ftCurrency, 0},
        {"ValorPassagemAnterior", ftCurrency, 0},
        {"MultaDevolucao", ftCurrency, 0},
        {"ICMSSaida", ftCurrency, 0},
        {"SeccEmitente_UF", ftString, 2},
        {"SeccEmitente_Tipo", ftString, 20},
        {"SeccEmitente_Codigo", ftString, 4},
        {"SeccEmitente_Nome", ftString, 45},
        {"SeccOrigem_Codigo", ftString, 4},
        {"SeccDestino_Codigo", ftString, 4},
        {"SeccEmbarque_Codigo", ftString, 4},
        {"SeccDesembarque_Codigo", ftString, 4},
        {"Alp_Numero", ftString, 10},
        {"Linha_Codigo", ftString, 5},
        {"Linha_Tipo", ftString, 10},
        {"Servico_Codigo", ftInteger, 0},
        {"Situacao_Codigo", ftString, 2},
        {"Veiculo_Categoria", ftString, 2},
        {"Passageiro_Nome", ftString, 45},
        {"OperadorBilheteiro", ftString, 20},
        {"Requisitada_Numero", ftString, 15},
        {"Requisitada_NumDocto", ftString, 20},
        {"Requisitada_Cliente_Id", ftString, 6},
        {"NSU", ftString, 36},
        {"Autorizacao", ftString, 12},
        {"NumeroCartao", ftString, 19},
        {"Tipo", ftString, 20},
        {"BPeCodigoChaveAcesso", ftInteger, 0},
        {"BPeDVChaveAcesso", ftInteger, 0},
        {"BPeValorBruto", ftCurrency, 0},
        {"BPeValorDesconto", ftCurrency, 0},
        {"BPeValorPago", ftCurrency, 0},
        {"BPeICMSBaseCalculo", ftCurrency, 0},
        {"BPeICMSAliquota", ftCurrency, 0},
        {"BPeICMSValor", ftCurrency, 0},
        {"BPeICMS_CST", ftInteger, 0},
        {"BPeReducaoBC_Percentual", ftCurrency, 0},
        {"BPeICMSOutraUF", ftCurrency, 0},
        {"BPeValorCreditoPresumido", ftCurrency, 0},
        {"BPeIndicaSN", ftInteger, 0},
        {"BPeValorTotalTrib", ftCurrency, 0},
        {"BPeInfAdicionaisFisco", ftString, 50},
        {"BPeTipoDesconto", ftInteger, 0},
        {"BPeTipoDescontoDescricao", ftString, 50},
        {"BPeChaveAcesso", ftString, 47},
        {"BPeProtocolo", ftLargeint, 0},
        {"BPeModalidadeTransporte", ftInteger, 0},
        {"BPeTipoEmissao", ftInteger, 0},
        {"BPeTipo", ftInteger, 0},
        {"BPeChaveAcessoST", ftString, 44},
        {"BPeTipoST", ftInteger, 0},
        {"BPeTipoViagem", ftInteger, 0},
        {"ECF_NumeroSerie", ftString, 30},
        {"ECF_COO_INICIAL", ftString, 7},
        {"ECF_COO_FINAL", ftString, 7},
        {"ECF_CRO", ftString, 7},
        {"ECF_CRZ", ftString, 7},
        {"ECF_GrandeTotal", ftCurrency, 0},
        {"ECF_VendaBrutaDiaria", ftCurrency, 0},
        {"ECF_ReducaoZ_Data", ftString, 8},
        {"NumeroCaixaFiscal", ftString, 4},
        {"NumeroAIDF", ftString, 20},
        {"Produto_Tipo", ftString, 30},
        {"Produto_SubTipo", ftString, 15},
        {"Produto_Informatizado", ftInteger, 0},
        {"FormaPagamento", ftString, 15},
        {"CodigoEstabelecimento", ftString, 15},
        {"ValorAcerto", ftString, 42},
        {"Parcelas", ftString, 8},
        {"Percentual", ftString, 9},
        {"Ordem", ftInteger, 0, nullptr, 0, coOculto},
    });
    // registros writes the rows in this order. Bilhete_Numero is a text column, so numbers sort as
    // text ("10" before "9"), and the hidden Ordem decides between rows that agree in the first
    // three.
    Dados.setIndexFieldNames(QStringLiteral("DataVenda;HoraVenda;Bilhete_Numero;Ordem"));
}

// Gives registro its lookup from a printer's Serial to its Caixa. A serial read twice keeps the
// value read last, and the query asks for no order. An empty table gives an empty hash, and
// registro then writes "0000".
QHash<QString, QString> CarregarCaixasImpressoras(SqlConnection& Conexao)
{
    QHash<QString, QString> caixas;
    auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT Serial, Caixa FROM GlobusImpressoraFiscal"));
    for (; !q->Eof(); q->Next())
        caixas.insert(q->FieldByName("Serial").AsString(), q->FieldByName("Caixa").AsString());
    return caixas;
}

QByteArray ArquivoGlobus(const QStringList& Linhas)
{
    return LinhasWin1252(Linhas);
}

QString SemControle(const QString& Texto)
{
    return SemCaracteresControle(Texto);
}

// An empty Parte stands for the four separators | ; - and /, so "12-3/A" gives "123A". Any other
// Parte is removed wherever it occurs, and the separators then stay.
QString RemoverCaracteres(const QString& Texto, const QString& Parte)
{
    // A text with none of the separators goes back as it is, which spares the usual row four
    // searches and a changed copy.
    if (Parte.isEmpty() && std::none_of(Texto.cbegin(), Texto.cend(), [](QChar c) {
            return c == QLatin1Char('|') || c == QLatin1Char(';') || c == QLatin1Char('-') || c == QLatin1Char('/');
        }))
        return Texto;
    QString s = Texto;
    if (Parte.isEmpty()) {
        for (const char* p : {"|", ";", "-", "/"})
            s.remove(QLatin1String(p));
    } else {
        s.remove(Parte);
    }
    return s;
}

// Stops before the last character, so "0012" gives "12" and "000" gives "0" instead of nothing.
// For an empty text the limit is -1, the loop does not run and the result is empty.
QString RemoverZerosEsquerda(const QString& Texto)
{
    int i = 0;
    while (i < Texto.size() - 1 && Texto.at(i) == QLatin1Char('0'))
        ++i;
    return Texto.mid(i);
}

namespace registroBilheteria {

// The fields a record reads, each looked up on its first use and held for the whole file.
// clang-format off
#define GLOBUS_CAMPOS_REGISTRO(X) \
    X(Servico_Codigo) X(DataSaida) X(SeccOrigem_Codigo) X(SeccDestino_Codigo) X(Poltrona) X(DataViagem) \
    X(HoraViagem) X(HoraSaida) X(SeccEmitente_Codigo) X(DataVenda) X(HoraVenda) X(Bilhete_Situacao) X(Tarifa) \
    X(TaxaEmbarque) X(Seguro) X(Pedagio) X(SeccEmbarque_Codigo) X(SeccDesembarque_Codigo) X(Balsa) \
    X(FormaPagamento) X(Percentual) X(ValorAcerto) X(Parcelas) X(Linha_Codigo) X(NumeroSistema) \
    X(Bilhete_Numero) X(CodigoEstabelecimento) X(Autorizacao) X(NSU) X(Requisitada_Cliente_Id) \
    X(Requisitada_Numero) X(Passageiro_Nome) X(Serie_Codigo) X(NumeroAIDF) X(Modelo_Codigo) X(ECF_NumeroSerie) \
    X(ECF_ReducaoZ_Data) X(ECF_COO_INICIAL) X(ECF_COO_FINAL) X(ECF_CRO) X(ECF_CRZ) X(ECF_GrandeTotal) \
    X(ECF_VendaBrutaDiaria) X(NumeroCartao) X(BPeChaveAcesso) X(BPeProtocolo) X(BPeModalidadeTransporte) \
    X(BPeTipoEmissao) X(BPeTipo) X(BPeChaveAcessoST) X(BPeTipoST) X(BPeTipoViagem) X(BPeValorBruto) \
    X(BPeValorDesconto) X(BPeValorPago) X(BPeTipoDesconto) X(BPeTipoDescontoDescricao) X(BPeICMS_CST) \
    X(BPeReducaoBC_Percentual) X(BPeICMSBaseCalculo) X(BPeICMSAliquota) X(BPeICMSValor) \
    X(BPeValorCreditoPresumido) X(BPeICMSOutraUF) X(BPeIndicaSN) X(BPeValorTotalTrib) X(BPeInfAdicionaisFisco) \
    X(BPeCodigoChaveAcesso) X(BPeDVChaveAcesso) X(Bilhete_Tipo) X(Bilhete_Descricao) X(Tipo) X(Produto_Tipo) \
    X(VendaEmAberto) X(Produto_Informatizado) X(VoucherSubstituido) X(TipoEmissao) \
    X(TipoEmissaoPassagemAnterior) X(ValorPagoTarifa) X(ValorPassagemAnterior)
// clang-format on

enum Campo : int {
// The enum and NomesCampos are both made from the one list, so a field's number and its name
// cannot drift apart. NumCampos comes last and is therefore the number of fields, which sizes the
// pointer array in Campos.
#define GLOBUS_ENUM(Nome) Nome,
    GLOBUS_CAMPOS_REGISTRO(GLOBUS_ENUM)
#undef GLOBUS_ENUM
        NumCampos
};

constexpr const char* NomesCampos[] = {
#define GLOBUS_NOME(Nome) #Nome,
    GLOBUS_CAMPOS_REGISTRO(GLOBUS_NOME)
#undef GLOBUS_NOME
};

// The current row's values as the fields give them, read where the dataset keeps them (no copy of
// each value) when it keeps them so, else through the fields.
class Campos {
public:
    // Holds the dataset by reference and later its fields by pointer, so both must outlive this
    // reader and the fields must not be recreated while it is in use.
    explicit Campos(DataSet& D) : m_d(D) {}

    Field& operator[](Campo C) const
    {
        // A reference to the slot, so the assignment below fills the cache itself. The search by
        // name then happens once per field and not once per row.
        Field*& f = m_campos[C];
        if (!f)
            f = &m_d.FieldByName(QLatin1String(NomesCampos[C]));
        return *f;
    }
    // After the cursor moved.
    void linha()
    {
        // Kept values are used only in browse state and only if the row comes with its kinds.
        // Otherwise the flag turns false and guardado returns nothing, which sends the reads
        // through the fields. Without this call after a move, m_kept would still describe the
        // former row.
        m_emMemoria =
            m_d.State() == TDataSetState::dsBrowse && m_d.ViewKeptRow(m_d.ViewCurrentRow(), m_kept) && m_kept.kinds;
    }
    // The text of the field's AsString: a kept text in a buffer of the reader's own, valid until the
    // next text read; `copia` holds any other.
    QStringView texto(Campo C, QString& copia) const { return texto(C, copia, m_texto); }
    // The same, a kept text written into `em`.
    QStringView texto(Campo C, QString& copia, QString& em) const
    {
        // A text kept for a date or time field is left to AsString, since the field decides how
        // such a value is written.
        const Field& f = (*this)[C];
        const auto v = guardado(f);
        if (v && v->type() == Variant::Type::String && !isDateTimeType(f.DataType()))
            return v->text(em);
        // No value is the empty text AsString gives for every kind.
        if (v && v->isNullOrUnassigned())
            return {};
        // The view returned points into `copia`, so the caller's string must live as long as the
        // view is used.
        copia = f.AsString();
        return copia;
    }
    // A text of the reader's own for the row, kept with its room from row to row.
    QString& rascunho(std::size_t I) const { return m_rascunhos[I]; }
    QString texto(Campo C) const
    {
        // Makes a string of its own, so the result outlasts the next read, unlike the views above.
        QString copia;
        return texto(C, copia).toString();
    }
    // A kept text of plain ASCII (as its AsString gives it), read where it lies.
    bool ascii(Campo C, QLatin1StringView& T) const
    {
        // False means "use texto() instead" and not "empty": an empty value returns true with an
        // empty T. For a whole number T points into m_numero, so the next whole number read here
        // overwrites it.
        const Field& f = (*this)[C];
        const auto v = guardado(f);
        const char* p = nullptr;
        std::uint32_t n = 0;
        if (!v || isDateTimeType(f.DataType()))
            return false;
        // No value is AsString's empty text, a whole number its digits as QString::number writes them.
        if (v->isNullOrUnassigned()) {
            T = {};
            return true;
        }
        if (v->type() == Variant::Type::Int) {
            // to_chars writes no closing zero, so the length comes from the returned pointer. The
            // longest 64-bit value, with its sign, takes 20 of the 24 places.
            const auto r = std::to_chars(m_numero, m_numero + sizeof m_numero, v->int64());
            T = QLatin1StringView(m_numero, qsizetype(r.ptr - m_numero));
            return true;
        }
        if (!v->utf8(p, n))
            return false;
        // From 0x80 on, one character takes several UTF-8 bytes, so a byte count would no longer
        // be a width. Such a text is refused here and read as UTF-16.
        for (std::uint32_t i = 0; i < n; ++i)
            if (static_cast<unsigned char>(p[i]) >= 0x80)
                return false;
        T = QLatin1StringView(p, qsizetype(n));
        return true;
    }
    // As the field's IsNull, AsCurrency, AsDateTime, AsBoolean and AsInteger: a kept value of its
    // field's own kind is read in place, any other through the field.
    bool nulo(Campo C) const
    {
        const Field& f = (*this)[C];
        const auto v = guardado(f);
        return v ? v->isNullOrUnassigned() : f.IsNull();
    }
    Currency dinheiro(Campo C) const
    {
        // A kept text is left to the field's own conversion. Other kinds that are not Currency are
        // converted through Variant, and momento and logico follow the same pattern.
        const Field& f = (*this)[C];
        const auto v = guardado(f);
        if (!v || v->type() == Variant::Type::String)
            return f.AsCurrency();
        return v->type() == Variant::Type::Currency ? v->currency() : v->toVariant().toCurrency();
    }
    TDateTime momento(Campo C) const
    {
        const Field& f = (*this)[C];
        const auto v = guardado(f);
        if (!v || v->type() == Variant::Type::String)
            return f.AsDateTime();
        return v->type() == Variant::Type::DateTime ? v->dateTime() : v->toVariant().toDateTime();
    }
    bool logico(Campo C) const
    {
        const Field& f = (*this)[C];
        const auto v = guardado(f);
        if (!v || v->type() == Variant::Type::String)
            return f.AsBoolean();
        return v->type() == Variant::Type::Bool ? v->boolean() : v->toVariant().toBool();
    }
    int inteiro(Campo C) const
    {
        const Field& f = (*this)[C];
        // No value counts as 0, so a caller that must tell "unset" from 0 asks nulo() first, as
        // tipoBilhete does for Produto_Informatizado. A number outside the range of int is not cut
        // here but handed to AsInteger.
        if (const auto v = guardado(f); v && (v->type() == Variant::Type::Int || v->isNullOrUnassigned())) {
            const std::int64_t i = v->type() == Variant::Type::Int ? v->int64() : 0;
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return int(i);
        }
        return f.AsInteger();
    }

private:
    // The field's value where the row keeps it, or none: read it through the field.
    std::optional<recordstore::StoredValue> guardado(const Field& f) const
    {
        // The index test must come before the column lookup below, as m_kept.columns is read at
        // that index. A calculated field is taken from the field itself.
        if (!m_emMemoria || f.Calculated() || f.index() >= m_kept.count)
            return std::nullopt;
        const int coluna = m_kept.columns[f.index()];
        if (coluna < 0)
            return std::nullopt;
        return recordstore::valueAt(m_kept.cells.ends, m_kept.kinds, m_kept.cells.text, coluna);
    }

    DataSet& m_d;
    // Mutable because the read methods are const and yet fill these caches and buffers. One reader
    // therefore must not be shared between threads.
    mutable std::array<Field*, NumCampos> m_campos{};
    mutable QString m_texto;
    mutable char m_numero[24] = {};
    // Eight slots, numbered 0 to 7, and tipoBilhete uses each of them. A ninth text there needs a
    // larger array, since the index is not checked.
    mutable std::array<QString, 8> m_rascunhos;
    KeptRow m_kept;
    bool m_emMemoria = false;
};

// Every code unit of T or'd together: below 0x80 a plain ASCII text, below 0xD800 one without surrogates.
char16_t unidades(QStringView T)
{
    // The result is at least as large as the largest unit, so a low result proves that each unit
    // is low. The reverse does not hold: U+5800 and U+8000 give 0xD800 with no surrogate present,
    // which is why callers then ask hasSurrogates.
    char16_t alto = 0;
    for (QChar c : T)
        alto |= c.unicode();
    return alto;
}

// Where a line goes: the text of a record (the preview's lines), or the file's bytes written
// straight in Windows-1252, as AppendWin1252 writes the whole line's text. A piece's lone half of a
// surrogate pair is U+FFFD in the text and "?" in the file, never joined to the next piece's.
class SaidaTexto {
public:
    explicit SaidaTexto(QString& S) : m_s(S) {}
    void inicio()
    {
        // Empties the string and makes room for one whole record, so the many small appends that
        // follow need not grow it piece by piece.
        m_s.resize(0);
        m_s.reserve(TamanhoRegistroBilheteria);
    }
    void fim() {}
    void repetir(char C, qsizetype N) { m_s.resize(m_s.size() + N, QLatin1Char(C)); }
    void ascii(const char* P, qsizetype N, bool SemControle)
    {
        // Marks where this piece begins, so that only its own characters are blanked and not the
        // line before it.
        const qsizetype de = m_s.size();
        m_s.append(QLatin1StringView(P, N));
        if (SemControle)
            for (QChar *c = m_s.data() + de, *fim = m_s.data() + m_s.size(); c != fim; ++c)
                if (c->unicode() < 0x20 || c->unicode() == 0x7F)
                    *c = QLatin1Char(' ');
    }
    // Alto: unidades(T), taken once by the line.
    void texto(QStringView T, bool SemControle, char16_t Alto)
    {
        const qsizetype de = m_s.size();
        // The repair is done on a copy, as T may be a view of the reader's buffer. The cheap test
        // on Alto spares most Latin text the search for surrogates.
        if (Alto >= 0xD800 && hasSurrogates(T)) {
            QString t = T.toString();
            replaceLoneSurrogates(t);
            m_s.append(t);
        } else {
            m_s.append(T);
        }
        if (SemControle)
            for (QChar *c = m_s.data() + de, *fim = m_s.data() + m_s.size(); c != fim; ++c)
                if (c->unicode() < 0x20 || (c->unicode() >= 0x7F && c->unicode() <= 0x9F))
                    *c = QLatin1Char(' ');
    }

private:
    QString& m_s;
};

// Writes records one after another into a single byte array. Between inicio() and fim() the array
// is longer than its content and is written through raw pointers, so nobody else may append to it
// in that time. After fim() it holds just what was written and can be extended, as
// ArquivoBilheteria does with CR LF.
class SaidaBytes {
public:
    explicit SaidaBytes(QByteArray& B) : m_b(B) {}
    // The line is written through a pointer into room made for it, which fim() cuts to what it took.
    void inicio()
    {
        // With m_p null, abrir starts at the present end of the array, so a new line follows
        // earlier lines and whatever was appended after them.
        m_p = m_fim = nullptr;
        abrir(0);
    }
    void fim()
    {
        // Cuts off the unused room. The pointers are dropped because the caller's next append may
        // move the array's memory.
        m_b.truncate(m_p - m_b.constData());
        m_p = m_fim = nullptr;
    }
    void repetir(char C, qsizetype N) { std::memset(espaco(N), C, std::size_t(N)); }
    void ascii(const char* P, qsizetype N, bool SemControle)
    {
        if (N == 0)
            return;
        char* p = espaco(N);
        std::memcpy(p, P, std::size_t(N));
        if (SemControle)
            semControle(p, N);
    }
    void texto(QStringView T, bool SemControle, char16_t Alto)
    {
        if (T.isEmpty())
            return;
        // Below 0x80 a UTF-16 unit and its Windows-1252 byte have the same value, so the text is
        // narrowed in place without the encoder.
        if (Alto < 0x80) {
            char* p = espaco(T.size());
            for (qsizetype i = 0; i < T.size(); ++i)
                p[i] = char(T[i].unicode());
            if (SemControle)
                semControle(p, T.size());
            return;
        }
        // Control characters are blanked before encoding because the ranges differ: U+0080 to
        // U+009F are controls in Unicode, but in Windows-1252 bytes from 0x80 on include printable
        // characters such as the euro sign. Blanking the bytes would erase those.
        m_texto.resize(0);
        m_texto.append(T);
        if (SemControle)
            for (QChar& c : m_texto)
                if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
                    c = QLatin1Char(' ');
        // The room taken is the encoder's byte count, not the number of UTF-16 units, because a
        // surrogate pair is two units but one character in the line.
        m_bytes.resize(0);
        AppendWin1252(m_bytes, m_texto);
        if (!m_bytes.isEmpty())
            std::memcpy(espaco(m_bytes.size()), m_bytes.constData(), std::size_t(m_bytes.size()));
    }

private:
    static void semControle(char* p, qsizetype n)
    {
        // The cast matters where char is signed: a byte from 0x80 on would be negative there and
        // pass for a control character.
        for (char* fim = p + n; p != fim; ++p)
            if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F)
                *p = ' ';
    }
    char* espaco(qsizetype n)
    {
        // Hands out the next n bytes and moves the write position past them. Each caller must fill
        // the whole stretch, because nothing else clears it.
        if (m_fim - m_p < n)
            abrir(n);
        char* p = m_p;
        m_p += n;
        return p;
    }
    // Room for at least a whole line more than what is written.
    void abrir(qsizetype n)
    {
        // The position is taken as an offset before the resize, since growing may move the memory
        // and leave m_p pointing at the old block.
        const qsizetype usados = m_p ? m_p - m_b.constData() : m_b.size();
        m_b.resize(usados + std::max<qsizetype>(n, TamanhoRegistroBilheteria + 2));
        m_p = m_b.data() + usados;
        m_fim = m_b.data() + m_b.size();
    }

    QByteArray& m_b;
    char* m_p = nullptr;
    char* m_fim = nullptr;
    QString m_texto;
    QByteArray m_bytes;
};

// The line being written: every piece appended in place, as the helpers of the text utilities cut
// and pad (a text longer than its width keeps its first characters).
template <typename Saida> class LinhaRegistro {
public:
    explicit LinhaRegistro(Saida& S) : m_s(S) {}
    void repetir(char C, qsizetype N)
    {
        // Padding is often asked for as width minus length, which is zero or negative for a text
        // that fills its width. This test turns that into no padding and keeps negative counts
        // away from memset.
        if (N > 0)
            m_s.repetir(C, N);
    }
    void brancos(qsizetype N) { repetir(' ', N); }
    void zeros(qsizetype N) { repetir('0', N); }
    void texto(QStringView T) { m_s.texto(T, false, unidades(T)); }
    void texto(const char* T) { m_s.ascii(T, qsizetype(std::strlen(T)), false); }
    // A date as "ddmmyyyy" or a time as "hhnn", zero-padded as the format gives them.
    void digitos(int Valor, int Largura)
    {
        // Digits come out lowest first, so they are collected in t and turned round in d: 7 with
        // width 2 gives "07". A negative value becomes 0, and a value wider than Largura is
        // written in full.
        char t[12];
        int n = 0;
        unsigned v = unsigned(std::max(Valor, 0));
        do {
            t[n++] = char('0' + v % 10);
            v /= 10;
        } while (v > 0);
        zeros(Largura - n);
        char d[12];
        for (int i = 0; i < n; ++i)
            d[i] = t[n - 1 - i];
        m_s.ascii(d, n, false);
    }
    // PadRight and PadLeft of the text without its control characters; a plain ASCII text as it
    // is kept, copied straight into the line.
    void direita(QStringView T, qsizetype N, char Ch = ' ')
    {
        if (N <= 0)
            return;
        // Pads by characters and not by UTF-16 units, so the column keeps its width when the text
        // holds a surrogate pair. "AB" in 5 gives "AB" and three blanks.
        const Corte c = cortar(T, N);
        m_s.texto(c.Texto, true, c.Alto);
        repetir(Ch, N - c.Caracteres);
    }
    void direita(QLatin1StringView T, qsizetype N, char Ch = ' ')
    {
        if (N <= 0)
            return;
        m_s.ascii(T.data(), std::min(T.size(), N), true);
        repetir(Ch, N - std::min(T.size(), N));
    }
    // The fill goes first, so "42" in 5 gives "00042". A text that is too long still loses its end
    // and not its beginning: "123456" in 5 gives "12345".
    void esquerda(QStringView T, qsizetype N, char Ch = '0', bool SemControle = true)
    {
        if (N <= 0)
            return;
        const Corte c = cortar(T, N);
        repetir(Ch, N - c.Caracteres);
        m_s.texto(c.Texto, SemControle, c.Alto);
    }
    void esquerda(QLatin1StringView T, qsizetype N)
    {
        if (N <= 0)
            return;
        repetir('0', N - std::min(T.size(), N));
        m_s.ascii(T.data(), std::min(T.size(), N), true);
    }

private:
    struct Corte {
        QStringView Texto;
        qsizetype Caracteres;
        char16_t Alto;
    };
    // The first N characters as the file writes them (a surrogate pair is one), the units looked
    // at once for the line's writer too; only a text that may hold a surrogate looks further.
    static Corte cortar(QStringView T, qsizetype N)
    {
        // Without surrogates in the first N units, units and characters are the same count and the
        // cut is done.
        const QStringView v = T.first(std::min(T.size(), N));
        const char16_t alto = unidades(v);
        if (alto < 0xD800 || !hasSurrogates(v))
            return {v, v.size(), alto};
        qsizetype caracteres = 0;
        // Cuts again from T and not from v, because N characters may need more than N units: a
        // pair followed by "ABC" cut to 3 characters keeps 4 units. The units are then taken anew,
        // as this piece can be longer than v.
        const QStringView w = T.first(characterPrefix(T, N, caracteres));
        return {w, caracteres, unidades(w)};
    }
    Saida& m_s;
};

// Money with a thousands "." and a decimal "," to two places, rounded half away from zero, into
// `Texto` (room for 32); its length.
qsizetype dinheiro(Currency v, bool milhar, char* Texto)
{
    // The raw value counts ten-thousandths, so adding 50 and dividing by 100 gives rounded cents.
    // The sign is set aside first, which makes the rounding go away from zero on both sides.
    // 1234.565 is 12345650, becomes 123457 cents and is written "1.234,57", or "1234,57" without
    // Milhar.
    std::int64_t r = v.raw();
    const bool neg = r < 0;
    if (neg)
        r = -r;
    const std::int64_t centavos = (r + 50) / 100;
    char inverso[32];
    qsizetype n = 0;
    // The text is built from its last character to its first, since digits fall out of the
    // division in that order, and is turned round at the end.
    inverso[n++] = char('0' + centavos % 10);
    inverso[n++] = char('0' + centavos / 10 % 10);
    inverso[n++] = ',';
    std::int64_t inteiro = centavos / 100;
    int digitos = 0;
    do {
        // The dot is placed before the next digit and not after the third, so 123 gets no leading
        // dot.
        if (milhar && digitos > 0 && digitos % 3 == 0)
            inverso[n++] = '.';
        inverso[n++] = char('0' + inteiro % 10);
        inteiro /= 10;
        ++digitos;
    } while (inteiro > 0);
    if (neg)
        inverso[n++] = '-';
    for (qsizetype i = 0; i < n; ++i)
        Texto[i] = inverso[n - 1 - i];
    return n;
}

// A text column, left-aligned and filled with blanks. The ASCII path copies the kept bytes and
// skips UTF-16, and both paths give the same characters.
template <typename S> void A(LinhaRegistro<S>& L, const Campos& D, Campo C, int N)
{
    if (QLatin1StringView ascii; D.ascii(C, ascii)) {
        L.direita(ascii, N);
        return;
    }
    QString copia;
    L.direita(D.texto(C, copia), N);
}
// A numeric or code column filled with zeros on the left. An empty or null value therefore becomes
// zeros over the whole width.
template <typename S> void Z(LinhaRegistro<S>& L, const Campos& D, Campo C, int N)
{
    if (QLatin1StringView ascii; D.ascii(C, ascii)) {
        L.esquerda(ascii, N);
        return;
    }
    QString copia;
    L.esquerda(D.texto(C, copia), N);
}
// A money column, zero-filled on the left with dots between thousands: 1234.5 in 14 gives
// "0000001.234,50". T writes the same without the dots.
template <typename S> void M(LinhaRegistro<S>& L, const Campos& D, Campo C, int N, bool Milhar = true)
{
    char t[32];
    L.esquerda(QLatin1StringView(t, dinheiro(D.dinheiro(C), Milhar, t)), N);
}
template <typename S> void T(LinhaRegistro<S>& L, const Campos& D, Campo C, int N)
{
    M(L, D, C, N, false);
}
// A null date must still fill its eight places, or the columns after it would shift. 5 March 2024
// gives "05032024".
template <typename S> void Dt(LinhaRegistro<S>& L, const Campos& D, Campo C)
{
    if (D.nulo(C)) {
        L.zeros(8);
        return;
    }
    const TDateTime::Parts p = D.momento(C).decode();
    L.digitos(p.day, 2);
    L.digitos(p.month, 2);
    L.digitos(p.year, 4);
}
// Four places for hour and minute, with the seconds dropped: 09:05:40 gives "0905". A null time
// gives four zeros.
template <typename S> void Hr(LinhaRegistro<S>& L, const Campos& D, Campo C)
{
    if (D.nulo(C)) {
        L.zeros(4);
        return;
    }
    const TDateTime::Parts p = D.momento(C).decode();
    L.digitos(p.hour, 2);
    L.digitos(p.minute, 2);
}

bool igual(QStringView s, QStringView t)
{
    // Texts of other lengths never fold to the same; ASCII letters fold by their case bit alone,
    // and only a pair past ASCII asks the full folding.
    if (s.size() != t.size())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t a = s[i].unicode(), b = t[i].unicode();
        if (a == b)
            continue;
        if (a >= 0x80 || b >= 0x80)
            return s.compare(t, Qt::CaseInsensitive) == 0;
        // Only A to Z are moved, so other characters that also lie 32 apart, such as "[" and "{",
        // stay different.
        if (a >= u'A' && a <= u'Z')
            a = char16_t(a + 32);
        if (b >= u'A' && b <= u'Z')
            b = char16_t(b + 32);
        if (a != b)
            return false;
    }
    return true;
}
bool em(QStringView s, std::initializer_list<QStringView> itens)
{
    return std::any_of(itens.begin(), itens.end(), [s](QStringView i) { return igual(s, i); });
}
bool comeca(QStringView s, QStringView t)
{
    return s.startsWith(t, Qt::CaseInsensitive);
}

// The texts the rules compare, without control characters, as they read them.
QString textoLimpo(const Campos& D, Campo C)
{
    // Returns a string of its own, so it can be kept while other texts are read and the scratch
    // slots are reused.
    return SemControle(D.texto(C));
}
// The same into the row's scratch text `I`, which keeps its room: no text made per row.
QStringView textoLimpo(const Campos& D, Campo C, std::size_t I)
{
    QString copia;
    QString& s = D.rascunho(I);
    // A kept text is written into the scratch text itself; any other is copied there.
    const QStringView t = D.texto(C, copia, s);
    // When the text did not land in s, the slot still holds what was there before, perhaps from
    // the former row. It is replaced here, also by an empty text, and before the local `copia`
    // goes away.
    if (t.data() != s.constData() || t.size() != s.size()) {
        s.resize(0);
        s.append(t);
    }
    for (QChar& c : s)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = QLatin1Char(' ');
    return s;
}

// Two situations give "C", whatever their case, and the others a blank. It stands apart from the
// type letter: a cancelled voucher gets "C" here and "R" from tipoBilhete.
QString situacaoBilhete(const Campos& D)
{
    return em(textoLimpo(D, Bilhete_Situacao, 0), {u"CANCELADA", u"DEVOLVIDA"}) ? QStringLiteral("C")
                                                                                : QStringLiteral(" ");
}

// Picks the type letter by running through the rules in order, where a later match replaces an
// earlier one, so the order of the tests is part of the result. A NORMAL ticket of type "01" sold
// open first gets A, and if its model begins with "BPE" it ends as V. A row that no rule matches
// returns a null QChar, which each caller turns into its own form of "nothing".
QChar tipoBilhete(const Campos& D)
{
    const QStringView situacao = textoLimpo(D, Bilhete_Situacao, 0);
    const QStringView tipo = textoLimpo(D, Bilhete_Tipo, 1);
    const QStringView descricao = textoLimpo(D, Bilhete_Descricao, 2);
    const QStringView modelo = textoLimpo(D, Modelo_Codigo, 3);
    const QStringView linhaTipo = textoLimpo(D, Tipo, 4);
    const QStringView produto = textoLimpo(D, Produto_Tipo, 5);
    const bool aberto = D.logico(VendaEmAberto);
    const Currency tarifa = D.dinheiro(Tarifa);
    const bool vendaAlp = em(descricao, {u"ALP", u"Televenda", u"Internet"});
    QChar r;
    if (igual(situacao, u"NORMAL")) {
        if (igual(tipo, u"01") && aberto)
            r = u'A';
        // Type "11" splits on the fare: above zero J, exactly zero L. Type "10" below does the
        // same with H and F.
        if (igual(tipo, u"11") && tarifa > Currency())
            r = u'J';
        else if (igual(tipo, u"11") && tarifa == Currency())
            r = u'L';
        if (em(tipo, {u"08", u"09", u"16"}))
            r = u'P';
        if (em(tipo, {u"05", u"17"}))
            r = u'B';
        if (em(tipo, {u"06", u"22"}))
            r = u'D';
        if (igual(tipo, u"10") && tarifa == Currency())
            r = u'F';
        if (igual(tipo, u"10") && tarifa > Currency())
            r = u'H';
        if (igual(tipo, u"18"))
            r = u'T';
        // The general case comes before the special one: type "02" gets O, and the next test
        // replaces it with Q when the sale is open. Swapping the two would lose Q.
        if (igual(tipo, u"02"))
            r = u'O';
        if (igual(tipo, u"02") && aberto)
            r = u'Q';
        // The null test is needed because inteiro() gives 0 for no value, and an unset field would
        // otherwise pass for 0 and take U below.
        const bool passagem = igual(produto, u"Passagem") && !D.nulo(Produto_Informatizado);
        if (passagem && D.inteiro(Produto_Informatizado) == 0 && em(tipo, {u"01", u"14"}))
            r = u'U';
        const bool v = em(tipo, {u"01", u"12", u"14"});
        if (passagem && D.inteiro(Produto_Informatizado) == 1 && v)
            r = u'V';
        if ((comeca(modelo, u"ECF") || comeca(modelo, u"BPE") || comeca(modelo, u"EMB")) && v)
            r = u'V';
        if ((vendaAlp && igual(linhaTipo, u"Passagem")) || D.inteiro(VoucherSubstituido) == 1)
            r = u'S';
        // Runs after the model rule and the S rule so that a voucher replaces both V and S.
        if (igual(modelo, u"VOUCHER") && v)
            r = u'R';
        if (igual(modelo, u"VOUCHER") && vendaAlp)
            r = u'R';
        if (em(tipo, {u"07", u"13"}))
            r = u'V';
        // With both the present and the former issue "BPE", equal amounts give M and different
        // ones N. As the last rule for NORMAL it replaces the letters above, though the rules
        // after this block can still replace it.
        if (igual(textoLimpo(D, TipoEmissao, 6), u"BPE")
            && igual(textoLimpo(D, TipoEmissaoPassagemAnterior, 7), u"BPE"))
            r = D.dinheiro(ValorPagoTarifa) == D.dinheiro(ValorPassagemAnterior) ? u'M' : u'N';
    } else if (em(situacao, {u"CANCELADA", u"DEVOLVIDA"})) {
        // C is only the starting letter here: sales by ALP, Televenda or Internet and vouchers
        // turn it into R.
        r = u'C';
        if (vendaAlp)
            r = u'R';
        if (igual(modelo, u"VOUCHER"))
            r = u'R';
    } else if (igual(situacao, u"SUBSTITUIDA") && igual(modelo, u"VOUCHER")) {
        r = u'R';
    }
    // From here on the rules apply in any situation, so they also replace letters given to
    // cancelled tickets.
    if (igual(linhaTipo, u"ALP") && igual(descricao, u"Internet"))
        r = u'W';
    if (igual(linhaTipo, u"ALP") && em(descricao, {u"Agência", u"Televenda"}))
        r = u'R';
    // The situation is looked for inside the constant and not the other way round, so a shortened
    // "SUBST" matches too. An empty text is contained in any text and has to be ruled out first.
    if (!situacao.isEmpty() && QStringView(u"SUBSTITUIDA").contains(situacao, Qt::CaseInsensitive))
        r = u'R';
    return r;
}

// The line of the current row into S (emptied first).
template <typename Saida> void registro(Saida& S, const Campos& D, const QHash<QString, QString>& Caixas)
{
    // The sequence of calls below is the record layout: each one appends its width right after the
    // one before, with no positions stored. Adding, dropping or resizing a piece moves the columns
    // behind it, so both branches of the printer block must also stay equally wide.
    S.inicio();
    LinhaRegistro<Saida> L(S);
    QString copia;
    // Taken by value before anything is written, since the scratch texts behind it are reused:
    // situacaoBilhete writes slot 0 again.
    const QChar letra = tipoBilhete(D);
    Z(L, D, Servico_Codigo, 4);
    Dt(L, D, DataSaida);
    Z(L, D, SeccOrigem_Codigo, 5);
    Z(L, D, SeccDestino_Codigo, 5);
    Z(L, D, Poltrona, 2);
    Dt(L, D, DataViagem);
    Hr(L, D, HoraViagem);
    L.brancos(1 + 15);
    Hr(L, D, HoraSaida);
    Z(L, D, SeccEmitente_Codigo, 5);
    L.brancos(3);
    Dt(L, D, DataVenda);
    Hr(L, D, HoraVenda);
    L.texto(situacaoBilhete(D));
    // A null QChar would go into the line as a zero character, because this text is written
    // without blanking control characters. The blank keeps the place filled.
    const QChar tipo = letra.isNull() ? QChar(u' ') : letra;
    L.texto(QStringView(&tipo, 1));
    M(L, D, Tarifa, 14);
    M(L, D, TaxaEmbarque, 12);
    M(L, D, Seguro, 12);
    M(L, D, Pedagio, 12);
    L.zeros(12);
    Z(L, D, SeccEmbarque_Codigo, 5);
    Z(L, D, SeccDesembarque_Codigo, 5);
    M(L, D, Balsa, 5);
    L.zeros(8);
    A(L, D, FormaPagamento, 6);
    Z(L, D, Percentual, 9);
    // This view may lie in the reader's buffer or in `copia`, and the next D.texto call reuses
    // both, so it must be written before Parcelas is read.
    const QStringView acerto = D.texto(ValorAcerto, copia);
    // A text with a minus sign anywhere is replaced by zeros over the full width. Any other is
    // left-aligned and filled with zeros on the right.
    if (acerto.contains(QLatin1Char('-')))
        L.zeros(42);
    else
        L.direita(acerto, 42, '0');
    // Zeros go on the right here as well, so "03" becomes "030000".
    L.direita(D.texto(Parcelas, copia), 6, '0');
    L.brancos(1);
    // Separators are removed before the cut to 5, so they take no room from the code: "12-34/a"
    // gives "1234A".
    L.direita(RemoverCaracteres(textoLimpo(D, Linha_Codigo).toUpper()), 5);
    L.brancos(8);
    L.zeros(6 + 6 + 5);
    Z(L, D, SeccEmitente_Codigo, 5);
    L.brancos(1);
    Z(L, D, NumeroSistema, 14);
    Z(L, D, Bilhete_Numero, 10);
    A(L, D, CodigoEstabelecimento, 15);
    L.brancos(15 + 15);
    A(L, D, Autorizacao, 12);
    L.brancos(12 + 12);
    A(L, D, NSU, 12);
    L.brancos(12 + 12);
    Z(L, D, Requisitada_Cliente_Id, 6);
    A(L, D, Requisitada_Numero, 10);
    A(L, D, Passageiro_Nome, 36);
    L.direita(RemoverCaracteres(textoLimpo(D, Serie_Codigo)), 6);
    L.brancos(4);
    Z(L, D, NumeroAIDF, 20);
    L.zeros(9);
    L.texto(u"01");
    L.brancos(4 + 6 + 6 + 7 + 1 + 11);
    // The fiscal printer block, blank but for its zeros on every other row.
    if (D.texto(Modelo_Codigo, copia).startsWith(QLatin1String("ECF"))) {
        // Both branches fill 85 places: here 30+4+4+3+6+6+5+19+8. The emitter and the serial are
        // held as strings because they are used across further reads.
        const QString emitente = textoLimpo(D, SeccEmitente_Codigo);
        const QString serial = textoLimpo(D, ECF_NumeroSerie);
        L.direita(serial, 30);
        L.direita(emitente, 4);
        // A serial that is not in the hash gets "0000". The last argument leaves control
        // characters in the Caixa value as they are.
        L.esquerda(Caixas.value(serial, QStringLiteral("0000")), 4, '0', false);
        L.texto(u"013");
        // The ticket number can have 10 places and the cut keeps the first 6, so leading zeros go
        // first: "0000012345" gives "012345", where cutting at once would give "000001".
        L.esquerda(RemoverZerosEsquerda(textoLimpo(D, Bilhete_Numero)), 6);
        L.brancos(6);
        L.direita(emitente, 5);
        L.brancos(19);
        A(L, D, ECF_ReducaoZ_Data, 8);
    } else {
        // The same 85 places without the printer's data: 34 blanks, 4 zeros, 3 blanks, 6 zeros and
        // 38 blanks.
        L.brancos(30 + 4);
        L.zeros(4);
        L.brancos(3);
        L.zeros(6);
        L.brancos(6 + 5 + 19 + 8);
    }
    Z(L, D, ECF_COO_INICIAL, 7);
    Z(L, D, ECF_COO_FINAL, 7);
    L.brancos(7);
    Z(L, D, ECF_CRO, 7);
    Z(L, D, ECF_CRZ, 7);
    // The two printer totals are written without dots between thousands, unlike the other amounts
    // of the record.
    T(L, D, ECF_GrandeTotal, 19);
    T(L, D, ECF_VendaBrutaDiaria, 19);
    L.zeros(14 + 4 + 14 * 6);
    Z(L, D, NSU, 40);
    L.zeros(40 + 40);
    // Blanks inside the number are taken out before the cut, so a number kept in groups of four
    // does not lose its last digits to them.
    L.direita(textoLimpo(D, NumeroCartao).remove(QLatin1Char(' ')), 19);
    L.brancos(19 + 19 + 10 + 30 + 10 + 30 + 36 + 5 + 5 + 5);
    A(L, D, BPeChaveAcesso, 47);
    Z(L, D, BPeProtocolo, 20);
    Z(L, D, BPeModalidadeTransporte, 1);
    Z(L, D, BPeTipoEmissao, 1);
    Z(L, D, BPeTipo, 1);
    A(L, D, BPeChaveAcessoST, 44);
    Z(L, D, BPeTipoST, 1);
    Z(L, D, BPeTipoViagem, 2);
    M(L, D, BPeValorBruto, 16);
    M(L, D, BPeValorDesconto, 16);
    M(L, D, BPeValorPago, 16);
    Z(L, D, BPeTipoDesconto, 2);
    A(L, D, BPeTipoDescontoDescricao, 100);
    Z(L, D, BPeICMS_CST, 2);
    M(L, D, BPeReducaoBC_Percentual, 6);
    M(L, D, BPeICMSBaseCalculo, 16);
    M(L, D, BPeICMSAliquota, 6);
    M(L, D, BPeICMSValor, 16);
    M(L, D, BPeValorCreditoPresumido, 16);
    M(L, D, BPeICMSOutraUF, 16);
    Z(L, D, BPeIndicaSN, 1);
    M(L, D, BPeValorTotalTrib, 16);
    A(L, D, BPeInfAdicionaisFisco, 200);
    Z(L, D, BPeCodigoChaveAcesso, 8);
    Z(L, D, BPeDVChaveAcesso, 1);
    // Needed before anyone uses the output: for bytes it cuts the array to what was written. It
    // does nothing for text.
    S.fim();
}

} // namespace registroBilheteria

QString SituacaoBilheteGlobus(DataSet& Dados)
{
    using namespace registroBilheteria;
    // Reads the row the cursor stands on and moves nothing. The reader lives for this one call, so
    // its fields are looked up anew each time.
    Campos campos(Dados);
    campos.linha();
    return situacaoBilhete(campos);
}

QString TipoBilheteGlobus(DataSet& Dados)
{
    using namespace registroBilheteria;
    Campos campos(Dados);
    campos.linha();
    const QChar letra = tipoBilhete(campos);
    // No letter is an empty string here, while the record writes a blank for it.
    return letra.isNull() ? QString() : QString(letra);
}

QString RegistroBilheteria(DataSet& Dados, const QHash<QString, QString>& Caixas)
{
    using namespace registroBilheteria;
    Campos campos(Dados);
    campos.linha();
    QString s;
    SaidaTexto saida(s);
    registro(saida, campos, Caixas);
    return s;
}

namespace registroBilheteria {

// Every row's record from the first in index order into S, handed to Linha after it is written;
// the count. No rows raises SNenhumRegistro.
template <typename Saida, typename F>
int registros(DataSet& Dados, const QHash<QString, QString>& Caixas, Saida& S, F&& Linha)
{
    // Moves the dataset's cursor to the end and leaves it there. One reader serves the whole walk,
    // so fields are searched by name once and the scratch texts keep their room.
    int contador = 0;
    Campos campos(Dados);
    for (Dados.First(); !Dados.Eof(); Dados.Next()) {
        campos.linha();
        registro(S, campos, Caixas);
        // Called after fim(), when the line is complete and the output may be touched by the
        // caller.
        Linha();
        ++contador;
    }
    if (contador == 0)
        RaiseError(SNenhumRegistro);
    return contador;
}

} // namespace registroBilheteria

int GerarRegistroBilheteria(DataSet& Dados, QStringList& Linhas, const QHash<QString, QString>& Caixas)
{
    // Lines are gathered apart and added only after the walk has succeeded, so an error, also the
    // one for no rows, leaves the caller's Linhas as it was.
    QStringList novas;
    QString linha;
    registroBilheteria::SaidaTexto saida(linha);
    const int contador = registroBilheteria::registros(Dados, Caixas, saida, [&] { novas.append(linha); });
    Linhas.append(novas);
    return contador;
}

QByteArray ArquivoBilheteria(DataSet& Dados, const QHash<QString, QString>& Caixas, int& Registros)
{
    QByteArray bytes;
    // Room for all rows at once, counting a full record plus its CR LF. abrir asks for the same
    // amount per line, so with records of that length the array need not grow during the walk.
    bytes.reserve(qsizetype(Dados.RecordCount()) * (TamanhoRegistroBilheteria + 2));
    registroBilheteria::SaidaBytes saida(bytes);
    // The line end is added here and not in the record, so that the preview's lines stay without
    // it. An error on no rows leaves Registros unchanged.
    Registros = registroBilheteria::registros(Dados, Caixas, saida, [&] { bytes.append("\r\n", 2); });
    return bytes;
}

QString GravarArquivoGlobus(const QString& Pasta, const QString& Empresa_Codigo, bool Bilheteria,
                            const QDateTime& Momento, const QStringList& Linhas)
{
    // Only encodes the lines; the name and the writing are left to the overload for bytes, so both
    // follow the same rules.
    return GravarArquivoGlobus(Pasta, Empresa_Codigo, Bilheteria, Momento, ArquivoGlobus(Linhas));
}

QString GravarArquivoGlobus(const QString& Pasta, const QString& Empresa_Codigo, bool Bilheteria,
                            const QDateTime& Momento, const QByteArray& Bytes)
{
    // The company code becomes the start of the file name, so it is tested against one to ten
    // digits before the name is built. An empty code fails too and raises the error.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,10}$"));
    if (!digitos.match(Empresa_Codigo).hasMatch())
        RaiseError(QStringLiteral("Empresa não cadastrada ou indisponível: %1").arg(Empresa_Codigo));
    // Code "7" on 5 March 2024 at 14:07:09 gives "7_20240305_140709_Bilheteria.txt". The flag
    // changes only the ending, not the content.
    const QString nome = Empresa_Codigo + QLatin1Char('_') + Momento.toString(QStringLiteral("yyyyMMdd_HHmmss"))
                         + (Bilheteria ? QStringLiteral("_Bilheteria.txt") : QStringLiteral("_OutrasReceitas.txt"));
    return GravarArquivoNaPasta(Pasta, nome, Bytes);
}

} // namespace globus
