// The NFS-e issuing service's client against a loopback HTTPS peer: the company and test NFS-e
// documents against golden texts, the request lines and headers, each operation's success and
// error replies as a table, the list over pages, the multipart upload, the ids that could leave
// their path refused, the server's certificate verified, and the credential kept sealed and out of
// every message and log.

#include "EmissorNFSe.h"
#include "EmpresasNFSe.h"
#include "KyDBClient.h"
#include "KyGolden.h"

#include <QUrlQuery>

#include "nfse_apoio.h"

namespace nfseCliente {
namespace {

using namespace nfse;

// Empresa() returns a company without EmpresaId, as one not yet registered at the service. Each
// call gives a fresh copy, so a test may change its own.
class Cliente : public NFSeTeste {
protected:
    static TEmpresaEmissorNFSe Empresa()
    {
        TEmpresaEmissorNFSe e;
        e.CNPJ = QStringLiteral("11.222.333/0001-81");
        e.InscricaoMunicipal = QStringLiteral("0123");
        e.InscricaoEstadual = QStringLiteral("ISENTO");
        // Quotes and accented letters together make the golden text show both the escaping and the
        // encoding.
        e.RazaoSocial = QStringLiteral("VIAÇÃO \"SUL\" LTDA");
        e.NomeFantasia = QStringLiteral("VIAÇÃO SUL");
        e.OptanteSimplesNacional = true;
        e.eMail = QStringLiteral("fiscal@viacaosul.com.br");
        e.TelefoneComercial = QStringLiteral("4133330000");
        e.regimeEspecialTributacao = QStringLiteral("-");
        e.codigoServicoMunicipal = QStringLiteral("0901");
        e.itemListaServico = QStringLiteral("9.01");
        e.cnae = QStringLiteral("7911200");
        e.aliquotaIss = *Currency::parse(std::string_view("2.5"));
        e.descricaoServico = QStringLiteral("AGENCIAMENTO DE PASSAGENS");
        // Designated initializers have to follow the order in which the struct declares its
        // members, which is why this order differs from that of the address on the service's side.
        e.Endereco = {.logradouro = QStringLiteral("RUA XV DE NOVEMBRO"),
                      .bairro = QStringLiteral("CENTRO"),
                      .uf = QStringLiteral("PR"),
                      .codigoIbgeCidade = QStringLiteral("4106902"),
                      .cep = QStringLiteral("80.020-000"),
                      .numero = QStringLiteral("100"),
                      .complemento = QStringLiteral("SALA 2"),
                      .codigoIbgeUf = QStringLiteral("41"),
                      .cidade = QStringLiteral("CURITIBA"),
                      .pais = QStringLiteral("BRASIL")};
        return e;
    }
};

// The paths of the reply's values: members, list positions, a null on the way, and what is missing.
TEST(ValoresDaResposta, CaminhosComMembrosEPosicoes)
{
    const QJsonValue raiz =
        QJsonDocument::fromJson(R"({"a": {"b": "x", "n": 7}, "lista": [{"c": "0"}, {"c": "1"}], "m": [[1, 2]],)"
                                R"( "nulo": null, "t": "texto"})")
            .object();
    // Read lista[1].c as member lista, position 1, member c: the second object, so "1". A null on
    // the way gives an empty text, whatever follows it. A missing member, a position past the end,
    // a malformed bracket or a step into the wrong kind of value is reported with the whole path,
    // not with the step that failed. An object at the end of the path is found but cannot become
    // text.
    const struct {
        const char* caminho;
        const char* esperado;
    } casos[] = {
        {"a.b", "x"},
        {"a.n", "7"},
        {"lista[1].c", "1"},
        {"m[0][1]", "2"},
        {"nulo.c", ""},
        {"nulo[3]", ""},
        {"a.z", "Value 'a.z' not found"},
        {"lista[2].c", "Value 'lista[2].c' not found"},
        {"lista[x]", "Value 'lista[x]' not found"},
        {"lista[]", "Value 'lista[]' not found"},
        {"lista[0]c", "Value 'lista[0]c' not found"},
        {"t.c", "Value 't.c' not found"},
        {"a[0]", "Value 'a[0]' not found"},
        {"a", "Conversion from Object to String is not supported"},
    };
    for (const auto& c : casos) {
        QString lido;
        // The value or the message of the exception lands in the same variable, so one expected
        // column covers both outcomes.
        try {
            lido = TextoNFSe(raiz, QLatin1String(c.caminho));
        } catch (const Exception& e) {
            lido = e.message();
        }
        EXPECT_EQ(lido, QString::fromUtf8(c.esperado)) << c.caminho;
    }
}

TEST_F(Cliente, DocumentosNaOrdemDoServico)
{
    TEmissorNFSe emissor;
    emissor.Empresa = Empresa();
    // The golden file ends with a line break and the document does not, hence the one added here.
    ExpectGolden(emissor.JSON_Cadastro() + '\n', QStringLiteral("fiscal/tests/golden/empresa_nfse.json"));
    emissor.Empresa.EmpresaId = QStringLiteral("5F0A-11");
    // Once the company has an id, it becomes the first member, ahead of the CNPJ, which keeps its
    // punctuation in this document.
    EXPECT_TRUE(emissor.JSON_Cadastro().startsWith(R"({"id":"5F0A-11","cnpj":"11.222.333/0001-81",)"));
    // The test client comes from the NFSeClienteTeste parameter written in SetUp.
    ExpectGolden(TEmissorNFSe::JSON_NFSeTeste(TEmissorNFSe::ClienteTeste()) + '\n',
                 QStringLiteral("fiscal/tests/golden/nfse_teste.json"));
    // Pages count from 0. The search term is a single %, which has to travel as %25 because a bare
    // % starts an escape in a URL.
    EXPECT_EQ(emissor.URL_ConsultaListaEmpresas().toString(QUrl::FullyEncoded),
              Base()
                  + QStringLiteral("?pageNumber=0&pageSize=1000&searchBy=nome_fantasia&searchTerm=%25"
                                   "&sortBy=nome_fantasia&sortDirection=asc"));
}

TEST_F(Cliente, PedidoComCabecalhosECredencialSelada)
{
    // Kept sealed at rest, and a value typed in the clear is sealed at its first use.
    const QString guardada = Texto(QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = 'eNotasAuthorization'"));
    EXPECT_TRUE(IsProtectedText(guardada));
    EXPECT_EQ(Contar(QStringLiteral("SELECT Secreto FROM Parametro WHERE Nome = 'eNotasAuthorization'")), 1);
    // Overwrites the sealed value with the clear one, as if someone had typed it into the table;
    // the call below has to cope with it and seal it.
    Exec(QStringLiteral("UPDATE Parametro SET Valor = :V WHERE Nome = 'eNotasAuthorization'"), {{"V", SAutorizacao}});

    peer->setResponse(Json(200, R"({"empresaId": "EMP-1"})"));
    TEmissorNFSe emissor;
    emissor.Empresa = Empresa();
    EXPECT_EQ(emissor.CadastrarEmpresa(), QStringLiteral("EMP-1"));
    ASSERT_EQ(peer->requests().size(), 1);
    const KyHttpTestPeer::Request& p = peer->requests().first();
    EXPECT_EQ(p.method + ' ' + p.target, QByteArray("POST /v1/empresas"));
    EXPECT_EQ(p.header("Accept"), QByteArray("application/json"));
    EXPECT_EQ(p.header("Authorization"), SAutorizacao.toUtf8());
    EXPECT_EQ(p.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    // Building the document again gives the same bytes, so the call left the company unchanged.
    // Had it stored EMP-1 as EmpresaId, the new text would begin with an id.
    EXPECT_EQ(p.body, emissor.JSON_Cadastro());
    // Read again after the call: the clear text is gone from the table, and opening the sealed one
    // gives back what was typed.
    const QString agora = Texto(QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = 'eNotasAuthorization'"));
    EXPECT_TRUE(IsProtectedText(agora));
    EXPECT_EQ(AbrirSegredoNFSe(agora), SAutorizacao);

    // Without the workstation's key the credential cannot be opened, and nothing is sent.
    GetConfigLocal().WriteString(ChaveConfigSegredosNFSe, QString());
    // With no error at all, value_or gives an empty text and the match fails normally; an empty
    // optional is never dereferenced.
    EXPECT_THAT(Erro([&] { emissor.CadastrarEmpresa(); }).value_or(QString()).toStdString(),
                ::testing::HasSubstr("chave dos segredos do emissor NFS-e"));
    // Still the one request from before: the key is needed before the connection is.
    EXPECT_EQ(peer->requests().size(), 1);
}

TEST_F(Cliente, CadaOperacaoComSucessoEErro)
{
    TEmissorNFSe emissor;
    emissor.Empresa = Empresa();
    // One operation with the reply it gets. esperado is the operation's result as text or, for a
    // refused one, its error message; a null pointer stands for the PDF's bytes, which are
    // compared in hexadecimal.
    struct Caso {
        const char* nome;
        std::function<QString()> executar;
        QByteArray alvo;
        KyHttpTestPeer::Response resposta;
        const char* esperado;
    };
    // The length is given because the content has a zero byte, at which a plain C string would
    // end: 9 bytes up to the line break, the zero, the 0xFF and 8 of text make 19.
    const QByteArray pdf("%PDF-1.4\n\x00\xff binario", 19);
    // The refused cases show where each message comes from. Registering and reading add the
    // reply's reason phrase to a fixed text, as in "... Bad Request"; emitting and cancelling give
    // the reply's body as it came. A 200 reply can fail too, when a member the reader needs is
    // missing or is an object.
    const Caso casos[] = {
        {"create", [&] { return emissor.CadastrarEmpresa(); }, "POST /v1/empresas", Json(200, R"({"empresaId":"E9"})"),
         "E9"},
        {"create refused", [&] { return emissor.CadastrarEmpresa(); }, "POST /v1/empresas",
         Json(400, R"({"erro":"CNPJ inválido"})", "Bad Request"),
         "Erro ao cadastrar/atualizar dados da empresa no emissor NFS-e. Bad Request"},
        {"read",
         [&] {
             // The space in the id has to be escaped in the path, E%209, while the returned id
             // keeps it. The CNPJ arrives as digits and comes out with its punctuation.
             const TEmpresaLidaNFSe e = emissor.ConsultarEmpresa(QStringLiteral("E 9"));
             return e.Id + QLatin1Char(' ') + e.CNPJ + QLatin1Char(' ') + e.Status + QLatin1Char(' ')
                    + e.DataCriacao.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
         },
         "GET /v1/empresas/E%209",
         Json(200, R"({"id":"E 9","cnpj":"11222333000181","razaoSocial":"X","status":"Habilitada",)"
                   R"("dataCriacao":"2025-03-04 10:20:30"})"),
         "E 9 11.222.333/0001-81 Habilitada 2025-03-04 10:20:30"},
        {"read refused", [&] { return emissor.ConsultarEmpresa(QStringLiteral("E9")).Id; }, "GET /v1/empresas/E9",
         Json(404, "{}", "Not Found"), "Erro ao consultar dados da empresa no emissor NFS-e: Not Found"},
        {"read without a member", [&] { return emissor.ConsultarEmpresa(QStringLiteral("E9")).Id; },
         "GET /v1/empresas/E9", Json(200, R"({"id":"E9"})"), "Value 'cnpj' not found"},
        {"read a number for a date", [&] { return emissor.ConsultarEmpresa(QStringLiteral("E9")).Id; },
         "GET /v1/empresas/E9",
         Json(200, R"({"id":"E9","cnpj":"","razaoSocial":"","status":"","dataCriacao":{"a":1}})"),
         "Conversion from Object to String is not supported"},
        {"emit", [&] { return emissor.EmitirNFSeTeste(QStringLiteral("E9")); }, "POST /v1/empresas/E9/nfes",
         Json(200, R"({"nfeId":"nf-1"})"), "nf-1"},
        {"emit refused", [&] { return emissor.EmitirNFSeTeste(QStringLiteral("E9")); }, "POST /v1/empresas/E9/nfes",
         Json(422, R"({"erro":"sem certificado"})", "Unprocessable"), R"({"erro":"sem certificado"})"},
        {"query",
         [&] {
             const auto n = emissor.ConsultarNFSe(QStringLiteral("E9"), QStringLiteral("NF-1"));
             return n->Status + QLatin1Char(' ') + n->MotivoStatus + QLatin1Char(' ') + n->LinkPDF;
         },
         "GET /v1/empresas/E9/nfes/NF-1",
         Json(200, R"({"status":"Autorizada","motivoStatus":"ok","dataAutorizacao":"2025-03-04T10:00:00",)"
                   R"("linkDownloadPDF":"https://x/p.pdf","linkDownloadXML":"https://x/p.xml"})"),
         "Autorizada ok https://x/p.pdf"},
        {"query pending",
         [&] {
             // Only the status is expected here: the reason x in the reply does not reach the
             // result, and the reply has no link, so both places after the bars are empty.
             const auto n = emissor.ConsultarNFSe(QStringLiteral("E9"), QStringLiteral("NF-1"));
             return n->Status + QLatin1Char('|') + n->MotivoStatus + QLatin1Char('|') + n->LinkPDF;
         },
         "GET /v1/empresas/E9/nfes/NF-1",
         Json(200, R"({"status":"Negada","motivoStatus":"x","dataUltimaAlteracao":"2025-03-04T10:00:00"})"),
         "Negada||"},
        {"cancel",
         [&] {
             // The result is a bool, turned into text to fit the table. In the refused case the
             // call throws, so its number is never compared.
             return emissor.CancelarNFSe(QStringLiteral("E9"), QStringLiteral("NF-1")) ? QStringLiteral("cancelada")
                                                                                       : QStringLiteral("não");
         },
         "DELETE /v1/empresas/E9/nfes/NF-1", Json(200, "{}"), "cancelada"},
        {"cancel refused",
         [&] { return QString::number(emissor.CancelarNFSe(QStringLiteral("E9"), QStringLiteral("NF-1"))); },
         "DELETE /v1/empresas/E9/nfes/NF-1", Json(409, "ja cancelada", "Conflict"), "ja cancelada"},
        {"pdf",
         [&] { return QString::fromLatin1(emissor.BaixarPDF(QStringLiteral("E9"), QStringLiteral("NF-1")).toHex()); },
         "GET /v1/empresas/E9/nfes/NF-1/pdf", Json(200, pdf), nullptr},
    };
    // One client object goes through the whole table, so no operation may leave something behind
    // that changes the next.
    for (const Caso& c : casos) {
        peer->setResponse(c.resposta);
        // The peer keeps the requests of earlier cases, so the count is compared with the one
        // before the call. The assertion also makes sure that last() below is this case's request.
        const qsizetype antes = peer->requests().size();
        QString resultado;
        const std::optional<QString> erro = Erro([&] { resultado = c.executar(); });
        ASSERT_EQ(peer->requests().size(), antes + 1) << c.nome;
        const KyHttpTestPeer::Request& p = peer->requests().last();
        EXPECT_EQ(p.method + ' ' + p.target, c.alvo) << c.nome;
        EXPECT_EQ(p.header("Authorization"), SAutorizacao.toUtf8()) << c.nome;
        const QString esperado = c.esperado ? QString::fromUtf8(c.esperado) : QString::fromLatin1(pdf.toHex());
        // The error text if there was one, otherwise the result.
        EXPECT_EQ(erro.value_or(resultado), esperado) << c.nome;
        // A message may quote the server's reply, but never the authorization that was sent.
        EXPECT_FALSE(erro.value_or(QString()).contains(SAutorizacao)) << c.nome;
    }
    // The test document goes with the test client's data.
    const QJsonObject emitido = QJsonDocument::fromJson(peer->requests().at(6).body).object();
    // Index 6 is the seventh case, "emit", because each case sends exactly one request; a case
    // inserted before it moves the index. The CPF stored as 846.205.173-80 arrives as bare digits.
    EXPECT_EQ(emitido.value(QStringLiteral("cliente")).toObject().value(QStringLiteral("cpfCnpj")).toString(),
              QStringLiteral("84620517380"));
}

TEST_F(Cliente, ListaDeMaisDeMilEmpresasEmDuasPaginas)
{
    // 1200 is more than one page of 1000 and less than two. The names are padded to four digits,
    // so their text order is also their number order.
    QList<QJsonObject> todas;
    for (int i = 0; i < 1200; ++i)
        todas << EmpresaDoServico(QStringLiteral("E%1").arg(i), QStringLiteral("11222333000181"),
                                  QStringLiteral("EMPRESA %1").arg(i, 4, 10, QLatin1Char('0')));
    // Answers by the page asked for: page 0 gets positions 0 to 999, page 1 the remaining 200.
    // Both announce the full total of 1200, which tells the client to go on after the first.
    peer->Responder = [&](const KyHttpTestPeer::Request& p) {
        const int pagina =
            QUrlQuery(QUrl(QString::fromLatin1(p.target)).query()).queryItemValue(QStringLiteral("pageNumber")).toInt();
        return Json(200, Pagina(todas.mid(pagina * 1000, 1000), int(todas.size())));
    };
    TEmissorNFSe emissor;
    const std::vector<TEmpresaEmissorNFSe> lidas = emissor.ListarEmpresas(TContextoListaNFSe::Importacao);
    ASSERT_EQ(lidas.size(), 1200u);
    ASSERT_EQ(Pedidos().size(), 2);
    EXPECT_THAT(Pedidos().last().toStdString(), ::testing::HasSubstr("pageNumber=1&pageSize=1000"));
    EXPECT_THAT(Pedidos().first().toStdString(), ::testing::HasSubstr("searchTerm=%25"));
    // The last company comes from the second page, so its values show that both pages were read
    // and joined in order.
    const TEmpresaEmissorNFSe& ultima = lidas.back();
    EXPECT_EQ(ultima.EmpresaId, QStringLiteral("E1199"));
    EXPECT_EQ(ultima.CNPJ, QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(ultima.OptanteSimplesNacional);
    EXPECT_EQ(ultima.aliquotaIss, *Currency::parse(std::string_view("2.5")));
    EXPECT_EQ(ultima.Endereco.codigoIbgeCidade, QStringLiteral("4106902"));
    // 15 and token-h belong to the homologation block; the production block of the same company
    // holds 0 and an empty token.
    EXPECT_EQ(ultima.ConfiguracoesNFSeHomologacao.SequencialNFe, 15);
    EXPECT_EQ(ultima.ConfiguracoesNFSeHomologacao.tokenAcessoProvedor, QStringLiteral("token-h"));
    // The list window holds every company read, in the service's order.
    TKyClientDataSet lista;
    ListaEmpresasNFSe(lista, lidas);
    // The count is asserted before moving to the last row, which must be the last company read.
    ASSERT_EQ(lista.RecordCount(), 1200);
    lista.Last();
    EXPECT_EQ(lista.FieldByName("ChaveEmpresaId").AsString(), QStringLiteral("E1199"));
    EXPECT_EQ(lista.FieldByName("RazaoSocial").AsString(), QStringLiteral("EMPRESA 1199 LTDA"));
    EXPECT_EQ(lista.FieldByName("CNPJ").AsString(), QStringLiteral("11.222.333/0001-81"));

    // A reply that promises more than it holds ends at its first empty page; an error names its window.
    peer->Responder = [&](const KyHttpTestPeer::Request& p) {
        return Json(200, Pagina(p.target.contains("pageNumber=0") ? todas.mid(0, 3) : QList<QJsonObject>(), 5000));
    };
    // Page 0 gives 3 of the 5000 announced and page 1 gives none, so the reading stops there with
    // what it has. That makes two more requests, four in all.
    EXPECT_EQ(emissor.ListarEmpresas(TContextoListaNFSe::Lista).size(), 3u);
    EXPECT_EQ(Pedidos().size(), 4);
    // The handler is removed first, so that the fixed error reply is the one given.
    peer->Responder = nullptr;
    peer->setResponse(Json(500, "{}", "Internal Server Error"));
    EXPECT_EQ(Erro([&] { emissor.ListarEmpresas(TContextoListaNFSe::Importacao); }),
              QStringLiteral("Erro ao consultar dados das empresas no emissor NFS-e. Internal Server Error"));
    // The same failure reads differently by context: the import and the list window each have
    // their own text before the reason phrase.
    EXPECT_EQ(Erro([&] { emissor.ListarEmpresas(TContextoListaNFSe::Lista); }),
              QStringLiteral("Erro ao consultar da empresa no emissor NFS-e. Internal Server Error"));
}

// A service whose pages never end: the same page again, pages past the total, and new pages
// without end, each stopped after a bounded number of requests.
TEST_F(Cliente, ListaSemFimTemLimite)
{
    // The page number as the client sent it in the query; the replies below are built from it.
    const auto pagina = [](const KyHttpTestPeer::Request& p) {
        return QUrlQuery(QUrl(QString::fromLatin1(p.target)).query())
            .queryItemValue(QStringLiteral("pageNumber"))
            .toInt();
    };
    // Consecutive companies starting at the given number, so empresas(1000, 2) gives E1000 and
    // E1001. The id depends only on the number, which lets a case repeat a company or bring a new
    // one at will.
    const auto empresas = [](int primeira, int quantas) {
        QList<QJsonObject> r;
        for (int i = primeira; i < primeira + quantas; ++i)
            r << EmpresaDoServico(QStringLiteral("E%1").arg(i), QStringLiteral("11222333000181"),
                                  QStringLiteral("EMPRESA %1").arg(i));
        return r;
    };
    // pedidos is the exact number of requests expected, lidas the companies returned; a null erro
    // means that the call must succeed.
    const struct Caso {
        const char* caso;
        std::function<QByteArray(int pagina)> responder;
        int pedidos;
        int lidas;
        const char* erro;
    } casos[] = {
        {"a mesma página sempre", [&](int) { return Pagina(empresas(0, 1), 2000000000); }, 2, 1, nullptr},
        {"páginas além do total", [&](int p) { return Pagina(empresas(p * 1000, 1000), 1500); }, 2, 1500, nullptr},
        {"uma página com mais que o total", [&](int) { return Pagina(empresas(0, 5), 3); }, 1, 3, nullptr},
        {"páginas novas sem fim", [&](int p) { return Pagina(empresas(p, 1), 2000000000); }, MaxPaginasEmpresasNFSe, 0,
         "Erro ao consultar dados das empresas no emissor NFS-e. A lista passa de 100 páginas de 1000 empresas."},
    };
    TEmissorNFSe emissor;
    // The repeated page brings nothing new the second time, so two requests give one company. With
    // a total of 1500, pages 0 and 1 give 2000 and the list is cut at E1499. Five companies
    // against a total of 3 keep three after one request. One new company a page never reaches the
    // total, so the page limit ends it with an error; lidas stays empty because the call throws
    // before it is assigned.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const qsizetype antes = peer->requests().size();
        // Replaced in each round, since it refers to the case of that round.
        peer->Responder = [&](const KyHttpTestPeer::Request& p) { return Json(200, c.responder(pagina(p))); };
        std::vector<TEmpresaEmissorNFSe> lidas;
        const std::optional<QString> erro =
            Erro([&] { lidas = emissor.ListarEmpresas(TContextoListaNFSe::Importacao); });
        // No expected error and no raised error both become an empty text, so one comparison
        // covers them.
        EXPECT_EQ(erro.value_or(QString()), QString::fromUtf8(c.erro ? c.erro : ""));
        EXPECT_EQ(peer->requests().size() - antes, c.pedidos);
        // Asserted, because the loop below indexes up to the expected count.
        ASSERT_EQ(int(lidas.size()), c.lidas);
        // Each company once, in the service's order.
        for (int i = 0; i < c.lidas; ++i)
            EXPECT_EQ(lidas[std::size_t(i)].EmpresaId, QStringLiteral("E%1").arg(i)) << i;
    }
    // The handler refers to locals of this test, while the peer lives on until TearDown; it must
    // not outlast them.
    peer->Responder = nullptr;
}

TEST_F(Cliente, CertificadoEmMultipartEIdsQueSairiamDoCaminho)
{
    peer->setResponse(Json(200, R"({"nome":"VIACAO SUL","dataVencimento":"2026-12-31"})"));
    TEmissorNFSe emissor;
    // The content has a zero byte, hence the explicit 18, and a line break followed by two dashes,
    // which looks like the start of a multipart delimiter. The body has to carry it unchanged.
    const QByteArray arquivo("\x30\x82\x01\x00 pfx \r\n--bytes", 18);
    // The quote in the file name would end the quoted filename parameter, so it is left out: the
    // part arrives as viacaosul.pfx.
    const TCertificadoEnviadoNFSe r = emissor.EnviarCertificado(QStringLiteral("E9"), QStringLiteral("viacao\"sul.pfx"),
                                                                arquivo, QStringLiteral("s3nh@"));
    EXPECT_EQ(r.Nome + QLatin1Char(' ') + r.DataVencimento, QStringLiteral("VIACAO SUL 2026-12-31"));
    ASSERT_EQ(peer->requests().size(), 1);
    const KyHttpTestPeer::Request& p = peer->requests().first();
    EXPECT_EQ(p.target, QByteArray("/v1/empresas/E9/certificadoDigital"));
    const QByteArray tipo = p.header("Content-Type");
    ASSERT_TRUE(tipo.startsWith("multipart/form-data; boundary="));
    // The boundary is chosen by the client, so it is taken from the header. In the body each
    // delimiter is the boundary with two dashes before it, and the closing one has two more after
    // it.
    const QByteArray fronteira = "--" + tipo.mid(tipo.indexOf('=') + 1);
    // The whole body is compared, down to the line breaks: the file part first, then the password,
    // which is sent as typed.
    EXPECT_EQ(p.body, fronteira
                          + "\r\nContent-Disposition: form-data; name=\"arquivo\"; filename=\"viacaosul.pfx\"\r\n"
                            "Content-Type: application/octet-stream\r\n\r\n"
                          + arquivo + "\r\n" + fronteira
                          + "\r\nContent-Disposition: form-data; name=\"senha\"\r\n\r\ns3nh@\r\n" + fronteira
                          + "--\r\n");

    // Ids that would leave their path: refused before anything is sent.
    for (const char* id : {"a/b", "../empresas", "x?y=1", "a#b", ""})
        EXPECT_EQ(Erro([&] { emissor.ConsultarEmpresa(QString::fromLatin1(id)); }),
                  QStringLiteral("Identificador inválido para o emissor NFS-e: ") + QString::fromLatin1(id))
            << id;
    // The NFS-e's id is checked like the company's, even when the company's id is good.
    EXPECT_TRUE(Erro([&] { emissor.BaixarPDF(QStringLiteral("E9"), QStringLiteral("nf/../x")); }).has_value());
    // The only request is still the certificate's upload.
    EXPECT_EQ(peer->requests().size(), 1);
}

TEST_F(Cliente, CertificadoDoServidorVerificadoEEnderecoHttps)
{
    // A server whose certificate the trusted authority did not issue gets no request through.
    KyHttpTestPeer estranho(KyHttpTestPeer::CertificadoNaoConfiavel());
    // Only the address changes. The trusted authority in the workstation settings is still the one
    // from SetUp, and it did not issue this server's certificate.
    GravarParametrosEmissorNFSe(C(), estranho.baseUrl() + QStringLiteral("/v1/empresas"), SAutorizacao);
    TEmissorNFSe emissor;
    const std::optional<QString> erro = Erro([&] { emissor.CadastrarEmpresa(); });
    // The failed handshake reaches the caller as a missing answer, and the server saw no request,
    // so the authorization was not sent to it.
    EXPECT_THAT(erro.value_or(QString()).toStdString(), ::testing::HasSubstr("Sem resposta do emissor NFS-e"));
    EXPECT_TRUE(estranho.requests().isEmpty());

    // The port is that of the good peer, so the scheme is all that is wrong. The same client
    // object is used again: it has to read the address at each call and not keep the first one.
    GravarParametrosEmissorNFSe(C(), QStringLiteral("http://127.0.0.1:%1/v1/empresas").arg(peer->port()), SAutorizacao);
    EXPECT_THAT(Erro([&] { emissor.CadastrarEmpresa(); }).value_or(QString()).toStdString(),
                ::testing::HasSubstr("deve ser https"));
    EXPECT_TRUE(peer->requests().isEmpty());
    // Nothing the calls wrote anywhere holds the credential.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema WHERE Texto LIKE :C OR Mensagem LIKE :C"),
                     {{"C", QStringLiteral("%c2VncmVkby1kYS1jb250YQ%")}}),
              0);
    // The pattern leaves out the scheme word and the padding, so it finds the credential inside a
    // longer text too. The parameter was written from clear text in SetUp and twice in this test,
    // and none of these may have left it readable.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Parametro WHERE Valor LIKE :C"),
                     {{"C", QStringLiteral("%c2VncmVkby1kYS1jb250YQ%")}}),
              0);
}

} // namespace
} // namespace nfseCliente
