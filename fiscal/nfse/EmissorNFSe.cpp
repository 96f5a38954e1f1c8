/*
 * Talks to a web service that issues NFS-e invoices: it lists, registers and reads companies,
 * sends a certificate, and issues, reads, cancels and downloads invoices. Each operation builds
 * its address with url(), sends it through executar(), which adds the authorization and the
 * authority's certificates, then judges the status itself. Replies are read by path with TextoNFSe
 * and its siblings: a null gives an empty, zero or false value, while a missing member throws.
 * CadastrarEmpresa sends the company held in Empresa, which has to be filled before the call.
 */
#include "EmissorNFSe.h"

#include "ClienteHttps.h"
#include "DataModule.h"
#include "DataProtection.h"
#include "Exception.h"
#include "KyJson.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "SegredosNFSe.h"
#include "uConfigLocal.h"
#include "uParametro.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QSet>
#include <QUrlQuery>

namespace emissorNFSe {

// The workstation setting that names the file of the authority trusted for the service.
const QString SAutoridade = QStringLiteral("EmissorNFSeCertificados");

QString tipo(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return QStringLiteral("Boolean");
    case QJsonValue::Double: return QStringLiteral("Number");
    case QJsonValue::String: return QStringLiteral("String");
    case QJsonValue::Array: return QStringLiteral("Array");
    case QJsonValue::Object: return QStringLiteral("Object");
    default: return QStringLiteral("Null");
    }
}

// Never returns, which is why the readers below can end with a call to it instead of a return
// value.
[[noreturn]] void conversao(const QJsonValue& v, const char* para)
{
    throw Exception(QStringLiteral("Conversion from %1 to %2 is not supported").arg(tipo(v), QLatin1String(para)));
}

// The value at the path; a null on the way reads as null. Each step is a member name followed by
// any number of list positions ("data[3]"); read without building anything, as a list of thousands
// of companies reads some forty paths of each.
QJsonValue valor(const QJsonValue& Raiz, const QString& Caminho)
{
    const auto naoEncontrado = [&] { return Exception(QStringLiteral("Value '%1' not found").arg(Caminho)); };
    QJsonValue v = Raiz;
    for (const QStringView p : QStringView(Caminho).tokenize(u'.')) {
        // For "data[3].id" the first step has its bracket at 4, so the name is "data" and the
        // positions are "[3]"; the second step is a plain name.
        const qsizetype colchete = p.indexOf(u'[');
        if (const QStringView nome = colchete < 0 ? p : p.left(colchete); !nome.isEmpty()) {
            if (v.isNull())
                return v;
            if (!v.isObject())
                throw naoEncontrado();
            const QJsonObject o = v.toObject();
            const auto membro = o.constFind(nome);
            if (membro == o.constEnd())
                throw naoEncontrado();
            v = membro.value();
        }
        for (QStringView resto = colchete < 0 ? QStringView() : p.mid(colchete); !resto.isEmpty();) {
            const qsizetype fecha = resto.indexOf(u']');
            // The closing bracket must be at 2 or later, so "[]" and "[3" are both refused.
            if (resto.front() != u'[' || fecha < 2)
                throw naoEncontrado();
            int k = 0;
            for (const QChar c : resto.mid(1, fecha - 1)) {
                // The limit is tested before k grows: the largest result is 100000000 * 10 + 9 =
                // 1000000009, which still fits an int.
                if (c < u'0' || c > u'9' || k > 100000000)
                    throw naoEncontrado();
                k = k * 10 + (c.unicode() - u'0');
            }
            resto = resto.mid(fecha + 1);
            if (v.isNull())
                return v;
            if (!v.isArray() || k >= v.toArray().size())
                throw naoEncontrado();
            v = v.toArray().at(k);
        }
    }
    return v;
}

// The reply as JSON; a body that is none reads as an empty object, whose members are then missing.
QJsonValue json(const QByteArray& Corpo)
{
    const QJsonDocument d = QJsonDocument::fromJson(Corpo);
    if (d.isObject())
        return d.object();
    if (d.isArray())
        return d.array();
    return QJsonObject();
}

QString cnpj(const QString& t)
{
    // Only a number with 14 digits gets the mask; anything else, empty text included, is returned
    // as it came.
    const QString d = OnlyDigits(t);
    return d.size() == 14 ? FormatCNPJ(d) : t;
}

TConfiguracaoEmissorNFSe configuracao(const QJsonValue& Entrada, const QString& Ambiente)
{
    // Prefixes the member with the environment's object. When that whole object is null each value
    // reads as zero or empty; when it is absent, the first read throws.
    const auto c = [&](const char* m) { return Ambiente + QLatin1Char('.') + QLatin1String(m); };
    TConfiguracaoEmissorNFSe r;
    r.SequencialNFe = InteiroNFSe(Entrada, c("sequencialNFe"));
    r.SerieNFe = TextoNFSe(Entrada, c("serieNFe"));
    r.sequencialLoteNFe = InteiroNFSe(Entrada, c("sequencialLoteNFe"));
    r.usuarioAcessoProvedor = TextoNFSe(Entrada, c("usuarioAcessoProvedor"));
    r.tokenAcessoProvedor = TextoNFSe(Entrada, c("tokenAcessoProvedor"));
    return r;
}

KyJsonObjeto endereco(const TEnderecoEmissorNFSe& e, bool Cadastro)
{
    // The IBGE codes go only with a company's registration. ClienteTeste does not fill them in, so
    // the test customer's address leaves both members out.
    KyJsonObjeto o;
    if (Cadastro)
        o.Texto(QStringLiteral("codigoIbgeUf"), e.codigoIbgeUf)
            .Texto(QStringLiteral("codigoIbgeCidade"), e.codigoIbgeCidade);
    o.Texto(QStringLiteral("pais"), e.pais)
        .Texto(QStringLiteral("uf"), e.uf)
        .Texto(QStringLiteral("cidade"), e.cidade)
        .Texto(QStringLiteral("logradouro"), e.logradouro)
        .Texto(QStringLiteral("numero"), e.numero)
        .Texto(QStringLiteral("complemento"), e.complemento)
        .Texto(QStringLiteral("bairro"), e.bairro)
        .Texto(QStringLiteral("cep"), e.cep);
    return o;
}

QString razao(int Status, const QByteArray& Razao)
{
    // HTTP/2 replies bring no reason phrase, so the status number takes its place: a 502 is
    // reported as "502".
    return Razao.isEmpty() ? QString::number(Status) : QString::fromUtf8(Razao);
}

} // namespace emissorNFSe

// ---- Values of a reply

QString TextoNFSe(const QJsonValue& Raiz, const QString& Caminho)
{
    const QJsonValue v = emissorNFSe::valor(Raiz, Caminho);
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Double: {
        // Whole numbers lose the fraction, so an id sent as 42.0 reads as "42"; 5.25 stays "5.25",
        // with up to 15 significant digits.
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QString();
    default: emissorNFSe::conversao(v, "String");
    }
}

// Accepts a number only when it is whole: 3.0 gives 3 and 3.5 throws. Text is trimmed and parsed,
// with empty text counting as 0, and text such as "abc" throws.
int InteiroNFSe(const QJsonValue& Raiz, const QString& Caminho)
{
    const QJsonValue v = emissorNFSe::valor(Raiz, Caminho);
    switch (v.type()) {
    case QJsonValue::Double:
        if (v.toDouble() == double(int(v.toDouble())))
            return int(v.toDouble());
        break;
    case QJsonValue::String: {
        const QString t = v.toString().trimmed();
        bool ok = t.isEmpty();
        const int n = ok ? 0 : t.toInt(&ok);
        if (ok)
            return n;
        break;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: return 0;
    default: break;
    }
    emissorNFSe::conversao(v, "Integer");
}

// Stricter than the other readers: the text "true" or the number 1 throws, and null reads as
// false.
bool LogicoNFSe(const QJsonValue& Raiz, const QString& Caminho)
{
    const QJsonValue v = emissorNFSe::valor(Raiz, Caminho);
    if (v.isBool())
        return v.toBool();
    if (v.isNull() || v.isUndefined())
        return false;
    emissorNFSe::conversao(v, "Boolean");
}

// A number is first written with 4 decimals, so 2.5 is parsed from "2.5000"; text may use a comma,
// so "2,5" is parsed from "2.5". Whatever does not parse falls through to the conversion error.
Currency DecimalNFSe(const QJsonValue& Raiz, const QString& Caminho)
{
    const QJsonValue v = emissorNFSe::valor(Raiz, Caminho);
    if (v.isNull() || v.isUndefined())
        return Currency();
    if (v.isDouble())
        if (const auto c = Currency::parse(QString::number(v.toDouble(), 'f', 4)))
            return *c;
    if (v.isString())
        if (const auto c = Currency::parse(v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'))))
            return *c;
    emissorNFSe::conversao(v, "Currency");
}

// Turns an identifier into one path segment. Characters that could split or end the path, and
// "..", are refused, as the identifier must stay within its segment; the rest is percent-encoded,
// so "a b" becomes "a%20b". Blank text is refused too, because it would leave the segment empty.
QString SegmentoNFSe(const QString& Id)
{
    const QString id = Id.trimmed();
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('?')) || id.contains(QLatin1Char('#'))
        || id.contains(QLatin1String("..")) || id.contains(QLatin1Char('\\')))
        throw Exception(QStringLiteral("Identificador inválido para o emissor NFS-e: %1").arg(Id));
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// Maps one entry of the company list. Every path read has to be present, since a missing member
// throws and ends the whole listing; a null just leaves the field empty, zero or false.
TEmpresaEmissorNFSe EmpresaDaLista(const QJsonValue& e)
{
    using namespace emissorNFSe;
    const auto t = [&](const char* c) { return TextoNFSe(e, QLatin1String(c)); };
    TEmpresaEmissorNFSe r;
    r.EmpresaId = t("id");
    r.ChaveEmpresaExterno = r.EmpresaId;
    r.StatusEmpresa = t("status");
    r.CNPJ = cnpj(t("cnpj"));
    r.InscricaoMunicipal = t("inscricaoMunicipal");
    r.InscricaoEstadual = t("inscricaoEstadual");
    r.RazaoSocial = t("razaoSocial");
    r.NomeFantasia = t("nomeFantasia");
    r.OptanteSimplesNacional = LogicoNFSe(e, QStringLiteral("optanteSimplesNacional"));
    r.eMail = t("email");
    r.TelefoneComercial = t("telefoneComercial");
    r.codigoServicoMunicipal = t("codigoServicoMunicipal");
    r.itemListaServico = t("itemListaServicoLC116");
    r.cnae = t("cnae");
    r.aliquotaIss = DecimalNFSe(e, QStringLiteral("aliquotaIss"));
    r.descricaoServico = t("descricaoServico");
    r.regimeEspecialTributacao = t("regimeEspecialTributacao");
    r.incentivadorCultural = LogicoNFSe(e, QStringLiteral("incentivadorCultural"));
    r.Endereco.pais = t("endereco.pais");
    r.Endereco.uf = t("endereco.uf");
    r.Endereco.codigoIbgeUf = t("endereco.codigoIbgeUf");
    r.Endereco.cidade = t("endereco.cidade");
    r.Endereco.codigoIbgeCidade = t("endereco.codigoIbgeCidade");
    r.Endereco.logradouro = t("endereco.logradouro");
    r.Endereco.numero = t("endereco.numero");
    r.Endereco.complemento = t("endereco.complemento");
    r.Endereco.bairro = t("endereco.bairro");
    r.Endereco.cep = t("endereco.cep");
    r.ConfiguracoesNFSeHomologacao = configuracao(e, QStringLiteral("configuracoesNFSeHomologacao"));
    r.ConfiguracoesNFSeProducao = configuracao(e, QStringLiteral("configuracoesNFSeProducao"));
    return r;
}

// ---- The client

TEmissorNFSe::TEmissorNFSe() : m_rede(std::make_unique<QNetworkAccessManager>()) {}

TEmissorNFSe::~TEmissorNFSe() = default;

QString TEmissorNFSe::URL_Base() const
{
    QString base = GetParametro().AsString(ParametroBaseURLNFSe).trimmed();
    // Trailing slashes are removed because url() puts its own before each segment: "/api//"
    // becomes "/api", and adding "7" then gives "/api/7".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QUrl TEmissorNFSe::URL_ConsultaListaEmpresas(int Pagina) const
{
    QUrl u = url({});
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("pageNumber"), QString::number(Pagina));
    q.addQueryItem(QStringLiteral("pageSize"), QString::number(EmpresasPorPaginaNFSe));
    q.addQueryItem(QStringLiteral("searchBy"), QStringLiteral("nome_fantasia"));
    // QUrlQuery reads a percent sign as the start of an escape, so the wildcard "%" is handed over
    // already encoded, as "%25".
    q.addQueryItem(QStringLiteral("searchTerm"), QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("%"))));
    q.addQueryItem(QStringLiteral("sortBy"), QStringLiteral("nome_fantasia"));
    q.addQueryItem(QStringLiteral("sortDirection"), QStringLiteral("asc"));
    u.setQuery(q);
    return u;
}

// Builds the address from the configured base and path segments: base path "/api" with "7" and
// "nfes" gives "/api/7/nfes". The segments must already be encoded, either by SegmentoNFSe or as
// plain literals. An empty list gives the base itself.
QUrl TEmissorNFSe::url(const QStringList& Segmentos) const
{
    const QString base = URL_Base();
    QUrl u(base, QUrl::StrictMode);
    // Refused before a request exists, since executar() attaches the authorization to whatever
    // address it is given.
    if (!u.isValid() || u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || u.host().isEmpty())
        throw Exception(QStringLiteral("O endereço do emissor NFS-e (parâmetro %1) deve ser https: %2")
                            .arg(ParametroBaseURLNFSe, base));
    QString caminho = u.path(QUrl::FullyEncoded);
    for (const QString& s : Segmentos)
        caminho += QLatin1Char('/') + s;
    // StrictMode keeps the escapes in the segments; the default decoded mode would encode their
    // percent sign again and turn "%20" into "%2520".
    u.setPath(caminho, QUrl::StrictMode);
    return u;
}

TEmissorNFSe::Resposta TEmissorNFSe::executar(QNetworkAccessManager& Rede, const QByteArray& Metodo, const QUrl& Url,
                                              const QByteArray& Corpo, const QByteArray& TipoCorpo)
{
    TPedidoHttps p;
    p.Url = Url;
    p.Metodo = Metodo;
    p.Corpo = Corpo;
    QString arquivo;
    p.Autoridades = CarregarAutoridadeHttps(GetConfigLocal().ReadString(emissorNFSe::SAutoridade), arquivo);
    // A named authority file that yields no certificate stops the request, rather than letting it
    // run without the authority that was asked for.
    if (!arquivo.isEmpty() && p.Autoridades.isEmpty())
        throw Exception(
            QStringLiteral("O certificado da autoridade do emissor NFS-e não pôde ser lido: %1").arg(arquivo));
    QString autorizacao = AutorizacaoEmissorNFSe(DM->Connection);
    p.Cabecalhos = {{QByteArrayLiteral("Accept"), Accept()},
                    {QByteArrayLiteral("Authorization"), autorizacao.toUtf8()}};
    WipeText(autorizacao);
    if (!TipoCorpo.isEmpty())
        p.Cabecalhos.append({QByteArrayLiteral("Content-Type"), TipoCorpo});
    p.SeguirMesmaOrigem = true;
    TRespostaHttps r = ExecutarHttps(Rede, p);
    // Index 1 is the Authorization entry, so the order of the list above matters; a header put
    // before it would be overwritten in its place.
    p.Cabecalhos[1].second.fill('\0');
    p.Corpo.fill('\0');
    // Status 0 means that no HTTP answer came back, so there is only the transport's error to
    // report. Any other status, errors included, goes back to the caller to judge.
    if (r.Status == 0)
        throw Exception(QStringLiteral("Sem resposta do emissor NFS-e: %1").arg(r.Erro));
    return {r.Status, r.Razao, r.Corpo};
}

// Serialises Empresa for registration. The status and the two NFS-e configurations read by
// EmpresaDaLista are not sent.
QByteArray TEmissorNFSe::JSON_Cadastro() const
{
    const TEmpresaEmissorNFSe& e = Empresa;
    KyJsonObjeto o;
    // A company without an id is sent with an explicit null, and one with an id carries it, so one
    // request serves both registering and updating.
    if (e.EmpresaId.isEmpty())
        o.Nulo(QStringLiteral("id"));
    else
        o.Texto(QStringLiteral("id"), e.EmpresaId);
    o.Texto(QStringLiteral("cnpj"), e.CNPJ)
        .Texto(QStringLiteral("inscricaoMunicipal"), e.InscricaoMunicipal)
        .Texto(QStringLiteral("inscricaoEstadual"), e.InscricaoEstadual)
        .Texto(QStringLiteral("razaoSocial"), e.RazaoSocial)
        .Texto(QStringLiteral("nomeFantasia"), e.NomeFantasia)
        .Logico(QStringLiteral("optanteSimplesNacional"), e.OptanteSimplesNacional)
        .Texto(QStringLiteral("email"), e.eMail)
        .Logico(QStringLiteral("enviarEmailCliente"), true)
        .Texto(QStringLiteral("telefoneComercial"), e.TelefoneComercial)
        .Logico(QStringLiteral("incentivadorCultural"), e.incentivadorCultural)
        .Objeto(QStringLiteral("endereco"), emissorNFSe::endereco(e.Endereco, true))
        .Texto(QStringLiteral("regimeEspecialTributacao"), e.regimeEspecialTributacao)
        .Texto(QStringLiteral("codigoServicoMunicipal"), e.codigoServicoMunicipal)
        .Texto(QStringLiteral("itemListaServicoLC116"), e.itemListaServico)
        .Texto(QStringLiteral("cnae"), e.cnae)
        .Decimal(QStringLiteral("aliquotaIss"), e.aliquotaIss)
        .Texto(QStringLiteral("descricaoServico"), e.descricaoServico);
    return o.Json();
}

// Reads the test invoice's customer from a parameter holding a JSON object. A null member gives
// empty text, but a missing one throws, so the parameter has to list every member read below.
TClienteTesteNFSe TEmissorNFSe::ClienteTeste()
{
    const QString texto = GetParametro().AsString(QStringLiteral("NFSeClienteTeste"));
    const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8());
    if (!d.isObject())
        throw Exception(
            QStringLiteral("O parâmetro NFSeClienteTeste não é um objeto JSON com o cliente da NFS-e de teste."));
    const QJsonValue c = d.object();
    const auto t = [&](const char* m) { return TextoNFSe(c, QLatin1String(m)); };
    TClienteTesteNFSe r;
    r.Nome = t("nome");
    r.Email = t("email");
    r.CpfCnpj = t("cpfCnpj");
    r.Telefone = t("telefone");
    r.Endereco.pais = t("endereco.pais");
    r.Endereco.uf = t("endereco.uf");
    r.Endereco.cidade = t("endereco.cidade");
    r.Endereco.logradouro = t("endereco.logradouro");
    r.Endereco.numero = t("endereco.numero");
    r.Endereco.complemento = t("endereco.complemento");
    r.Endereco.bairro = t("endereco.bairro");
    r.Endereco.cep = t("endereco.cep");
    return r;
}

// Builds a fixed test invoice around the given customer: a total of 1, taxes at zero and the
// Homologacao environment. That environment has to stay fixed, because EmitirNFSeTeste posts this
// document as it is.
QByteArray TEmissorNFSe::JSON_NFSeTeste(const TClienteTesteNFSe& Cliente)
{
    KyJsonObjeto cliente;
    cliente.Objeto(QStringLiteral("endereco"), emissorNFSe::endereco(Cliente.Endereco, false))
        .Texto(QStringLiteral("tipoPessoa"), QStringLiteral("F"))
        .Texto(QStringLiteral("nome"), Cliente.Nome)
        .Texto(QStringLiteral("email"), Cliente.Email)
        .Texto(QStringLiteral("cpfCnpj"), OnlyDigits(Cliente.CpfCnpj))
        .Texto(QStringLiteral("telefone"), Cliente.Telefone);
    KyJsonObjeto servico;
    servico
        .Texto(QStringLiteral("descricao"),
               QStringLiteral("Serviços de reservas e outros serviços de turismo não especificados anteriormente"))
        .Logico(QStringLiteral("issRetidoFonte"), false);
    for (const char* v : {"valorCofins", "valorCsll", "valorInss", "valorIr", "valorPis"})
        servico.Numero(QLatin1String(v), 0);
    KyJsonObjeto o;
    o.Texto(QStringLiteral("idExterno"), QString())
        .Texto(QStringLiteral("ambienteEmissao"), QStringLiteral("Homologacao"))
        .Texto(QStringLiteral("tipo"), QStringLiteral("NFS-e"))
        .Logico(QStringLiteral("enviarPorEmail"), false)
        .Objeto(QStringLiteral("cliente"), cliente)
        .Objeto(QStringLiteral("servico"), servico)
        .Decimal(QStringLiteral("valorTotal"), Currency(1))
        .Texto(QStringLiteral("observacoes"), QStringLiteral("TESTE Valor aprox dos tributos: R$ 1,00 | Fonte: IBPT"));
    return o.Json();
}

std::vector<TEmpresaEmissorNFSe> TEmissorNFSe::ListarEmpresas(TContextoListaNFSe Contexto)
{
    const QString erro = Contexto == TContextoListaNFSe::Importacao
                             ? QStringLiteral("Erro ao consultar dados das empresas no emissor NFS-e.")
                             : QStringLiteral("Erro ao consultar da empresa no emissor NFS-e.");
    std::vector<TEmpresaEmissorNFSe> empresas;
    // What the service sends is not trusted to end the list: a page seen before, a page past the
    // total or the cap end it too.
    QSet<QByteArray> paginasLidas;
    qint64 porPagina = EmpresasPorPaginaNFSe;
    for (int pagina = 0;; ++pagina) {
        // Reaching the cap throws instead of returning a partial list that would look complete.
        if (pagina >= MaxPaginasEmpresasNFSe)
            throw Exception(erro
                            + QStringLiteral(" A lista passa de %1 páginas de %2 empresas.")
                                  .arg(MaxPaginasEmpresasNFSe)
                                  .arg(EmpresasPorPaginaNFSe));
        const Resposta r = executar(*m_rede, "GET", URL_ConsultaListaEmpresas(pagina));
        if (r.Status < 200 || r.Status > 299)
            throw Exception(erro + QLatin1Char(' ') + emissorNFSe::razao(r.Status, r.Razao));
        const QJsonValue raiz = emissorNFSe::json(r.Corpo);
        // Read before the data, so a body that is not JSON fails here with "not found" instead of
        // passing for an empty list.
        const int total = InteiroNFSe(raiz, QStringLiteral("totalRecords"));
        const QJsonArray dados = emissorNFSe::valor(raiz, QStringLiteral("data")).toArray();
        // A page without entries ends the list even when the total promised more.
        if (dados.isEmpty())
            break;
        // The hash of the compact JSON stands for the page, so 32 bytes per page are enough to
        // notice a service that ignores pageNumber and repeats its answer.
        const QByteArray assinatura =
            QCryptographicHash::hash(QJsonDocument(dados).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256);
        if (paginasLidas.contains(assinatura))
            break;
        paginasLidas.insert(assinatura);
        // Entries 0 to totalRecords - 1, no more.
        for (qsizetype k = 0; k < dados.size() && qsizetype(empresas.size()) < total; ++k)
            empresas.push_back(EmpresaDaLista(dados.at(k)));
        // The service's own page size, read from its first page, tells which page lies past the total.
        if (pagina == 0)
            porPagina = dados.size();
        // With a total of 45 and a first page of 20, page 1 covers 40 and the loop goes on; page 2
        // covers 60, so it ends there even if some page came short. Without the second test, short
        // pages would lead to requests beyond the total.
        if (qsizetype(empresas.size()) >= total || qint64(pagina + 1) * porPagina >= total)
            break;
    }
    return empresas;
}

// Posts Empresa to the base address and returns the identifier the service gives it. A 2xx reply
// without empresaId throws.
QString TEmissorNFSe::CadastrarEmpresa()
{
    const Resposta r = executar(*m_rede, "POST", url({}), JSON_Cadastro(), ContentType());
    if (r.Status < 200 || r.Status > 299)
        throw Exception(QStringLiteral("Erro ao cadastrar/atualizar dados da empresa no emissor NFS-e. ")
                        + emissorNFSe::razao(r.Status, r.Razao));
    return TextoNFSe(emissorNFSe::json(r.Corpo), QStringLiteral("empresaId"));
}

TEmpresaLidaNFSe TEmissorNFSe::ConsultarEmpresa(const QString& EmpresaId)
{
    const Resposta r = executar(*m_rede, "GET", url({SegmentoNFSe(EmpresaId)}));
    if (r.Status < 200 || r.Status > 299)
        throw Exception(QStringLiteral("Erro ao consultar dados da empresa no emissor NFS-e: ")
                        + emissorNFSe::razao(r.Status, r.Razao));
    const QJsonValue j = emissorNFSe::json(r.Corpo);
    TEmpresaLidaNFSe e;
    e.Id = TextoNFSe(j, QStringLiteral("id"));
    e.CNPJ = emissorNFSe::cnpj(TextoNFSe(j, QStringLiteral("cnpj")));
    e.RazaoSocial = TextoNFSe(j, QStringLiteral("razaoSocial"));
    e.Status = TextoNFSe(j, QStringLiteral("status"));
    const QString criacao = TextoNFSe(j, QStringLiteral("dataCriacao"));
    // An empty date leaves DataCriacao at its default, while text in any other layout throws.
    if (!criacao.isEmpty()) {
        const QDateTime d = QDateTime::fromString(criacao, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!d.isValid())
            throw Exception(QStringLiteral("Conversion from String to TDateTime is not supported"));
        e.DataCriacao = TDateTime::fromQDateTime(d);
    }
    return e;
}

TCertificadoEnviadoNFSe TEmissorNFSe::EnviarCertificado(const QString& EmpresaId, const QString& NomeArquivo,
                                                        const QByteArray& Arquivo, const QString& Senha)
{
    const QUrl u = url({SegmentoNFSe(EmpresaId), QStringLiteral("certificadoDigital")});
    // A random boundary makes it very unlikely that the file's own bytes contain it, which would
    // cut the part short.
    const QByteArray fronteira = "----ky" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + "nfse";
    // The file's name as the part gives it: no quote or line break can leave its header.
    QString nome = NomeArquivo;
    nome.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    QByteArray senha = Senha.toUtf8();
    QByteArray corpo;
    corpo += "--" + fronteira + "\r\n";
    corpo += "Content-Disposition: form-data; name=\"arquivo\"; filename=\"" + nome.toUtf8() + "\"\r\n";
    corpo += "Content-Type: application/octet-stream\r\n\r\n";
    corpo += Arquivo;
    // Each delimiter is "--" plus the boundary on a line of its own, so the line break before it
    // belongs to the delimiter and not to the file; the one that ends the body has a further "--".
    corpo += "\r\n--" + fronteira + "\r\n";
    corpo += "Content-Disposition: form-data; name=\"senha\"\r\n\r\n";
    corpo += senha;
    corpo += "\r\n--" + fronteira + "--\r\n";
    senha.fill('\0');
    // A separate manager, so the upload shares neither connections nor cookies with m_rede.
    QNetworkAccessManager rede;
    const Resposta r = executar(rede, "POST", u, corpo, "multipart/form-data; boundary=" + fronteira);
    corpo.fill('\0');
    // Here the service's own text becomes the message, unlike the company calls above, which
    // report the status reason.
    if (r.Status < 200 || r.Status > 299)
        throw Exception(QString::fromUtf8(r.Corpo));
    const QJsonValue j = emissorNFSe::json(r.Corpo);
    return {TextoNFSe(j, QStringLiteral("nome")), TextoNFSe(j, QStringLiteral("dataVencimento"))};
}

// Address and document are both prepared before sending, so a bad identifier or test-customer
// parameter raises an error with nothing issued. Only a 200 brings an id; another 2xx, such as
// 202, returns empty text.
QString TEmissorNFSe::EmitirNFSeTeste(const QString& EmpresaId)
{
    const QUrl u = url({SegmentoNFSe(EmpresaId), QStringLiteral("nfes")});
    const QByteArray documento = JSON_NFSeTeste(ClienteTeste());
    QNetworkAccessManager rede;
    const Resposta r = executar(rede, "POST", u, documento, ContentType());
    if (r.Status < 200 || r.Status > 299)
        throw Exception(QString::fromUtf8(r.Corpo));
    if (r.Status != 200)
        return QString();
    return TextoNFSe(emissorNFSe::json(r.Corpo), QStringLiteral("nfeId"));
}

// A 2xx other than 200 gives nullopt, and anything outside 2xx throws.
std::optional<TNFSeConsultada> TEmissorNFSe::ConsultarNFSe(const QString& EmpresaId, const QString& NFSeId)
{
    const QUrl u = url({SegmentoNFSe(EmpresaId), QStringLiteral("nfes"), SegmentoNFSe(NFSeId)});
    QNetworkAccessManager rede;
    const Resposta r = executar(rede, "GET", u);
    if (r.Status < 200 || r.Status > 299)
        throw Exception(QString::fromUtf8(r.Corpo));
    if (r.Status != 200)
        return std::nullopt;
    const QJsonValue j = emissorNFSe::json(r.Corpo);
    TNFSeConsultada n;
    n.Status = TextoNFSe(j, QStringLiteral("status"));
    // The date comes from a different member depending on the status. The links are read just for
    // an authorised invoice, because asking for a member the reply lacks would throw.
    const bool autorizada = n.Status == QLatin1String("Autorizada");
    QString data;
    if (autorizada) {
        data = TextoNFSe(j, QStringLiteral("dataAutorizacao"));
        n.LinkPDF = TextoNFSe(j, QStringLiteral("linkDownloadPDF"));
        n.LinkXML = TextoNFSe(j, QStringLiteral("linkDownloadXML"));
        n.MotivoStatus = TextoNFSe(j, QStringLiteral("motivoStatus"));
    } else {
        data = TextoNFSe(j, QStringLiteral("dataUltimaAlteracao"));
    }
    // Tries ISO first, then the layout with a space. A date in neither form leaves n.Data unset
    // rather than failing the whole query.
    if (!data.isEmpty()) {
        QDateTime d = QDateTime::fromString(data, Qt::ISODate);
        if (!d.isValid())
            d = QDateTime::fromString(data, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (d.isValid())
            n.Data = TDateTime::fromQDateTime(d);
    }
    return n;
}

// Returns true for 200 alone: a 204, for instance, gives false, while a 404 throws with the body
// as its message.
bool TEmissorNFSe::CancelarNFSe(const QString& EmpresaId, const QString& NFSeId)
{
    const QUrl u = url({SegmentoNFSe(EmpresaId), QStringLiteral("nfes"), SegmentoNFSe(NFSeId)});
    QNetworkAccessManager rede;
    const Resposta r = executar(rede, "DELETE", u);
    if (r.Status < 200 || r.Status > 299)
        throw Exception(QString::fromUtf8(r.Corpo));
    return r.Status == 200;
}

QByteArray TEmissorNFSe::BaixarPDF(const QString& EmpresaId, const QString& NFSeId)
{
    const QUrl u = url({SegmentoNFSe(EmpresaId), QStringLiteral("nfes"), SegmentoNFSe(NFSeId), QStringLiteral("pdf")});
    QNetworkAccessManager rede;
    const Resposta r = executar(rede, "GET", u);
    if (r.Status < 200 || r.Status > 299)
        throw Exception(QString::fromUtf8(r.Corpo));
    // The bytes go back as received for any 2xx, so an empty body gives an empty array.
    return r.Corpo;
}
