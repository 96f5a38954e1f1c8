// The e-mail messages and the SMTP client against the loopback peer: what the server receives
// (headers, body, attachments), the connection kept between messages, STARTTLS before AUTH, and
// the refusals that must come before anything is sent.

#include "Exception.h"
#include "KyMime.h"
#include "KySmtp.h"
#include "KySmtpTestPeer.h"

#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Returns the message of the exception the step raised, or no value if it finished. Only Exception
// is caught; another type passes through and fails the test.
std::optional<QString> erro(const std::function<void()>& passo)
{
    try {
        passo();
    } catch (const Exception& e) {
        return e.message();
    }
    return std::nullopt;
}

// A valid message that tests change in one field at a time, so a refusal can be traced to that
// change.
TKyMensagemEmail mensagem(const QString& para = QStringLiteral("ana@exemplo.com.br"))
{
    TKyMensagemEmail m;
    m.De = {QStringLiteral("Operador Demo"), QStringLiteral("operador@demo.com.br")};
    m.Para = {{QStringLiteral("Ana Paula"), para}};
    m.Assunto = QStringLiteral("Aviso");
    m.Corpo = QStringLiteral("Linha 1\nLinha 2");
    return m;
}

// A header's value as a reader decodes it (encoded words joined, folds removed).
QString cabecalho(const QByteArray& dados, const QByteArray& nome)
{
    const qsizetype fimCab = dados.indexOf("\r\n\r\n");
    // Undoes header folding: a CR LF followed by a space becomes a single space, leaving one
    // header per line.
    QByteArray cab = dados.left(fimCab).replace("\r\n ", " ");
    for (const QByteArray& linha : cab.split('\n')) {
        if (!linha.startsWith(nome + ": "))
            continue;
        // Also removes the CR that splitting at the newline left at the end.
        QByteArray v = linha.mid(nome.size() + 2).trimmed();
        QString r;
        qsizetype i = 0;
        while (i < v.size()) {
            // The marker is 10 characters long. For =?UTF-8?B?QW5h?= it is found at 0 and the end
            // mark at 14, so the 4 characters between them decode to Ana and reading goes on at
            // 16.
            const qsizetype a = v.indexOf("=?UTF-8?B?", i);
            if (a < 0) {
                r += QString::fromUtf8(v.mid(i));
                break;
            }
            // Blanks between two encoded words only separate them and are dropped; other text is
            // kept with its spaces.
            r +=
                QString::fromUtf8(v.mid(i, a - i)).trimmed().isEmpty() ? QString() : QString::fromUtf8(v.mid(i, a - i));
            const qsizetype b = v.indexOf("?=", a + 10);
            r += QString::fromUtf8(QByteArray::fromBase64(v.mid(a + 10, b - a - 10)));
            i = b + 2;
        }
        return r;
    }
    return QString();
}

TEST(MensagemEmail, CabecalhosCodificadosVoltamAoTextoOriginal)
{
    TKyMensagemEmail m = mensagem();
    m.De.Nome = QStringLiteral("João da Conceição");
    // Long and with accented letters, so it has to be split into several encoded words that join
    // again without gaps or broken characters.
    m.Assunto =
        QStringLiteral("Ativação de cadastro [Viação ZoriDiruvi] com um assunto bem comprido para passar de setenta e "
                       "cinco caracteres");
    const QByteArray dados = KyMontarMensagemEmail(m);
    EXPECT_EQ(cabecalho(dados, "From"), QStringLiteral("João da Conceição <operador@demo.com.br>"));
    EXPECT_EQ(cabecalho(dados, "Subject"), m.Assunto);
    EXPECT_EQ(cabecalho(dados, "To"), QStringLiteral("Ana Paula <ana@exemplo.com.br>"));
    // No header line is longer than the standard allows, and the encoded words stay within theirs.
    for (const QByteArray& linha : dados.left(dados.indexOf("\r\n\r\n")).split('\n'))
        EXPECT_LE(linha.size(), 78) << linha.constData();
    // An ASCII name with a comma is quoted, not taken for two addresses.
    EXPECT_EQ(KyCodificarEndereco({QStringLiteral("Silva, Ana"), QStringLiteral("a@b.com")}),
              QByteArray("\"Silva, Ana\" <a@b.com>"));
}

// A line break in a name or subject would end the header and start another one, here an additional
// Bcc. Such values must be refused while the message is built, not repaired.
TEST(MensagemEmail, QuebraDeLinhaEEnderecoInvalidoSaoRecusados)
{
    struct Caso {
        // Serves both as the case's label and as the text the error message must contain.
        const char* nome;
        std::function<void(TKyMensagemEmail&)> mudar;
    };
    // The cases cover CR LF as well as a bare newline, an address already in angle brackets, and
    // one without an at sign.
    const Caso casos[] = {
        {"nome do remetente", [](TKyMensagemEmail& m) { m.De.Nome = QStringLiteral("Ana\r\nBcc: x@y.com"); }},
        {"nome do destinatário", [](TKyMensagemEmail& m) { m.Para[0].Nome = QStringLiteral("Ana\nBcc: x@y.com"); }},
        {"assunto", [](TKyMensagemEmail& m) { m.Assunto = QStringLiteral("Oi\r\nBcc: x@y.com"); }},
        {"Endereço de e-mail inválido",
         [](TKyMensagemEmail& m) { m.Para[0].Endereco = QStringLiteral("a@b.com\r\nx"); }},
        {"Endereço de e-mail inválido", [](TKyMensagemEmail& m) { m.De.Endereco = QStringLiteral("<a@b.com>"); }},
        {"Endereço de e-mail inválido", [](TKyMensagemEmail& m) { m.Para[0].Endereco = QStringLiteral("sem-arroba"); }},
    };
    for (const Caso& c : casos) {
        TKyMensagemEmail m = mensagem();
        // Each case starts from a fresh valid message, so changes do not add up.
        c.mudar(m);
        const auto e = erro([&] { KyMontarMensagemEmail(m); });
        ASSERT_TRUE(e.has_value()) << c.nome;
        EXPECT_TRUE(e->contains(QString::fromUtf8(c.nome))) << e->toStdString();
    }
}

TEST(MensagemEmail, CorpoEmQuotedPrintableEAnexosEmBase64)
{
    // Each part aims at one rule of the encoding: accented letters, a line of 120 characters that
    // needs soft breaks, a space before a line end, a literal equals sign and a line beginning
    // with a dot.
    const QString texto =
        QStringLiteral("Prezado(a) José,\n%1\nfim com espaço \n= igual\n.ponto").arg(QString(120, QLatin1Char('x')));
    const QByteArray qp = KyQuotedPrintable(texto);
    // Trimming removes the CR; the limit of 76 applies to the encoded line without its line end.
    for (const QByteArray& linha : qp.split('\n'))
        EXPECT_LE(linha.trimmed().size(), 76);
    EXPECT_EQ(KyDecodificarQuotedPrintable(qp), texto);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("relatório.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 300 letters and two control bytes, so the attachment is longer than one base64 line and not
    // plain text.
    f.write(QByteArray(300, 'A') + "\x01\x02");
    f.close();
    TKyMensagemEmail m = mensagem();
    m.Anexos = {arquivo};
    // A fixed boundary lets the test find where the parts begin and end.
    const QByteArray dados = KyMontarMensagemEmail(m, QDateTime::currentDateTime(), "FRONTEIRA");
    EXPECT_TRUE(dados.contains("Content-Type: multipart/mixed; boundary=\"FRONTEIRA\""));
    EXPECT_TRUE(dados.contains("filename*=UTF-8''relat%C3%B3rio.txt"));
    // Finds the blank line after the attachment's headers and skips its 4 characters, so the slice
    // runs from the first base64 character to the closing boundary.
    const qsizetype ini = dados.indexOf("\r\n\r\n", dados.indexOf("Content-Disposition: attachment")) + 4;
    const QByteArray b64 = dados.mid(ini, dados.indexOf("--FRONTEIRA--") - ini);
    // The decoder skips the line breaks inside the base64 text.
    EXPECT_EQ(QByteArray::fromBase64(b64), QByteArray(300, 'A') + "\x01\x02");

    // The message holds only the path, and the file is read when the message is built. The same
    // message that worked above must now fail and name the file.
    f.remove();
    const auto e = erro([&] { KyMontarMensagemEmail(m); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(*e, QStringLiteral("Arquivo não encontrado.\r\r") + arquivo);
}

TEST(ClienteSmtp, UmaConexaoParaVariasMensagens)
{
    KySmtpTestPeer peer;
    TKySmtpCliente smtp({.Servidor = QStringLiteral("127.0.0.1"), .Porta = peer.port()});
    smtp.Conectar();
    smtp.Enviar(mensagem(QStringLiteral("um@exemplo.com.br")));
    smtp.Enviar(mensagem(QStringLiteral("dois@exemplo.com.br")));
    smtp.Desconectar();

    const auto recebidas = peer.mensagens();
    ASSERT_EQ(recebidas.size(), 2);
    // Both messages share the connection opened by Conectar.
    EXPECT_EQ(peer.conexoes(), 1);
    EXPECT_EQ(recebidas[0].De, QByteArray("operador@demo.com.br"));
    EXPECT_EQ(recebidas[1].Para, QList<QByteArray>{"dois@exemplo.com.br"});
    EXPECT_FALSE(recebidas[0].Tls);
    // The body was given with a bare newline and must travel with CR LF.
    EXPECT_TRUE(recebidas[0].Dados.contains("Linha 1\r\nLinha 2"));
    QByteArrayList verbos;
    // Keeps just the first word of each command, in upper case, so the checks do not depend on
    // arguments or spelling.
    for (const auto& c : peer.comandos())
        verbos << c.Linha.split(' ').value(0).toUpper();
    // No user is configured and the peer does not offer STARTTLS, so neither command has a reason
    // to appear.
    EXPECT_EQ(verbos.count("AUTH"), 0);
    EXPECT_EQ(verbos.count("STARTTLS"), 0);
    ASSERT_FALSE(verbos.isEmpty());
    // Desconectar takes leave with QUIT instead of simply dropping the connection.
    EXPECT_EQ(verbos.last(), QByteArray("QUIT"));
}

TEST(ClienteSmtp, DestinatarioRecusadoNaoImpedeOsSeguintes)
{
    KySmtpTestPeer peer({.Recusados = {"nao@exemplo.com.br"}});
    TKySmtpCliente smtp({.Servidor = QStringLiteral("127.0.0.1"), .Porta = peer.port()});
    smtp.Conectar();
    const auto e = erro([&] { smtp.Enviar(mensagem(QStringLiteral("nao@exemplo.com.br"))); });
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(e->contains(QStringLiteral("recusou o destinatário"))) << e->toStdString();
    // The server's reply code must survive in the message shown to the user.
    EXPECT_TRUE(e->contains(QStringLiteral("550"))) << e->toStdString();
    // The refusal must leave the client usable: the next message goes out without another call to
    // Conectar.
    smtp.Enviar(mensagem(QStringLiteral("sim@exemplo.com.br")));
    ASSERT_EQ(peer.mensagens().size(), 1);
    EXPECT_EQ(peer.mensagens()[0].Para, QList<QByteArray>{"sim@exemplo.com.br"});
}

TEST(ClienteSmtp, StartTlsAntesDaAutenticacao)
{
    // The peer demands a login and offers STARTTLS, so the client has to encrypt first and
    // authenticate second.
    KySmtpTestPeer peer({.OferecerStartTls = true, .ExigirAuth = true, .Usuario = "envio", .Senha = "s3gr3d0"});
    TKySmtpCliente smtp({.Servidor = QStringLiteral("127.0.0.1"),
                         .Porta = peer.port(),
                         .Usuario = QStringLiteral("envio"),
                         .Senha = QStringLiteral("s3gr3d0"),
                         .ExigirTls = true,
                         .Certificados = KySmtpTestPeer::Certificado()});
    // Sent without calling Conectar first; Enviar opens the connection itself.
    smtp.Enviar(mensagem());
    smtp.Desconectar();

    ASSERT_EQ(peer.mensagens().size(), 1);
    EXPECT_TRUE(peer.mensagens()[0].Tls);
    EXPECT_TRUE(peer.mensagens()[0].Autenticado);
    bool cifrado = false;
    bool autenticou = false;
    for (const auto& c : peer.comandos()) {
        if (c.Linha.toUpper() == "STARTTLS") {
            // The commands are walked in the order received, so a login seen before this point
            // would already have set the flag.
            EXPECT_FALSE(autenticou) << "AUTH before STARTTLS";
            cifrado = true;
        }
        if (c.Linha.startsWith("AUTH")) {
            EXPECT_TRUE(c.Tls) << "credentials over a plain connection";
            autenticou = true;
        }
        // The password must not appear as written in any command; an encoded form would not be
        // caught by this search.
        EXPECT_FALSE(c.Linha.contains("s3gr3d0"));
    }
    // Without these two checks the loop would also pass if neither command had been sent.
    EXPECT_TRUE(cifrado);
    EXPECT_TRUE(autenticou);
}

// Each refusal comes before any credential or message reaches the server.
TEST(ClienteSmtp, SemConexaoSeguraNadaSegue)
{
    struct Caso {
        const char* nome;
        KySmtpTestPeer::Opcoes peer;
        bool exigirTls;
        bool confiarNoCertificado;
        const char* mensagem;
    };
    // In the first case TLS is required but not offered. In the second it is offered, but the
    // client was not given the peer's certificate. In the third TLS is not required, yet a
    // configured password must still not go over a plain connection.
    const Caso casos[] = {
        {"servidor sem STARTTLS",
         {.ExigirAuth = true, .Usuario = "envio", .Senha = "x"},
         true,
         true,
         "não oferece conexão segura"},
        {"certificado desconhecido",
         {.OferecerStartTls = true, .ExigirAuth = true, .Usuario = "envio", .Senha = "x"},
         true,
         false,
         "conexão segura com o servidor de e-mail"},
        {"senha sem TLS",
         {.ExigirAuth = true, .Usuario = "envio", .Senha = "x"},
         false,
         true,
         "só seguem por conexão segura"},
    };
    for (const Caso& c : casos) {
        KySmtpTestPeer peer(c.peer);
        TKySmtpCliente smtp({.Servidor = QStringLiteral("127.0.0.1"),
                             .Porta = peer.port(),
                             .Usuario = QStringLiteral("envio"),
                             .Senha = QStringLiteral("x"),
                             .ExigirTls = c.exigirTls,
                             .Certificados = c.confiarNoCertificado ? KySmtpTestPeer::Certificado() : QString()});
        const auto e = erro([&] { smtp.Enviar(mensagem()); });
        ASSERT_TRUE(e.has_value()) << c.nome;
        EXPECT_TRUE(e->contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << e->toStdString();
        // Greeting and STARTTLS may appear, since the client needs them to learn what the server
        // offers; login and sender may not.
        for (const auto& cmd : peer.comandos())
            EXPECT_FALSE(cmd.Linha.startsWith("AUTH") || cmd.Linha.toUpper().startsWith("MAIL")) << c.nome;
        EXPECT_TRUE(peer.mensagens().isEmpty()) << c.nome;
    }
}

TEST(ClienteSmtp, ServidorForaDoArOuNaoConfigurado)
{
    QTcpServer livre;
    livre.listen(QHostAddress::LocalHost, 0);
    // Read before closing, as the number is gone afterwards. The closed port then refuses the
    // connection.
    const quint16 porta = livre.serverPort();
    livre.close();
    TKySmtpCliente fora({.Servidor = QStringLiteral("127.0.0.1"), .Porta = porta, .TempoLimite = 5000});
    auto e = erro([&] { fora.Conectar(); });
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(e->startsWith(QStringLiteral("Não foi possível conectar ao servidor de e-mail 127.0.0.1:")))
        << e->toStdString();
    EXPECT_FALSE(fora.Conectado());

    // With no server name there is nothing to connect to, so the error speaks of the missing
    // configuration and not of a failed connection.
    TKySmtpCliente vazio({});
    e = erro([&] { vazio.Conectar(); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(*e, QStringLiteral("O servidor de e-mail não está configurado nesta estação."));
}

} // namespace
