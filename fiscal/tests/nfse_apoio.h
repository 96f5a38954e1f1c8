/*
 * Puts the NFS-e client in front of a server on the same machine, with settings that belong to one
 * test. NFSeTeste builds this in a fixed order: the fiscal rows, the redirected key and settings
 * files, the keys, the peer, and last the parameters, which need the peer's port. The free
 * functions build the replies a test hands to the peer, and Pedidos() lists what reached it. The
 * file names are state of the whole process, so TearDown has to put them back.
 */
#pragma once

// What the NFS-e tests share: the fiscal fixture with a loopback HTTPS peer standing for the NFS-e
// issuing service (the tests' authority trusted through the workstation setting), the NFS-e key
// and the data-protection key in a folder of the test's own, and the two parameters written as
// scripts/run writes them (the authorization sealed).

#include "DataProtection.h"
#include "KyHttpTestPeer.h"
#include "SegredosNFSe.h"
#include "uConfigLocal.h"

#include "fiscal_apoio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace nfse {

using namespace fiscal;

// The service account's authorization the tests configure.
inline const QString SAutorizacao = QStringLiteral("Basic c2VncmVkby1kYS1jb250YQ==");

// The body is sent as given and is not checked to be JSON, so a PDF or a plain text can go through
// here too. For an error status pass the reason as well: the default stays OK whatever the status,
// and some of the client's messages quote it.
inline KyHttpTestPeer::Response Json(int status, const QByteArray& corpo, const QByteArray& razao = "OK")
{
    KyHttpTestPeer::Response r;
    r.status = status;
    r.reason = razao;
    r.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    r.body = corpo;
    return r;
}

// QJsonObject keeps its members sorted by key, so the text does not follow the order in which they
// were written.
inline QByteArray JsonTexto(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A company of the service's list, every member the list reads.
inline QJsonObject EmpresaDoServico(const QString& id, const QString& cnpj, const QString& nome,
                                    const QString& cidade = QStringLiteral("CURITIBA"),
                                    const QString& ibge = QStringLiteral("4106902"))
{
    // The two environments get different values on purpose: a reader that took one block for the
    // other would show 0 where 15 is expected.
    const QJsonObject homologacao{{"sequencialNFe", 15},
                                  {"serieNFe", "1"},
                                  {"sequencialLoteNFe", 3},
                                  {"usuarioAcessoProvedor", "usuario-h"},
                                  {"tokenAcessoProvedor", "token-h"}};
    const QJsonObject producao{{"sequencialNFe", 0},
                               {"serieNFe", ""},
                               {"sequencialLoteNFe", 0},
                               {"usuarioAcessoProvedor", ""},
                               {"tokenAcessoProvedor", ""}};
    // The company name serves twice, with LTDA added for razaoSocial. The state stays PR whatever
    // city is passed.
    return {{"id", id},
            {"status", "Habilitada"},
            {"cnpj", cnpj},
            {"inscricaoMunicipal", "123"},
            {"inscricaoEstadual", "ISENTO"},
            {"razaoSocial", nome + QStringLiteral(" LTDA")},
            {"nomeFantasia", nome},
            {"optanteSimplesNacional", true},
            {"email", "fiscal@exemplo.com.br"},
            {"telefoneComercial", "4133330000"},
            {"codigoServicoMunicipal", "0901"},
            {"itemListaServicoLC116", "9.01"},
            {"cnae", "7911200"},
            {"aliquotaIss", 2.5},
            {"descricaoServico", "AGENCIAMENTO"},
            {"regimeEspecialTributacao", "-"},
            {"incentivadorCultural", false},
            {"endereco", QJsonObject{{"pais", "Brasil"},
                                     {"uf", "PR"},
                                     {"codigoIbgeUf", "41"},
                                     {"cidade", cidade},
                                     {"codigoIbgeCidade", ibge},
                                     {"logradouro", "RUA XV"},
                                     {"numero", "100"},
                                     {"complemento", "SALA 2"},
                                     {"bairro", "CENTRO"},
                                     {"cep", "80020000"}}},
            {"configuracoesNFSeHomologacao", homologacao},
            {"configuracoesNFSeProducao", producao}};
}

// The total is independent of the companies given, so a test can announce more or fewer than the
// page holds.
inline QByteArray Pagina(const QList<QJsonObject>& empresas, int total)
{
    QJsonArray dados;
    for (const QJsonObject& e : empresas)
        dados.append(e);
    return JsonTexto(QJsonObject{{"totalRecords", total}, {"data", dados}});
}

class NFSeTeste : public FiscalTeste {
protected:
    void SetUp() override
    {
        // First, because it resets the tables the parameters are written into at the end.
        FiscalTeste::SetUp();
        ASSERT_TRUE(m_pasta.isValid());
        // Saved before it is replaced; TearDown restores it.
        m_chaveAnterior = dataProtectionKeyFile();
        setDataProtectionKeyFile(m_pasta.filePath(QStringLiteral("protecao.key")));
        SetConfigLocalFileName(m_pasta.filePath(QStringLiteral("retaguarda.ini")));
        // The key for the secrets is kept in the workstation settings, so it can be written only
        // after the settings file was redirected. A new one is made for each test.
        GravarChaveSegredosNFSe(QString::fromLatin1(NewProtectionKey().toBase64()));
        GetConfigLocal().WriteString(QStringLiteral("EmissorNFSeCertificados"), KyHttpTestPeer::AutoridadeTeste());
        peer = std::make_unique<KyHttpTestPeer>(KyHttpTestPeer::CertificadoTeste());
        // Port 0 would mean that the peer is not listening, and the address stored next would be
        // useless.
        ASSERT_NE(peer->port(), 0);
        // Needs the running peer for Base() and the keys above for sealing the authorization.
        GravarParametrosEmissorNFSe(C(), Base(), SAutorizacao);
        // The CPF is stored with its punctuation; the document sent to the service carries only
        // the digits.
        Exec(QStringLiteral(
            "INSERT INTO Parametro (Nome, Valor) VALUES ('NFSeClienteTeste', '{\"nome\": \"CLIENTE TESTE\","
            " \"email\": \"teste@exemplo.com.br\", \"cpfCnpj\": \"846.205.173-80\", \"telefone\": \"4130000000\","
            " \"endereco\": {\"pais\": \"Brasil\", \"uf\": \"PR\", \"cidade\": \"CURITIBA\", \"logradouro\": \"RUA A\","
            " \"numero\": \"1\", \"complemento\": \"\", \"bairro\": \"CENTRO\", \"cep\": \"80000000\"}}')"));
    }
    void TearDown() override
    {
        // Forms go first, while the peer and the settings they may use are still there.
        FiscalTeste::TearDown();
        peer.reset();
        SetConfigLocalFileName(QString());
        setDataProtectionKeyFile(m_chaveAnterior);
    }

    // Valid only between the creation of the peer in SetUp and its reset in TearDown.
    QString Base() const { return peer->baseUrl() + QStringLiteral("/v1/empresas"); }
    // The request targets, each "METHOD target".
    QStringList Pedidos() const
    {
        QStringList r;
        for (const KyHttpTestPeer::Request& p : peer->requests())
            r << QString::fromLatin1(p.method + ' ' + p.target);
        return r;
    }

    std::unique_ptr<KyHttpTestPeer> peer;
    // A new folder for each test, removed with its contents when the fixture is destroyed, which
    // is after TearDown.
    QTemporaryDir m_pasta;
    QString m_chaveAnterior;
};

} // namespace nfse
