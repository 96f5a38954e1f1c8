#pragma once

// The wire side of the NFS-e issuing service's web API: its request settings, the company document
// with its members in the service's order, and one call per operation (list, create or update,
// read, certificate upload, test NFS-e emission, query, cancellation and PDF), each over the one
// HTTPS transport (ClienteHttps.h) with the server's certificate verified. Nothing here needs a
// widget or the database beyond the two parameters: the registry screen fills the company, calls,
// and stores what comes back.
//
//   TEmissorNFSe emissor;                               // the registry form's client
//   emissor.Empresa.CNPJ = ...;
//   const QString id = emissor.CadastrarEmpresa();      // POST of JSON_Cadastro()
//   const auto lista = emissor.ListarEmpresas(TContextoListaNFSe::Importacao);
//
// Ids taken from the database or from a reply become path segments percent-encoded, and one that
// holds "/", "?", "#" or ".." is refused. The authorization is a credential: it goes into the
// request header only, never into a message or a log.

#include "Currency.h"
#include "DateTime.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QSslCertificate;

// The settings of one environment of a company at the service.
struct TConfiguracaoEmissorNFSe {
    int SequencialNFe = 0;
    QString SerieNFe{};
    QString tokenAcessoProvedor{};
    QString usuarioAcessoProvedor{};
    int sequencialLoteNFe = 0;
};

struct TEnderecoEmissorNFSe {
    QString logradouro{};
    QString bairro{};
    QString uf{};
    QString codigoIbgeCidade{};
    QString cep{};
    QString numero{};
    QString complemento{};
    QString codigoIbgeUf{};
    QString cidade{};
    QString pais{};
};

// One issuing company as the service sees it.
struct TEmpresaEmissorNFSe {
    QString cnae{};
    bool OptanteSimplesNacional = false;
    QString CNPJ{};
    // The company's id at the service; empty before it is registered there.
    QString EmpresaId{};
    QString regimeEspecialTributacao{};
    QString eMail{};
    Currency aliquotaIss{};
    QString codigoServicoMunicipal{};
    QString TelefoneComercial{};
    QString InscricaoMunicipal{};
    unsigned Id = 0;
    QString descricaoServico{};
    QString RazaoSocial{};
    bool incentivadorCultural = false;
    QString InscricaoEstadual{};
    TEnderecoEmissorNFSe Endereco{};
    QString NomeFantasia{};
    QString itemListaServico{};
    bool EnviarEmailCliente = true;
    QString ChaveEmpresaExterno{};
    TConfiguracaoEmissorNFSe ConfiguracoesNFSeProducao{};
    TConfiguracaoEmissorNFSe ConfiguracoesNFSeHomologacao{};
    QString MsgErro{};
    QString StatusEmpresa{};
};

// The company as "Validar" reads it.
struct TEmpresaLidaNFSe {
    QString Id{};
    QString CNPJ{};
    QString RazaoSocial{};
    QString Status{};
    TDateTime DataCriacao{};
};

struct TCertificadoEnviadoNFSe {
    QString Nome{};
    QString DataVencimento{};
};

// A test NFS-e as the query answers: its status and, when authorised, its links and motive.
struct TNFSeConsultada {
    QString Status{};
    QString MotivoStatus{};
    QString LinkPDF{};
    QString LinkXML{};
    // "dataAutorizacao" when authorised, else "dataUltimaAlteracao".
    TDateTime Data{};
};

// The test client of the test NFS-e (configuration: the parameter "NFSeClienteTeste", a JSON
// object with "nome", "email", "cpfCnpj", "telefone" and "endereco").
struct TClienteTesteNFSe {
    QString Nome{};
    QString Email{};
    QString CpfCnpj{};
    QString Telefone{};
    TEnderecoEmissorNFSe Endereco{};
};

// The companies a page of the list asks for, and the pages a list may take.
inline constexpr int EmpresasPorPaginaNFSe = 1000;
inline constexpr int MaxPaginasEmpresasNFSe = 100;

// Which window lists the companies: the import or the list (their error texts differ).
enum class TContextoListaNFSe { Importacao, Lista };

// A value of a reply by its dotted path with list positions in brackets ("data[3].endereco.cep"):
// a missing member raises "Value '%s' not found"; a value of another kind than asked raises
// "Conversion from %1 to %2 is not supported". A null reads as empty (0, false).
QString TextoNFSe(const QJsonValue& Raiz, const QString& Caminho);
int InteiroNFSe(const QJsonValue& Raiz, const QString& Caminho);
bool LogicoNFSe(const QJsonValue& Raiz, const QString& Caminho);
Currency DecimalNFSe(const QJsonValue& Raiz, const QString& Caminho);

// The segment of a path built from an id: percent-encoded; an id that holds "/", "?", "#" or ".."
// (or is empty) is refused.
QString SegmentoNFSe(const QString& Id);

class TEmissorNFSe {
public:
    TEmissorNFSe();
    ~TEmissorNFSe();
    TEmissorNFSe(const TEmissorNFSe&) = delete;
    TEmissorNFSe& operator=(const TEmissorNFSe&) = delete;

    TEmpresaEmissorNFSe Empresa;

    // The request settings: the two parameters read each time they are asked for.
    static QByteArray Accept() { return QByteArrayLiteral("application/json"); }
    static QByteArray CharSet() { return QByteArrayLiteral("UTF-8"); }
    static QByteArray ContentType() { return QByteArrayLiteral("application/json; charset=utf-8"); }
    QString URL_Base() const;
    // The list's first page: URL_Base with the query of page 0, 1000 a page, by trade name.
    QUrl URL_ConsultaListaEmpresas(int Pagina = 0) const;
    // The company document of Empresa, its members in the service's order.
    QByteArray JSON_Cadastro() const;
    // The test NFS-e document for the configured test client.
    static QByteArray JSON_NFSeTeste(const TClienteTesteNFSe& Cliente);
    static TClienteTesteNFSe ClienteTeste();

    // Every company, page after page until the reply's "totalRecords" are read (the entries each
    // page holds, none past the total). A page without entries, a page the service sent before or
    // a page past the total (at the first page's size) ends the list; a list longer than
    // MaxPaginasEmpresasNFSe pages is refused.
    std::vector<TEmpresaEmissorNFSe> ListarEmpresas(TContextoListaNFSe Contexto);
    // POST of Empresa; the company's id at the service ("empresaId").
    QString CadastrarEmpresa();
    TEmpresaLidaNFSe ConsultarEmpresa(const QString& EmpresaId);
    // The certificate file's bytes with its password, multipart.
    TCertificadoEnviadoNFSe EnviarCertificado(const QString& EmpresaId, const QString& NomeArquivo,
                                              const QByteArray& Arquivo, const QString& Senha);
    // The id of the test NFS-e, or empty when the service answered another 2xx than 200.
    QString EmitirNFSeTeste(const QString& EmpresaId);
    // Nothing when the service answered another 2xx than 200.
    std::optional<TNFSeConsultada> ConsultarNFSe(const QString& EmpresaId, const QString& NFSeId);
    // True on status 200.
    bool CancelarNFSe(const QString& EmpresaId, const QString& NFSeId);
    QByteArray BaixarPDF(const QString& EmpresaId, const QString& NFSeId);

private:
    struct Resposta {
        int Status = 0;
        QByteArray Razao;
        QByteArray Corpo;
    };
    // One request with the settings' headers on the client (the form's or a fresh one); a transport
    // failure raises its text, an HTTP error is the caller's.
    Resposta executar(QNetworkAccessManager& Rede, const QByteArray& Metodo, const QUrl& Url,
                      const QByteArray& Corpo = {}, const QByteArray& TipoCorpo = {});
    QUrl url(const QStringList& Segmentos) const;

    std::unique_ptr<QNetworkAccessManager> m_rede;
};

// A company of the list read from its entry.
TEmpresaEmissorNFSe EmpresaDaLista(const QJsonValue& Entrada);
