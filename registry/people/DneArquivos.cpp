/*
 * Loads the text files of the DNE postal base into one in-memory dataset per file type, keeping a
 * binary cache so that unchanged files need not be parsed again. A table describes each type's
 * fields, dataset name and loading step, and the line parser, the length limit, the datasets and
 * the cache all work from it. For each type the loader tries the cache first; failing that, it
 * reads the files block by block, splits each line at "@", converts the fields, writes the cache
 * and hands the records to the dataset. The cache reader and writer must agree byte for byte, and
 * a cache is used only when its recorded origin equals the current one.
 */
#include "DneArquivos.h"

#include "Exception.h"
#include "KyStrUtils.h"
#include "KySysUtils.h"
#include "OsFile.h"
#include "uConfigLocal.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// In these tables the order of the entries is the order of the "@" separated fields in a line,
// because the loader takes one field from the line per entry. The number is the width a text is
// cut to; the numeric types carry 0.
constexpr TCampoDNE CamposFaixaUF[] = {
    {"Sigla_DNE", ftString, 2}, {"CepInicial", ftInteger, 0}, {"CepFinal", ftInteger, 0}};
constexpr TCampoDNE CamposLogradouro[] = {{"CodigoDNE", ftInteger, 0},       {"Uf_Sg", ftString, 2},
                                          {"Localidade_DNE", ftInteger, 0},  {"BairroInicial_DNE", ftInteger, 0},
                                          {"BairroFinal_DNE", ftInteger, 0}, {"Nome", ftString, 72},
                                          {"Complemento", ftString, 50},     {"Cep", ftInteger, 0},
                                          {"TipoLogradouro", ftString, 36},  {"Usa_Tipo", ftString, 1}};
constexpr TCampoDNE CamposVarLog[] = {
    {"CodigoDNE", ftInteger, 0}, {"Ordem", ftInteger, 0}, {"TipoLogradouro", ftString, 36}, {"Nome", ftString, 100}};
// The house numbers are ftFloat here, so they skip the quick integer path of valorCampo and go
// through the general conversion.
constexpr TCampoDNE CamposNumSec[] = {
    {"CodigoDNE", ftInteger, 0}, {"NumeroInicial", ftFloat, 0}, {"NumeroFinal", ftFloat, 0}, {"Lado", ftString, 8}};
constexpr TCampoDNE CamposLocalidade[] = {{"CodigoDNE", ftInteger, 0},      {"UF_Sigla", ftString, 2},
                                          {"Nome", ftString, 72},           {"CEP", ftInteger, 0},
                                          {"TipoCEP", ftInteger, 0},        {"TipoLocalidade", ftString, 15},
                                          {"Subordinado_DNE", ftInteger, 0}};
constexpr TCampoDNE CamposVarLoc[] = {{"CodigoDNE", ftInteger, 0}, {"Ordem", ftInteger, 0}, {"Nome", ftString, 72}};
// Serves both the localities' and the districts' postal code ranges, so a change here alters two
// types.
constexpr TCampoDNE CamposFaixa[] = {
    {"CodigoDNE", ftInteger, 0}, {"CepInicial", ftInteger, 0}, {"CepFinal", ftInteger, 0}};
constexpr TCampoDNE CamposBairro[] = {{"CodigoDNE", ftInteger, 0},
                                      {"Uf_Sg", ftString, 2},
                                      {"Localidade_DNE", ftInteger, 0},
                                      {"Nome", ftString, 72},
                                      {"NomeAbreviado", ftString, 36}};
constexpr TCampoDNE CamposVarBai[] = {{"CodigoDNE", ftInteger, 0}, {"Ordem", ftInteger, 0}, {"Nome", ftString, 72}};
constexpr TCampoDNE CamposCPC[] = {{"CodigoDNE", ftInteger, 0},      {"Uf_Sg", ftString, 2},
                                   {"Localidade_DNE", ftInteger, 0}, {"Nome", ftString, 72},
                                   {"Endereco", ftString, 100},      {"Cep", ftInteger, 0}};
constexpr TCampoDNE CamposFaixaNumero[] = {
    {"CodigoDNE", ftInteger, 0}, {"NumeroInicial", ftInteger, 0}, {"NumeroFinal", ftInteger, 0}};
constexpr TCampoDNE CamposGrandeUsuario[] = {{"CodigoDNE", ftInteger, 0},      {"Uf_Sg", ftString, 2},
                                             {"Localidade_DNE", ftInteger, 0}, {"Bairro_Id_DNE", ftInteger, 0},
                                             {"Logradouro_DNE", ftInteger, 0}, {"Nome", ftString, 72},
                                             {"Endereco", ftString, 100},      {"Cep", ftInteger, 0}};
constexpr TCampoDNE CamposUnidadeOperacional[] = {{"CodigoDNE", ftInteger, 0},      {"Uf_Sg", ftString, 2},
                                                  {"Localidade_DNE", ftInteger, 0}, {"Bairro_Id_DNE", ftInteger, 0},
                                                  {"Logradouro_DNE", ftInteger, 0}, {"Nome", ftString, 72},
                                                  {"Endereco", ftString, 100},      {"Cep", ftInteger, 0},
                                                  {"CaixaPostal", ftString, 1}};

// DefinicaoDNE uses the enumerator as the index into this array, so the rows must stand in the
// order of TTipoDNE. The number is the loading step, and the steps must be 1 to 15, each used
// once, for OrdemCarga to come out complete.
const std::array<TDefinicaoTipoDNE, QuantidadeTiposDNE> Tipos = {{
    {TTipoDNE::Log_Faixa_UF, "Log_Faixa_UF", "DNE_UFCEP", 1, CamposFaixaUF},
    {TTipoDNE::Log_Logradouro, "Log_Logradouro", "DNE_Logradouro", 8, CamposLogradouro},
    {TTipoDNE::Log_Var_Log, "Log_Var_Log", "DNE_LocalidadeLogradouroNome", 9, CamposVarLog},
    {TTipoDNE::Log_Num_Sec, "Log_Num_Sec", "DNE_LocalidadeLogradouroSeccao", 10, CamposNumSec},
    {TTipoDNE::Log_Localidade, "Log_Localidade", "DNE_Localidade", 2, CamposLocalidade},
    {TTipoDNE::Log_Var_Loc, "Log_Var_Loc", "DNE_LocalidadeNome", 3, CamposVarLoc},
    {TTipoDNE::Log_Faixa_Localidade, "Log_Faixa_Localidade", "DNE_LocalidadeFaixaCEP", 4, CamposFaixa},
    {TTipoDNE::Log_Bairro, "Log_Bairro", "DNE_Bairro", 5, CamposBairro},
    {TTipoDNE::Log_Var_Bai, "Log_Var_Bai", "DNE_LocalidadeBairroNome", 6, CamposVarBai},
    {TTipoDNE::Log_Faixa_Bairro, "Log_Faixa_Bairro", "DNE_LocalidadeBairroCEP", 7, CamposFaixa},
    {TTipoDNE::Log_CPC, "Log_CPC", "DNE_CaixaPostalComunitaria", 11, CamposCPC},
    {TTipoDNE::Log_Faixa_CPC, "Log_Faixa_CPC", "DNE_CaixaPostalComunitariaFaixa", 12, CamposFaixaNumero},
    {TTipoDNE::Log_Grande_Usuario, "Log_Grande_Usuario", "DNE_GrandeUsuarioCep", 13, CamposGrandeUsuario},
    {TTipoDNE::Log_Unid_oper, "Log_Unid_oper", "DNE_UnidadeOperacionalCEP", 14, CamposUnidadeOperacional},
    {TTipoDNE::Log_Faixa_uop, "Log_Faixa_uop", "DNE_CaixaPostalFaixa", 15, CamposFaixaNumero},
}};

// Turns the steps into a list of types: Log_Localidade has step 2 and lands at index 1,
// Log_Logradouro has step 8 and lands at index 7. It is computed from Tipos at start-up and so
// must stay below it.
const std::array<TTipoDNE, QuantidadeTiposDNE> OrdemCarga = [] {
    std::array<TTipoDNE, QuantidadeTiposDNE> ordem{};
    for (const TDefinicaoTipoDNE& d : Tipos)
        ordem[std::size_t(d.Passo - 1)] = d.Tipo;
    return ordem;
}();

// 1,048,576 bytes, used both as the amount read from a source file at a time and as the fill at
// which the cache writer empties its buffer.
constexpr qsizetype TamanhoBloco = 1 << 20;
constexpr int RegistrosPorAvanco = 50;

// ---- The cache of one set ----

constexpr quint32 AssinaturaCache = 0x4B444E45; // "KDNE"
// Has to be raised whenever the layout of the header or of the records changes; otherwise lerCache
// would accept an older file and decode it by the new rules.
constexpr quint32 VersaoCache = 1;

// What a cached set was built from; any difference makes it stale.
struct TOrigemCache {
    // Part of the origin because the same bytes give other texts under another code page.
    QString Codificacao;
    QStringList Campos; // "name:type:size"
    struct Fonte {
        QString Arquivo;
        qint64 Tamanho = 0;
        qint64 Modificado = 0; // ms since the epoch, UTC
        friend bool operator==(const Fonte&, const Fonte&) = default;
    };
    // Compared element by element in order, which works because ArquivosDoTipo returns the files
    // sorted.
    std::vector<Fonte> Fontes;
    friend bool operator==(const TOrigemCache&, const TOrigemCache&) = default;
};

// The number of sources goes ahead of them so that the reader knows how many to take; both
// operators must list the members in the same order.
QDataStream& operator<<(QDataStream& s, const TOrigemCache& o)
{
    s << o.Codificacao << o.Campos << quint32(o.Fontes.size());
    for (const auto& f : o.Fontes)
        s << f.Arquivo << f.Tamanho << f.Modificado;
    return s;
}

QDataStream& operator>>(QDataStream& s, TOrigemCache& o)
{
    quint32 n = 0;
    s >> o.Codificacao >> o.Campos >> n;
    o.Fontes.clear();
    // The stream's status is checked on each turn, so a damaged count ends the loop at the first
    // failed read instead of running its full length.
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        TOrigemCache::Fonte f;
        s >> f.Arquivo >> f.Tamanho >> f.Modificado;
        o.Fontes.push_back(f);
    }
    return s;
}

// Describes what a cache for this type would be built from now: code page, field layout, and each
// file's path, size and time. Changing a field's name, type or width in the tables therefore makes
// the old cache stale by itself.
TOrigemCache origemDe(const TDefinicaoTipoDNE& def, const QStringList& arquivos, const QString& codificacao)
{
    TOrigemCache o;
    o.Codificacao = codificacao;
    for (const TCampoDNE& c : def.Campos)
        o.Campos << QStringLiteral("%1:%2:%3").arg(QString::fromLatin1(c.Nome)).arg(int(c.Tipo)).arg(c.Tamanho);
    for (const QString& a : arquivos) {
        const QFileInfo info(a);
        o.Fontes.push_back({info.absoluteFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch()});
    }
    return o;
}

using TRegistros = std::vector<std::vector<Variant>>;

// The cache folder ready for use: made owner-only when new and narrowed when it was not. Empty
// when it cannot be made so, or when the name is not a real folder (a link could point anywhere).
QString prepararPastaCache(const QString& pasta)
{
    if (pasta.isEmpty())
        return QString();
    // exists() and isDir() follow a link to its target, so the link has to be asked about
    // separately.
    const QFileInfo info(pasta);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QString();
    if (!info.exists() && !QDir().mkpath(pasta))
        return QString();
    // Runs on each call, so a folder that already existed is narrowed too; if that fails the cache
    // is given up for this run.
    if (!QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QString();
    return QDir(pasta).absolutePath();
}

QString arquivoCache(const QString& pasta, const TDefinicaoTipoDNE& def)
{
    return pasta + QLatin1Char('/') + def.NomeConjunto() + QStringLiteral(".cache");
}

// Reads back what TGravadorCache wrote, from the bytes in memory; false once a value runs past
// them.
class TLeitorCache {
public:
    // Keeps pointers into the given bytes and no copy, so the buffer or mapping has to outlive the
    // reader.
    explicit TLeitorCache(QByteArrayView Dados) : m_p(Dados.data()), m_fim(Dados.data() + Dados.size()) {}
    bool Byte(quint8& v) { return numero(v); }
    bool Inteiro(qint64& v) { return numero(v); }
    bool Real(double& v)
    {
        quint64 bits = 0;
        if (!numero(bits))
            return false;
        v = std::bit_cast<double>(bits);
        return true;
    }
    // "RUA" is stored as the count 6 followed by three big-endian UTF-16 units.
    bool Texto(QString& v)
    {
        quint32 bytes = 0;
        if (!numero(bytes))
            return false;
        // The null mark must be tested before the checks below, which would refuse it as an odd
        // count.
        if (bytes == 0xFFFFFFFF) {
            v = QString();
            return true;
        }
        // The count is checked against the bytes left before the text is resized, so a damaged
        // count cannot ask for more memory than the data could fill.
        if (bytes % 2 != 0 || bytes > quint64(m_fim - m_p))
            return false;
        v.resize(qsizetype(bytes / 2));
        qFromBigEndian<char16_t>(m_p, v.size(), v.data());
        m_p += bytes;
        return true;
    }
    bool Fim() const { return m_p == m_fim; }

private:
    // Moves the position only after a successful read; the bounds test comes before the bytes are
    // touched.
    template <typename T> bool numero(T& v)
    {
        if (m_fim - m_p < qsizetype(sizeof(T)))
            return false;
        v = qFromBigEndian<T>(m_p);
        m_p += sizeof(T);
        return true;
    }
    const char* m_p;
    const char* m_fim;
};

// The cached records when the cache was built from `origem` and holds some; nothing otherwise
// (missing, stale, damaged or empty).
std::optional<TRegistros> lerCache(const QString& nome, const TDefinicaoTipoDNE& def, const TOrigemCache& origem)
{
    const QFileInfo info(nome);
    if (info.isSymLink() || !info.isFile())
        return std::nullopt;
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    quint64 quantidade = 0;
    {
        // The stream reads the header alone. Once it is done the file's position is the first byte
        // of the records, which the decoding below starts from.
        QDataStream s(&arquivo);
        s.setVersion(QDataStream::Qt_6_0);
        quint32 assinatura = 0, versao = 0;
        TOrigemCache gravada;
        s >> assinatura >> versao;
        // Checked before the origin is read, since the layout of what follows depends on the
        // version.
        if (assinatura != AssinaturaCache || versao != VersaoCache)
            return std::nullopt;
        s >> gravada >> quantidade;
        if (s.status() != QDataStream::Ok || !(gravada == origem) || quantidade == 0)
            return std::nullopt;
    }
    // The records are decoded from memory (a stream call for each value was most of the cost),
    // mapped where the system can, so a large set takes no second copy of the file.
    const qint64 inicio = arquivo.pos(), resto = arquivo.size() - inicio;
    // Owns the bytes when the file cannot be mapped; it is declared outside the branch because
    // dados merely points into it.
    QByteArray lidos;
    QByteArrayView dados;
    // The mapping belongs to the open file, and the texts are copied out of it while decoding, so
    // the records returned do not depend on it.
    if (uchar* mapa = resto > 0 ? arquivo.map(inicio, resto) : nullptr) {
        dados = QByteArrayView(mapa, resto);
    } else {
        lidos = arquivo.readAll();
        if (arquivo.error() != QFileDevice::NoError)
            return std::nullopt;
        dados = lidos;
    }
    TLeitorCache l(dados);
    TRegistros registros;
    // Each record takes a byte a field at least, so a damaged count reserves no more than the file.
    const std::size_t campos = def.Campos.size();
    // With 10 fields and 1,000 bytes of data, a count of one million reserves room for 100
    // records.
    registros.reserve(
        std::size_t(std::min<quint64>(quantidade, quint64(dados.size()) / std::max<std::size_t>(campos, 1))));
    for (quint64 r = 0; r < quantidade; ++r) {
        std::vector<Variant> valores;
        valores.reserve(campos);
        for (const TCampoDNE& c : def.Campos) {
            // A byte of 0 stands for null and nothing follows it; any other value means that the
            // field's value comes next, in the form its type has in gravarCache.
            quint8 presente = 0;
            if (!l.Byte(presente))
                return std::nullopt;
            if (!presente) {
                valores.push_back(Variant::null());
            } else if (c.Tipo == ftInteger) {
                qint64 v = 0;
                if (!l.Inteiro(v))
                    return std::nullopt;
                valores.emplace_back(static_cast<long long>(v));
            } else if (c.Tipo == ftFloat) {
                double v = 0;
                if (!l.Real(v))
                    return std::nullopt;
                valores.emplace_back(v);
            } else {
                QString v;
                if (!l.Texto(v))
                    return std::nullopt;
                valores.emplace_back(std::move(v));
            }
        }
        registros.push_back(std::move(valores));
    }
    // Bytes left over after the last record show that count and data disagree, so the whole file
    // is refused.
    if (!l.Fim())
        return std::nullopt;
    return registros;
}

// Appends values in the stream's own encoding (big-endian; a text as its byte count and its UTF-16
// units), written here into a buffer of its own: a stream or byte-array call for each of millions
// of values was most of the cache's cost.
class TGravadorCache {
public:
    void Byte(quint8 v) { *espaco(1) = char(v); }
    void Inteiro(qint64 v) { numero(quint64(v)); }
    void Real(double v) { numero(std::bit_cast<quint64>(v)); }
    void Texto(const QString& v)
    {
        // A null text and an empty one stay distinct: the mark 0xFFFFFFFF for the first, a count
        // of 0 for the second.
        if (v.isNull()) {
            numero(quint32(0xFFFFFFFF));
            return;
        }
        const qsizetype bytes = v.size() * 2;
        numero(quint32(bytes));
        qToBigEndian<char16_t>(v.utf16(), v.size(), espaco(bytes));
    }
    void Bytes(const QByteArray& v) { std::memcpy(espaco(v.size()), v.constData(), std::size_t(v.size())); }

    qsizetype Tamanho() const { return m_usado; }
    const char* Dados() const { return m_dados.data(); }
    // Resets the fill and keeps the memory, so the next block is written into the same buffer.
    void Esvaziar() { m_usado = 0; }

private:
    // The pointer returned holds until the next call, which may move the buffer when it grows; the
    // callers write through it at once.
    char* espaco(qsizetype n)
    {
        if (Q_UNLIKELY(m_usado + n > qsizetype(m_dados.size())))
            crescer(n);
        char* p = m_dados.data() + m_usado;
        m_usado += n;
        return p;
    }
    Q_DECL_COLD_FUNCTION void crescer(qsizetype n)
    {
        // At least doubles the buffer, or takes the size needed when that is larger, so one long
        // value fits after a single growth.
        m_dados.resize(std::max(m_dados.size() * 2, std::size_t(m_usado + n)));
    }
    template <typename T> void numero(T v)
    {
        const T be = qToBigEndian(v);
        std::memcpy(espaco(sizeof be), &be, sizeof be);
    }
    // 1 MiB plus 64 KiB. gravarCache empties the buffer before a record once it holds 1 MiB, so a
    // record of up to 64 KiB fits in the margin without growth.
    std::vector<char> m_dados = std::vector<char>(std::size_t(TamanhoBloco) + (1 << 16));
    qsizetype m_usado = 0;
};

// Best effort: a cache that cannot be written only costs the next run a new reading.
void gravarCache(const QString& nome, const TDefinicaoTipoDNE& def, const TOrigemCache& origem,
                 const TRegistros& registros)
{
    if (QFileInfo(nome).isSymLink())
        return;
    OsSaveFile arquivo(nome);
    if (!arquivo.open(QIODevice::WriteOnly))
        return;
    // The records are encoded into memory and the file takes a block at a time.
    TGravadorCache g;
    {
        QByteArray cabecalho;
        QDataStream s(&cabecalho, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        // Signature, version, origin and count, in the order and with the stream version that
        // lerCache expects.
        s << AssinaturaCache << VersaoCache << origem << quint64(registros.size());
        if (s.status() != QDataStream::Ok) {
            arquivo.cancelWriting();
            return;
        }
        g.Bytes(cabecalho);
    }
    // Empties the buffer even when the write falls short; the callers then cancel the file, so
    // commit is reached only with every block written.
    const auto descarregar = [&arquivo, &g] {
        const bool ok = arquivo.write(g.Dados(), g.Tamanho()) == g.Tamanho();
        g.Esvaziar();
        return ok;
    };
    for (const auto& valores : registros) {
        if (g.Tamanho() >= TamanhoBloco && !descarregar()) {
            arquivo.cancelWriting();
            return;
        }
        for (std::size_t i = 0; i < def.Campos.size(); ++i) {
            // Values are matched to fields by position, so each record must hold as many values as
            // the type has fields, as the loader builds them.
            const Variant& v = valores[i];
            if (v.isNullOrUnassigned()) {
                g.Byte(0);
                continue;
            }
            g.Byte(1);
            if (def.Campos[i].Tipo == ftInteger)
                g.Inteiro(v.toInt64());
            else if (def.Campos[i].Tipo == ftFloat)
                g.Real(v.toDouble());
            else if (const QString* t = v.get<QString>())
                g.Texto(*t);
            else
                g.Texto(v.toString());
        }
    }
    // Writes what remains after the last full block, which for a small set is the header and all
    // its records.
    if (!descarregar()) {
        arquivo.cancelWriting();
        return;
    }
    if (arquivo.commit())
        QFile::setPermissions(nome, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The field's text upper-cased exactly as QString::toUpper does it. The code page's letters map
// here in one pass; µ, ß and ÿ (whose capitals lie outside it or are two letters) and anything past
// U+00FF go to Qt.
QString maiusculas(QStringView texto)
{
    // Left unfilled because the loop either writes one unit for each unit read or gives up the
    // result altogether.
    QString r(texto.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    for (const QChar ch : texto) {
        // From U+00E0 on, the capital lies 0x20 lower: ç (E7) becomes Ç (C7). The division sign
        // (F7) sits in that range without being a letter and is kept. One of the excluded
        // characters sends the whole text to Qt, since ß turns into two letters and changes the
        // length.
        const char16_t c = ch.unicode();
        if (c < 0x80)
            *d++ = c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
        else if (c < 0x100 && c != 0xB5 && c != 0xDF && c != 0xFF)
            *d++ = c >= 0xE0 && c != 0xF7 ? char16_t(c - 0x20) : c;
        else
            return texto.toString().toUpper();
    }
    return r;
}

// A plain decimal number (an optional minus and up to 18 digits); anything else is left to the
// platform's conversion.
std::optional<qlonglong> decimalSimples(QStringView texto)
{
    qsizetype i = texto.startsWith(u'-') ? 1 : 0;
    // A lone minus is refused, and 18 digits are the most that fit a 64-bit integer whatever the
    // digits are, so the sum below cannot overflow.
    if (texto.size() == i || texto.size() - i > 18)
        return std::nullopt;
    qlonglong v = 0;
    for (; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Leading zeros simply vanish: "01001000" gives 1001000.
        v = v * 10 + (c - u'0');
    }
    return texto.startsWith(u'-') ? -v : v;
}

// One field of a line as the staging set keeps it, from its text as the line holds it: no text is
// null; a number field converts (raising the platform's conversion error on the upper-cased text);
// a text is upper-cased and cut to its width.
Variant valorCampo(const TCampoDNE& campo, QStringView bruto)
{
    if (bruto.isEmpty())
        return Variant::null();
    // Covers the plain numbers without building an upper-cased copy; a text this refuses goes on
    // to the slower conversions below.
    if (campo.Tipo == ftInteger)
        if (const auto v = decimalSimples(bruto))
            return Variant(*v);
    QString texto = maiusculas(bruto);
    if (campo.Tipo == ftString) {
        // The cut comes after the upper-casing because that can lengthen the text: "ß" becomes
        // "SS".
        if (campo.Tamanho > 0 && texto.size() > campo.Tamanho)
            texto.truncate(campo.Tamanho);
        return Variant(std::move(texto));
    }
    if (campo.Tipo == ftInteger) {
        // Takes in what decimalSimples leaves out but Qt accepts, such as a leading plus sign or a
        // 19-digit number within range.
        bool ok = false;
        const qlonglong v = texto.toLongLong(&ok);
        if (ok)
            return Variant(v);
    }
    return coerceToFieldType(Variant(texto), campo.Tipo);
}

// The text before the line's first "@" (all of it when there is none), which leaves the line with
// its "@"; not upper-cased.
QStringView campoBruto(QStringView& linha)
{
    // A field is a few characters: a plain loop costs less than the call of a vectorised search.
    const char16_t* inicio = linha.utf16();
    const char16_t* const fim = inicio + linha.size();
    for (const char16_t* p = inicio; p != fim; ++p)
        if (*p == u'@') {
            // From "SP@01000000@05999999" this returns "SP" and leaves "01000000@05999999" in the
            // line.
            linha = QStringView(p + 1, fim);
            return QStringView(inicio, p);
        }
    // The last field empties the line, so a line with fewer fields than its type yields empty
    // views for the rest, which valorCampo turns into nulls.
    return std::exchange(linha, QStringView());
}

// Returns a new decoder each time, since a decoder carries state from one block to the next and
// must not be shared between files.
QStringDecoder decodificador(const QString& codificacao)
{
    QStringDecoder d(codificacao.toLatin1().constData());
    if (!d.isValid())
        throw Exception(QStringLiteral("Codificação desconhecida para os arquivos do DNE: %1").arg(codificacao));
    return d;
}

} // namespace

const std::array<TDefinicaoTipoDNE, QuantidadeTiposDNE>& TiposDNE()
{
    return Tipos;
}

const TDefinicaoTipoDNE& DefinicaoDNE(TTipoDNE Tipo)
{
    // Relies on the rows of Tipos standing in the order of the enumerators; the index is not
    // checked.
    return Tipos[std::size_t(Tipo)];
}

const std::array<TTipoDNE, QuantidadeTiposDNE>& OrdemCargaDNE()
{
    return OrdemCarga;
}

QStringList NomesTiposDNE()
{
    QStringList nomes;
    for (const TDefinicaoTipoDNE& d : Tipos)
        nomes << d.NomeTipo();
    return nomes;
}

std::optional<TTipoDNE> TipoDNEPorNome(const QString& Nome)
{
    for (const TDefinicaoTipoDNE& d : Tipos)
        if (TextEquals(d.NomeTipo(), Nome))
            return d.Tipo;
    return std::nullopt;
}

QString IdentificarTipoArquivo(const QString& Caminho)
{
    const QString caminho = RemoveAccents(Caminho).toUpper();
    QString tipo;
    // The search does not stop at a match, so if the path holds several type names, the last one
    // in table order wins. The whole path is compared, folders included; with no match the result
    // is empty, and ArquivosDoTipo then takes the file for no type.
    for (const TDefinicaoTipoDNE& d : Tipos)
        if (StrContains(d.NomeTipo().toUpper(), caminho))
            tipo = d.NomeTipo();
    return tipo;
}

QString ProximoCampo(QString& Linha)
{
    QString campo;
    ExtractTokenChar(Linha, campo, QLatin1Char('@'));
    return campo.toUpper();
}

QString ProximoCampo(QStringView& Linha)
{
    return maiusculas(campoBruto(Linha));
}

std::vector<TArquivoDNE> ListarArquivosDNE(const QString& Pasta)
{
    QString pasta = Pasta;
    // An empty folder gets no separator, as that would turn the pattern into one for the root.
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    QStringList arquivos;
    FindFiles(arquivos, pasta + QStringLiteral("*.txt"), faAnyFile & ~faDirectory);
    // Sorted so that the list does not depend on the order in which the file system returns the
    // names.
    arquivos.sort();
    std::vector<TArquivoDNE> lista;
    for (const QString& a : arquivos)
        lista.push_back({a, IdentificarTipoArquivo(a), true});
    return lista;
}

QStringList ArquivosDoTipo(const std::vector<TArquivoDNE>& Lista, TTipoDNE Tipo, bool SoSelecionados)
{
    const QString nome = DefinicaoDNE(Tipo).NomeTipo();
    QStringList arquivos;
    for (const TArquivoDNE& a : Lista)
        if (TextEquals(a.Tipo, nome) && (a.Seleciona || !SoSelecionados))
            arquivos << a.Arquivo;
    // The order matters beyond the display: it decides the order of the records and is part of the
    // comparison that tells whether a cache is stale.
    arquivos.sort();
    return arquivos;
}

QString CodificacaoArquivosDNE()
{
    return GetConfigLocal().ReadString(QStringLiteral("CodificacaoDNE"), QString::fromLatin1(CodificacaoPadraoDNE));
}

// ---- Reading a file ----

int TamanhoMaximoLinhaDNE(const TDefinicaoTipoDNE& Definicao)
{
    // One separator fewer than there are fields, then each text's width and 20 characters for a
    // number. For Log_Faixa_UF that is 2 + 2 + 20 + 20 = 44.
    int tamanho = std::max(0, int(Definicao.Campos.size()) - 1);
    for (const TCampoDNE& c : Definicao.Campos)
        tamanho += c.Tipo == ftString ? c.Tamanho : 20;
    return tamanho;
}

TLeitorArquivoDNE::TLeitorArquivoDNE(const QString& Arquivo, const QString& Codificacao, int MaxLinha)
    : m_arquivo(Arquivo), m_maxLinha(MaxLinha), m_decodificador(decodificador(Codificacao))
{
    if (!m_arquivo.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(Arquivo, m_arquivo.errorString()));
}

void TLeitorArquivoDNE::lerBloco()
{
    const QByteArray bloco = m_arquivo.read(TamanhoBloco);
    // An empty block is normal at the end of the file; anywhere else it means the read failed.
    if (bloco.isEmpty() && !m_arquivo.atEnd())
        throw EInOutError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                              .arg(m_arquivo.fileName(), m_arquivo.errorString()));
    // Counts raw bytes and not decoded characters, so that progress can be set against the file
    // sizes.
    m_lidos += bloco.size();
    // Drops the lines already handed out and keeps the unfinished one. This moves the text, so
    // views returned by earlier LerLinha calls end here.
    m_texto.remove(0, m_pos);
    m_pos = 0;
    // The decoder remembers an incomplete character at the end of a block and finishes it with the
    // next one.
    m_texto += m_decodificador.decode(bloco);
    m_fim = m_arquivo.atEnd();
}

void TLeitorArquivoDNE::recusarLinha() const
{
    throw EInOutError(QStringLiteral("O arquivo \"%1\" não está no formato da base postal: a linha %2 tem mais de %3 "
                                     "caracteres.")
                          .arg(m_arquivo.fileName())
                          .arg(m_linha + 1)
                          .arg(m_maxLinha));
}

bool TLeitorArquivoDNE::LerLinha(QStringView& Linha)
{
    for (;;) {
        const qsizetype fim = m_texto.indexOf(QLatin1Char('\n'), m_pos);
        // A last line without a line feed is accepted once the file has ended, while a file that
        // ends in a line feed gives no extra empty line.
        if (fim >= 0 || (m_fim && m_pos < m_texto.size())) {
            const qsizetype ate = fim >= 0 ? fim : m_texto.size();
            qsizetype tamanho = ate - m_pos;
            // The length is tested first so that an empty line does not look at the character
            // before it, which belongs to the previous line.
            if (tamanho > 0 && m_texto.at(ate - 1) == QLatin1Char('\r'))
                --tamanho;
            if (m_maxLinha > 0 && tamanho > m_maxLinha)
                recusarLinha();
            // A view into the reader's own text, to be used before the next call, which may load
            // another block and move it.
            Linha = QStringView(m_texto).sliced(m_pos, tamanho);
            m_pos = fim >= 0 ? fim + 1 : m_texto.size();
            ++m_linha;
            return true;
        }
        if (m_fim)
            return false;
        // A line still open past the longest the format has goes no further.
        if (m_maxLinha > 0 && m_texto.size() - m_pos > m_maxLinha + 1)
            recusarLinha();
        // The test above allows one character over the limit because a carriage return may be
        // waiting for its line feed: with a limit of 44, an open line of 45 is still read on.
        lerBloco();
    }
}

// ---- The sets ----

TConjuntosDNE::TConjuntosDNE()
{
    for (const TDefinicaoTipoDNE& d : Tipos) {
        auto conjunto = std::make_unique<ClientDataSet>();
        conjunto->setObjectName(d.NomeConjunto());
        // The columns are created in table order, the same order in which the records given to
        // CreateDataSetFrom carry their values.
        for (const TCampoDNE& c : d.Campos)
            conjunto->FieldDefs().Add(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
        conjunto->CreateDataSet();
        m_conjuntos[std::size_t(d.Tipo)] = std::move(conjunto);
    }
}

TConjuntosDNE::~TConjuntosDNE() = default;

QString PastaCacheDNE()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // An empty result makes prepararPastaCache return empty as well, and the load then runs
    // without a cache.
    return base.isEmpty() ? QString() : base + QStringLiteral("/dne");
}

QString TextoCarregandoArquivoDNE(const QString& Arquivo)
{
    return QStringLiteral("Aguarde enquanto o sistema carrega o arquivo...") + QLatin1Char('\r') + Arquivo;
}

void CarregarArquivosDNE(const std::vector<TArquivoDNE>& Lista, TConjuntosDNE& Conjuntos, const TOpcoesCargaDNE& Opcoes,
                         const TProgressoCargaDNE& Progresso)
{
    decodificador(Opcoes.Codificacao); // an unknown code page stops the run before any work
    const QString pasta = prepararPastaCache(Opcoes.PastaCache.isEmpty() ? PastaCacheDNE() : Opcoes.PastaCache);

    std::array<QStringList, QuantidadeTiposDNE> arquivos;
    // Summed over all types before the first one loads, so the total that progress is reported
    // against stays fixed.
    std::int64_t total = 0;
    for (const TDefinicaoTipoDNE& d : Tipos) {
        // Passing false takes a type's files whether they are selected or not.
        arquivos[std::size_t(d.Tipo)] = ArquivosDoTipo(Lista, d.Tipo, false);
        for (const QString& a : arquivos[std::size_t(d.Tipo)])
            total += QFileInfo(a).size();
    }

    std::int64_t feitos = 0;
    for (TTipoDNE tipo : OrdemCarga) {
        const TDefinicaoTipoDNE& def = DefinicaoDNE(tipo);
        const QStringList& doTipo = arquivos[std::size_t(tipo)];
        ClientDataSet& conjunto = Conjuntos.Conjunto(tipo);
        if (doTipo.isEmpty()) {
            // Replaces whatever the dataset held before, so a type without files ends empty.
            conjunto.CreateDataSetFrom({});
            continue;
        }
        // Taken before reading, so a file changed while it is read is read again next time.
        const TOrigemCache origem = origemDe(def, doTipo, Opcoes.Codificacao);
        const QString cache = pasta.isEmpty() ? QString() : arquivoCache(pasta, def);
        if (!cache.isEmpty()) {
            if (auto registros = lerCache(cache, def, origem)) {
                conjunto.CreateDataSetFrom(std::move(*registros));
                // The files served from the cache count as done although none was opened; without
                // this the progress of later types would fall short of the total.
                for (const auto& f : origem.Fontes)
                    feitos += f.Tamanho;
                continue;
            }
        }

        TRegistros registros;
        for (const QString& a : doTipo) {
            if (Progresso.InicioArquivo)
                Progresso.InicioArquivo(a);
            TLeitorArquivoDNE leitor(a, Opcoes.Codificacao, TamanhoMaximoLinhaDNE(def));
            const std::int64_t inicio = feitos;
            QStringView linha;
            while (leitor.LerLinha(linha)) {
                std::vector<Variant> valores;
                valores.reserve(def.Campos.size());
                for (const TCampoDNE& c : def.Campos)
                    valores.push_back(valorCampo(c, campoBruto(linha)));
                registros.push_back(std::move(valores));
                // The count runs over the type's files together, so reports come at 50, 100, 150
                // records and do not start again with each file.
                if (registros.size() % RegistrosPorAvanco == 0 && Progresso.Avanco)
                    Progresso.Avanco(inicio + leitor.BytesLidos(), total);
            }
            feitos = inicio + leitor.BytesLidos();
        }
        // Must precede the hand-over below, which moves the records away.
        if (!cache.isEmpty())
            gravarCache(cache, def, origem, registros);
        conjunto.CreateDataSetFrom(std::move(registros));
    }
}
