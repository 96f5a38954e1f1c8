#include "DneArquivos.h"

#include "Exception.h"
#include "KyStrUtils.h"
#include "KySysUtils.h"
#include "uConfigLocal.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

constexpr TCampoDNE CamposFaixaUF[] = {
    {"Sigla_DNE", ftString, 2}, {"CepInicial", ftInteger, 0}, {"CepFinal", ftInteger, 0}};
constexpr TCampoDNE CamposLogradouro[] = {{"CodigoDNE", ftInteger, 0},       {"Uf_Sg", ftString, 2},
                                          {"Localidade_DNE", ftInteger, 0},  {"BairroInicial_DNE", ftInteger, 0},
                                          {"BairroFinal_DNE", ftInteger, 0}, {"Nome", ftString, 72},
                                          {"Complemento", ftString, 50},     {"Cep", ftInteger, 0},
                                          {"TipoLogradouro", ftString, 36},  {"Usa_Tipo", ftString, 1}};
constexpr TCampoDNE CamposVarLog[] = {
    {"CodigoDNE", ftInteger, 0}, {"Ordem", ftInteger, 0}, {"TipoLogradouro", ftString, 36}, {"Nome", ftString, 100}};
constexpr TCampoDNE CamposNumSec[] = {
    {"CodigoDNE", ftInteger, 0}, {"NumeroInicial", ftFloat, 0}, {"NumeroFinal", ftFloat, 0}, {"Lado", ftString, 8}};
constexpr TCampoDNE CamposLocalidade[] = {{"CodigoDNE", ftInteger, 0},      {"UF_Sigla", ftString, 2},
                                          {"Nome", ftString, 72},           {"CEP", ftInteger, 0},
                                          {"TipoCEP", ftInteger, 0},        {"TipoLocalidade", ftString, 15},
                                          {"Subordinado_DNE", ftInteger, 0}};
constexpr TCampoDNE CamposVarLoc[] = {{"CodigoDNE", ftInteger, 0}, {"Ordem", ftInteger, 0}, {"Nome", ftString, 72}};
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

const std::array<TTipoDNE, QuantidadeTiposDNE> OrdemCarga = [] {
    std::array<TTipoDNE, QuantidadeTiposDNE> ordem{};
    for (const TDefinicaoTipoDNE& d : Tipos)
        ordem[std::size_t(d.Passo - 1)] = d.Tipo;
    return ordem;
}();

constexpr qsizetype TamanhoBloco = 1 << 20;
constexpr int RegistrosPorAvanco = 50;

// ---- The cache of one set ----

constexpr quint32 AssinaturaCache = 0x4B444E45; // "KDNE"
constexpr quint32 VersaoCache = 1;

// What a cached set was built from; any difference makes it stale.
struct TOrigemCache {
    QString Codificacao;
    QStringList Campos; // "name:type:size"
    struct Fonte {
        QString Arquivo;
        qint64 Tamanho = 0;
        qint64 Modificado = 0; // ms since the epoch, UTC
        friend bool operator==(const Fonte&, const Fonte&) = default;
    };
    std::vector<Fonte> Fontes;
    friend bool operator==(const TOrigemCache&, const TOrigemCache&) = default;
};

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
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        TOrigemCache::Fonte f;
        s >> f.Arquivo >> f.Tamanho >> f.Modificado;
        o.Fontes.push_back(f);
    }
    return s;
}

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
    const QFileInfo info(pasta);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QString();
    if (!info.exists() && !QDir().mkpath(pasta))
        return QString();
    if (!QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QString();
    return QDir(pasta).absolutePath();
}

QString arquivoCache(const QString& pasta, const TDefinicaoTipoDNE& def)
{
    return pasta + QLatin1Char('/') + def.NomeConjunto() + QStringLiteral(".cache");
}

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
    QDataStream s(&arquivo);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 assinatura = 0, versao = 0;
    TOrigemCache gravada;
    quint64 quantidade = 0;
    s >> assinatura >> versao;
    if (assinatura != AssinaturaCache || versao != VersaoCache)
        return std::nullopt;
    s >> gravada >> quantidade;
    if (s.status() != QDataStream::Ok || !(gravada == origem) || quantidade == 0)
        return std::nullopt;
    TRegistros registros;
    registros.reserve(std::size_t(std::min<quint64>(quantidade, quint64(arquivo.size()))));
    const std::size_t campos = def.Campos.size();
    for (quint64 r = 0; r < quantidade; ++r) {
        std::vector<Variant> valores;
        valores.reserve(campos);
        for (const TCampoDNE& c : def.Campos) {
            quint8 presente = 0;
            s >> presente;
            if (!presente) {
                valores.push_back(Variant::null());
            } else if (c.Tipo == ftInteger) {
                qint64 v = 0;
                s >> v;
                valores.emplace_back(static_cast<long long>(v));
            } else if (c.Tipo == ftFloat) {
                double v = 0;
                s >> v;
                valores.emplace_back(v);
            } else {
                QString v;
                s >> v;
                valores.emplace_back(std::move(v));
            }
        }
        if (s.status() != QDataStream::Ok)
            return std::nullopt;
        registros.push_back(std::move(valores));
    }
    if (!s.atEnd())
        return std::nullopt;
    return registros;
}

// Best effort: a cache that cannot be written only costs the next run a new reading.
void gravarCache(const QString& nome, const TDefinicaoTipoDNE& def, const TOrigemCache& origem,
                 const TRegistros& registros)
{
    if (QFileInfo(nome).isSymLink())
        return;
    QSaveFile arquivo(nome);
    if (!arquivo.open(QIODevice::WriteOnly))
        return;
    // The stream writes into memory and the file takes a block at a time: each of the stream's
    // small writes through the file's own buffer were a tenth of the staging's CPU.
    QBuffer bloco;
    bloco.open(QIODevice::WriteOnly);
    const auto descarregar = [&arquivo, &bloco] {
        const qint64 n = bloco.pos();
        bloco.seek(0);
        return arquivo.write(bloco.data().constData(), n) == n;
    };
    QDataStream s(&bloco);
    s.setVersion(QDataStream::Qt_6_0);
    s << AssinaturaCache << VersaoCache << origem << quint64(registros.size());
    for (const auto& valores : registros) {
        if (bloco.pos() >= TamanhoBloco && !descarregar()) {
            arquivo.cancelWriting();
            return;
        }
        for (std::size_t i = 0; i < def.Campos.size(); ++i) {
            const Variant& v = valores[i];
            if (v.isNullOrUnassigned()) {
                s << quint8(0);
                continue;
            }
            s << quint8(1);
            if (def.Campos[i].Tipo == ftInteger)
                s << qint64(v.toInt64());
            else if (def.Campos[i].Tipo == ftFloat)
                s << v.toDouble();
            else
                s << v.toString();
        }
    }
    if (s.status() != QDataStream::Ok || !descarregar()) {
        arquivo.cancelWriting();
        return;
    }
    if (arquivo.commit())
        QFile::setPermissions(nome, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// One field of a line as the staging set keeps it: no text is null; a number field converts
// (raising the platform's conversion error); a text is cut to its width.
Variant valorCampo(const TCampoDNE& campo, QString texto)
{
    if (texto.isEmpty())
        return Variant::null();
    if (campo.Tipo == ftString) {
        if (campo.Tamanho > 0 && texto.size() > campo.Tamanho)
            texto.truncate(campo.Tamanho);
        return Variant(std::move(texto));
    }
    if (campo.Tipo == ftInteger) {
        bool ok = false;
        const qlonglong v = texto.toLongLong(&ok);
        if (ok)
            return Variant(v);
    }
    return coerceToFieldType(Variant(texto), campo.Tipo);
}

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

std::vector<TArquivoDNE> ListarArquivosDNE(const QString& Pasta)
{
    QString pasta = Pasta;
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    QStringList arquivos;
    FindFiles(arquivos, pasta + QStringLiteral("*.txt"), faAnyFile & ~faDirectory);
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
    if (bloco.isEmpty() && !m_arquivo.atEnd())
        throw EInOutError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                              .arg(m_arquivo.fileName(), m_arquivo.errorString()));
    m_lidos += bloco.size();
    m_texto.remove(0, m_pos);
    m_pos = 0;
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

bool TLeitorArquivoDNE::LerLinha(QString& Linha)
{
    for (;;) {
        const qsizetype fim = m_texto.indexOf(QLatin1Char('\n'), m_pos);
        if (fim >= 0 || (m_fim && m_pos < m_texto.size())) {
            const qsizetype ate = fim >= 0 ? fim : m_texto.size();
            qsizetype tamanho = ate - m_pos;
            if (tamanho > 0 && m_texto.at(ate - 1) == QLatin1Char('\r'))
                --tamanho;
            if (m_maxLinha > 0 && tamanho > m_maxLinha)
                recusarLinha();
            Linha = m_texto.mid(m_pos, tamanho);
            m_pos = fim >= 0 ? fim + 1 : m_texto.size();
            ++m_linha;
            return true;
        }
        if (m_fim)
            return false;
        // A line still open past the longest the format has goes no further.
        if (m_maxLinha > 0 && m_texto.size() - m_pos > m_maxLinha + 1)
            recusarLinha();
        lerBloco();
    }
}

// ---- The sets ----

TConjuntosDNE::TConjuntosDNE()
{
    for (const TDefinicaoTipoDNE& d : Tipos) {
        auto conjunto = std::make_unique<ClientDataSet>();
        conjunto->setObjectName(d.NomeConjunto());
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
    std::int64_t total = 0;
    for (const TDefinicaoTipoDNE& d : Tipos) {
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
            conjunto.CreateDataSetFrom({});
            continue;
        }
        // Taken before reading, so a file changed while it is read is read again next time.
        const TOrigemCache origem = origemDe(def, doTipo, Opcoes.Codificacao);
        const QString cache = pasta.isEmpty() ? QString() : arquivoCache(pasta, def);
        if (!cache.isEmpty()) {
            if (auto registros = lerCache(cache, def, origem)) {
                conjunto.CreateDataSetFrom(std::move(*registros));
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
            QString linha;
            while (leitor.LerLinha(linha)) {
                std::vector<Variant> valores;
                valores.reserve(def.Campos.size());
                for (const TCampoDNE& c : def.Campos)
                    valores.push_back(valorCampo(c, ProximoCampo(linha)));
                registros.push_back(std::move(valores));
                if (registros.size() % RegistrosPorAvanco == 0 && Progresso.Avanco)
                    Progresso.Avanco(inicio + leitor.BytesLidos(), total);
            }
            feitos = inicio + leitor.BytesLidos();
        }
        if (!cache.isEmpty())
            gravarCache(cache, def, origem, registros);
        conjunto.CreateDataSetFrom(std::move(registros));
    }
}
