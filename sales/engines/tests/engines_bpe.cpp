// The BP-e number reservation against a loopback HTTP server.

#include "engines_support.h"

#include "DataProtection.h"
#include "KyHttpTestServer.h"
#include "uConfigLocal.h"
#include "uRegistros.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString SToken = QStringLiteral("segredo-da-reserva-77");

class BPeReservaTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        QDir(pasta.path()).mkpath(QStringLiteral("site/bpe.v1/reservar"));
        servidor = std::make_unique<KyHttpTestServer>(pasta.filePath(QStringLiteral("site")));
        ASSERT_NE(servidor->port(), 0);
        setDataProtectionKeyFile(pasta.filePath(QStringLiteral("protecao.key")));
        SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
        GetConfigLocal().WriteString(QStringLiteral("BPeReservaEndereco"), servidor->baseUrl() + QStringLiteral("/"));
        GetConfigLocal().WriteString(QStringLiteral("BPeReservaToken"), ProtectText(SToken));
        dm.BPeTransporteTeste = true;
        resposta("12345678000195", R"({"cnpj": "12345678000195", "serie": "920", "numero": 1234})");
        resposta("11222333000181", R"({"numero": "000077", "status": "ok", "serie": 5})");
        resposta("11444777000161", R"({"status": "erro", "mensagem": "sem numeração"})");
    }
    void TearDown() override { SetConfigLocalFileName(QString()); }

    void resposta(const char* cnpj, const char* json)
    {
        QFile f(pasta.filePath(QStringLiteral("site/bpe.v1/reservar/") + QString::fromLatin1(cnpj)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }

    QString reservar(const QString& cnpj, TBPeContingencia& dados)
    {
        const QString erro = erroDe([&] { dm.BPe_ConsultarSerieNumero(cnpj, dados); });
        EXPECT_FALSE(erro.contains(SToken)) << "the token never shows";
        return erro;
    }

    QTemporaryDir pasta;
    std::unique_ptr<KyHttpTestServer> servidor;
};

TEST_F(BPeReservaTest, TheSeriesAndNumberAreReadByNameWithTheTokenInTheHeader)
{
    TBPeContingencia dados;
    dados.Empresa_Codigo = QStringLiteral("00001");
    EXPECT_EQ(reservar(QStringLiteral("12.345.678/0001-95"), dados), QString());
    EXPECT_EQ(dados.Serie_Codigo, QStringLiteral("920"));
    EXPECT_EQ(dados.Bilhete_Numero, QStringLiteral("1234"));
    EXPECT_EQ(dados.Empresa_Codigo, QString()) << "the record starts cleared";
    ASSERT_EQ(servidor->requests(), QStringList{QStringLiteral("/bpe.v1/reservar/12345678000195")});
    const QByteArray cabecalho = servidor->requestHeads().constFirst();
    EXPECT_TRUE(cabecalho.startsWith("GET /bpe.v1/reservar/12345678000195 HTTP/1.1\r\n")) << cabecalho.toStdString();
    EXPECT_TRUE(cabecalho.contains("\r\nAuthorization: KWOP qbx:" + SToken.toUtf8() + "\r\n"))
        << cabecalho.toStdString();

    // Members in another order and of other types.
    TBPeContingencia outra;
    EXPECT_EQ(reservar(QStringLiteral("11222333000181"), outra), QString());
    EXPECT_EQ(outra.Serie_Codigo, QStringLiteral("5"));
    EXPECT_EQ(outra.Bilhete_Numero, QStringLiteral("000077"));
}

TEST_F(BPeReservaTest, RefusalsOfTheServiceAndOfTheRequestItself)
{
    const QString prefixo = QStringLiteral("não foi possível consultar a série e número do BPe ");
    TBPeContingencia dados;
    EXPECT_EQ(reservar(QStringLiteral("99888777000166"), dados),
              prefixo + QStringLiteral("o serviço respondeu 404 Not Found."));
    EXPECT_EQ(reservar(QStringLiteral("11444777000161"), dados),
              prefixo + QStringLiteral("a resposta do serviço não traz a série e o número."));
    EXPECT_EQ(dados, TBPeContingencia{});
    const qsizetype pedidos = servidor->requests().size();

    // A CNPJ that is not 14 digits never reaches the path.
    for (const char* cnpj : {"1234567800019", "12345678000195/../x", "1234567800019A", ""})
        EXPECT_EQ(reservar(QString::fromLatin1(cnpj), dados),
                  prefixo + QStringLiteral("CNPJ inválido: ") + QString::fromLatin1(cnpj));
    // Without the test transport only https is used: the token is not sent in clear.
    dm.BPeTransporteTeste = false;
    EXPECT_TRUE(reservar(QStringLiteral("12345678000195"), dados)
                    .startsWith(prefixo + QStringLiteral("endereço do serviço de reserva não permitido")));
    EXPECT_EQ(servidor->requests().size(), pedidos);

    GetConfigLocal().WriteString(QStringLiteral("BPeReservaToken"), QString());
    EXPECT_EQ(reservar(QStringLiteral("12345678000195"), dados),
              prefixo + QStringLiteral("o serviço de reserva não está configurado."));
}

} // namespace
