// The BP-e number reservation against a loopback HTTPS peer whose certificate the tests' own
// authority issued.

#include "engines_support.h"

#include "DataProtection.h"
#include "KyHttpTestPeer.h"
#include "uConfigLocal.h"
#include "uRegistros.h"

#include <QTemporaryDir>

#include <memory>

namespace {

// Reserves a ticket series and number over HTTPS and checks both the request sent and the handling
// of the replies. Address, protected token and authority certificate come from a local
// configuration file that SetUp places in a temporary folder. The tests vary the settings or the
// peer's reply and call reservar(), which returns the error text, empty on success. The peer
// records its requests, so a test can tell a refused reply from a request that was never sent.
const QString SToken = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
const QString SPrefixo = QStringLiteral("Não foi possível consultar a série e número do BPe ");

KyHttpTestPeer::Response json(const QByteArray& corpo, int status = 200, const QByteArray& razao = "OK")
{
    KyHttpTestPeer::Response r;
    r.status = status;
    r.reason = razao;
    // Stays JSON even for the HTML body used below, so it is the body that makes that reply fail.
    r.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    r.body = corpo;
    return r;
}

class BPeReservaTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // Key file and configuration file are named first, because ProtectText and the WriteString
        // calls, including the one in servir(), depend on them.
        setDataProtectionKeyFile(pasta.filePath(QStringLiteral("protecao.key")));
        SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
        servir(KyHttpTestPeer::CertificadoTeste());
        GetConfigLocal().WriteString(QStringLiteral("BPeReservaToken"), ProtectText(SToken));
        GetConfigLocal().WriteString(QStringLiteral("BPeReservaCertificados"), KyHttpTestPeer::AutoridadeTeste());
    }
    void TearDown() override { SetConfigLocalFileName(QString()); }

    void servir(const KyHttpTestPeer::Tls& tls)
    {
        // Assigning destroys the old peer. The new one has its own address and an empty request
        // list, so the address setting is written again; token and authority stay as they were.
        peer = std::make_unique<KyHttpTestPeer>(tls);
        ASSERT_NE(peer->port(), 0);
        GetConfigLocal().WriteString(QStringLiteral("BPeReservaEndereco"), peer->baseUrl() + QStringLiteral("/"));
    }

    QString reservar(const QString& cnpj, TBPeContingencia& dados)
    {
        const QString erro = erroDe([&] { dm.BPe_ConsultarSerieNumero(cnpj, dados); });
        EXPECT_FALSE(erro.contains(SToken)) << "the token never shows";
        return erro;
    }

    QTemporaryDir pasta;
    std::unique_ptr<KyHttpTestPeer> peer;
};

TEST_F(BPeReservaTest, TheSecondAndThirdMembersAreTheSeriesAndNumberWhateverTheirNames)
{
    // Only positions count: in the first body x is skipped, 1 becomes the series and 2345 the
    // number. Strings and numbers are taken alike, and leading zeros stay, as in 000077.
    const struct {
        QByteArray corpo;
        const char* serie;
        const char* numero;
    } casos[] = {
        {R"({"a": "x", "zz": 1, "b": 2345})", "1", "2345"},
        // Named as the service names them: the same positions.
        {R"({"cnpj": "12345678000195", "serie": "920", "numero": 1234})", "920", "1234"},
        // Names that would sort the other way, and members after the third.
        {R"({"status": "ok", "numero": "5", "serie": "000077", "extra": {"k": [1, 2]}})", "5", "000077"},
        {R"({"": null, "s": "001", "n": 999999999})", "001", "999999999"},
    };
    for (const auto& c : casos) {
        peer->setResponse(json(c.corpo));
        TBPeContingencia dados;
        dados.Empresa_Codigo = QStringLiteral("00001");
        // Punctuation is dropped: 12.345.678/0001-95 becomes 12345678000195 in the request path
        // checked below.
        EXPECT_EQ(reservar(QStringLiteral("12.345.678/0001-95"), dados), QString()) << c.corpo.toStdString();
        EXPECT_EQ(dados.Serie_Codigo, QString::fromLatin1(c.serie)) << c.corpo.toStdString();
        EXPECT_EQ(dados.Bilhete_Numero, QString::fromLatin1(c.numero)) << c.corpo.toStdString();
        EXPECT_EQ(dados.Empresa_Codigo, QString()) << "the record starts cleared";
    }
    // One request for each case, none repeated. ASSERT also keeps constFirst() from running on an
    // empty list.
    ASSERT_EQ(peer->requests().size(), 4);
    const KyHttpTestPeer::Request& pedido = peer->requests().constFirst();
    EXPECT_EQ(pedido.method, "GET");
    EXPECT_EQ(pedido.target, "/bpe.v1/reservar/12345678000195");
    // The setting holds the token as ProtectText left it, so it has to be unprotected before it
    // goes into the header.
    EXPECT_EQ(pedido.header("Authorization"), "KWOP qbx:" + SToken.toUtf8());
    EXPECT_TRUE(pedido.body.isEmpty());
}

TEST_F(BPeReservaTest, EveryFailureOfTheReplyIsOneErrorAndLeavesTheRecordEmpty)
{
    // The first two cases fail on the status, although the 401 body is valid JSON. Further down,
    // null turns into an empty text and 2.5 is not a whole number. The last pair holds only digits
    // and still fails: 920 and 999999999 pass in the test above, 1234 with 1234567890 does not.
    const struct {
        KyHttpTestPeer::Response resposta;
        const char* motivo;
    } casos[] = {
        {json(R"({"erro": "token"})", 401, "Unauthorized"), "o serviço respondeu 401 Unauthorized."},
        {json("not found\n", 404, "Not Found"), "o serviço respondeu 404 Not Found."},
        {json("<html><body>Erro interno</body></html>"), "a resposta do serviço não é um objeto JSON."},
        {json(R"(["x", "1", "2345"])"), "a resposta do serviço não é um objeto JSON."},
        {json(R"({"serie": "1", "numero": "2345"} trailing)"), "a resposta do serviço não é um objeto JSON."},
        {json(""), "a resposta do serviço não é um objeto JSON."},
        {json(R"({"id": 7, "serie": "1"})"), "a resposta do serviço tem menos de três membros."},
        {json(R"({"id": 7, "serie": null, "numero": "2345"})"),
         "a resposta do serviço não traz série e número válidos: \"\" e \"2345\"."},
        {json(R"({"id": 7, "serie": "A1", "numero": 2.5})"),
         "a resposta do serviço não traz série e número válidos: \"A1\" e \"2.5\"."},
        {json(R"({"id": 7, "serie": 1234, "numero": 1234567890})"),
         "a resposta do serviço não traz série e número válidos: \"1234\" e \"1234567890\"."},
    };
    for (const auto& c : casos) {
        peer->setResponse(c.resposta);
        TBPeContingencia dados;
        // A leftover value, to prove that a failure clears the record.
        dados.Serie_Codigo = QStringLiteral("9");
        EXPECT_EQ(reservar(QStringLiteral("12345678000195"), dados), SPrefixo + QString::fromUtf8(c.motivo))
            << c.resposta.body.toStdString();
        EXPECT_EQ(dados, TBPeContingencia{});
    }
}

TEST_F(BPeReservaTest, OnlyAVerifiedPeerOverHttpsGetsTheToken)
{
    TBPeContingencia dados;

    // A certificate the named authority did not issue, and the test authority without that setting
    // (the system's store): the handshake fails before anything is sent.
    servir(KyHttpTestPeer::CertificadoNaoConfiavel());
    // The reply would be valid, so only the handshake can cause the error. The token travels in a
    // request header, so an empty request list means it never left.
    peer->setResponse(json(R"({"a": 0, "b": 1, "c": 2})"));
    EXPECT_TRUE(reservar(QStringLiteral("12345678000195"), dados).startsWith(SPrefixo + QStringLiteral("SSL")));
    EXPECT_TRUE(peer->requests().isEmpty());
    servir(KyHttpTestPeer::CertificadoTeste());
    peer->setResponse(json(R"({"a": 0, "b": 1, "c": 2})"));
    GetConfigLocal().WriteString(QStringLiteral("BPeReservaCertificados"), QString());
    EXPECT_TRUE(reservar(QStringLiteral("12345678000195"), dados).startsWith(SPrefixo + QStringLiteral("SSL")));
    EXPECT_TRUE(peer->requests().isEmpty());

    const QString ausente = pasta.filePath(QStringLiteral("nenhuma.crt"));
    GetConfigLocal().WriteString(QStringLiteral("BPeReservaCertificados"), ausente);
    EXPECT_EQ(reservar(QStringLiteral("12345678000195"), dados),
              SPrefixo + QStringLiteral("o certificado da autoridade do serviço de reserva não pôde ser lido: ")
                  + ausente);

    // A CNPJ that is not 14 digits never reaches the path.
    GetConfigLocal().WriteString(QStringLiteral("BPeReservaCertificados"), KyHttpTestPeer::AutoridadeTeste());
    // The second text has fourteen digits once other characters are dropped, so its tail has to be
    // refused and not stripped like the usual punctuation. The third has the right length but ends
    // in a letter.
    for (const char* cnpj : {"1234567800019", "12345678000195/../x", "1234567800019A", ""})
        EXPECT_EQ(reservar(QString::fromLatin1(cnpj), dados),
                  SPrefixo + QStringLiteral("CNPJ inválido: ") + QString::fromLatin1(cnpj));
    // Covers the unreadable certificate file as well: that case also ended before a request.
    EXPECT_TRUE(peer->requests().isEmpty());

    // Plain http only on loopback and only where the build allows a test transport.
    KyHttpTestPeer claro;
    claro.setResponse(json(R"({"a": 0, "b": 3, "c": 4})"));
    GetConfigLocal().WriteString(QStringLiteral("BPeReservaEndereco"), claro.baseUrl());
    dm.BPeTransporteTeste = true;
    EXPECT_EQ(reservar(QStringLiteral("12345678000195"), dados), QString());
    EXPECT_EQ(dados.Bilhete_Numero, QStringLiteral("4"));
    // With the flag off the same address is refused before a request is made, so the count below
    // stays at 1.
    dm.BPeTransporteTeste = false;
    EXPECT_TRUE(reservar(QStringLiteral("12345678000195"), dados)
                    .startsWith(SPrefixo + QStringLiteral("endereço do serviço de reserva não permitido")));
    EXPECT_EQ(claro.requests().size(), 1);

    GetConfigLocal().WriteString(QStringLiteral("BPeReservaToken"), QString());
    // The address is still the refused one, yet the missing token is what gets reported, so that
    // setting is checked before the address.
    EXPECT_EQ(reservar(QStringLiteral("12345678000195"), dados),
              SPrefixo + QStringLiteral("o serviço de reserva não está configurado."));
}

} // namespace
