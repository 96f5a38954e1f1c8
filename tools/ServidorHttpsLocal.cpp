/*
 * Runs the shared plumbing of a small HTTPS server on the loopback address. Calls go in a fixed
 * order: lerOpcoes stores the port and file paths, preparar turns those paths into the TLS
 * configuration and reads the token, and ouvir starts listening. Each accepted socket then goes to
 * the caller's handler, which gathers the bytes itself, has lerPedido split the header block, and
 * answers through responder or fechar. Every answer ends its connection, so a socket serves one
 * request.
 */
#include "ServidorHttpsLocal.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTextStream>

QString ServidorHttpsLocal::opcao(const QStringList& args, const char* nome)
{
    const QString prefixo = QStringLiteral("--") + QLatin1String(nome) + QLatin1Char('=');
    // The first match wins, and the "=" is part of the prefix: "--porta=8443" gives "8443", while
    // a bare "--porta" is not found.
    for (const QString& a : args)
        if (a.startsWith(prefixo))
            return a.mid(prefixo.size());
    return QString();
}

bool ServidorHttpsLocal::iguais(const QByteArray& a, const QByteArray& b)
{
    // A length difference is recorded up front and |= never clears it, so padding b with zeros
    // below cannot make a shorter b match. The loop runs over a, whatever the length of b.
    unsigned diferenca = a.size() != b.size() ? 1u : 0u;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= unsigned(uchar(a[i]) ^ uchar(i < b.size() ? b[i] : 0));
    return diferenca == 0;
}

ServidorHttpsLocal::Pedido ServidorHttpsLocal::lerPedido(const QByteArray& cabecalho)
{
    const QList<QByteArray> linhas = cabecalho.split('\n');
    // value() gives an empty array for a missing element, so an empty header block yields an empty
    // method and path instead of an out-of-range access.
    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
    Pedido pedido{inicio.value(0), inicio.value(1), {}};
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        // Only the first colon separates, so a value may hold others. Lines with no colon or no
        // name are skipped, and a repeated name keeps its last value.
        const qsizetype doisPontos = linhas[i].indexOf(':');
        if (doisPontos > 0)
            pedido.cabecalhos.insert(linhas[i].left(doisPontos).trimmed().toLower(),
                                     linhas[i].mid(doisPontos + 1).trimmed());
    }
    return pedido;
}

void ServidorHttpsLocal::fechar(QTcpSocket* s, int status, const QByteArray& corpo, const QByteArray& tipo)
{
    static const QHash<int, QByteArray> razoes = {
        {200, "OK"},        {400, "Bad Request"},           {401, "Unauthorized"},
        {404, "Not Found"}, {500, "Internal Server Error"}, {503, "Service Unavailable"}};
    // Content-Length counts the bytes of the UTF-8 body, not its characters: "não" counts as 4.
    s->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + razoes.value(status) + "\r\nContent-Type: " + tipo
             + "\r\nContent-Length: " + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
    // Qt sends the data still waiting to be written before it closes the socket.
    s->disconnectFromHost();
}

bool ServidorHttpsLocal::lerOpcoes(const QStringList& args)
{
    bool portaOk = false;
    m_porta = opcao(args, "porta").toInt(&portaOk);
    m_certificado = opcao(args, "certificado");
    m_chave = opcao(args, "chave");
    return portaOk && m_porta > 0 && m_porta <= 65535 && !m_certificado.isEmpty() && !m_chave.isEmpty();
}

bool ServidorHttpsLocal::preparar()
{
    m_token = QTextStream(stdin).readLine().trimmed().toUtf8();
    if (m_token.isEmpty()) {
        escrever(QStringLiteral("o token não pode ser vazio"), stderr);
        return false;
    }
    QFile crt(m_certificado);
    QFile key(m_chave);
    if (!crt.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        escrever(QStringLiteral("não foi possível ler o certificado ou a chave"), stderr);
        return false;
    }
    const QByteArray chaveTexto = key.readAll();
    // QSslKey must be told the algorithm and is null when the text does not fit it, so EC is tried
    // first and then RSA on the same bytes.
    QSslKey chavePrivada(chaveTexto, QSsl::Ec, QSsl::Pem);
    if (chavePrivada.isNull())
        chavePrivada = QSslKey(chaveTexto, QSsl::Rsa, QSsl::Pem);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(QSslCertificate::fromDevice(&crt, QSsl::Pem));
    tls.setPrivateKey(chavePrivada);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    if (tls.localCertificate().isNull() || chavePrivada.isNull()) {
        escrever(QStringLiteral("certificado ou chave inválidos"), stderr);
        return false;
    }
    m_servidor.setSslConfiguration(tls);
    return true;
}

bool ServidorHttpsLocal::ouvir(QObject* contexto, std::function<void(QTcpSocket*)> atender)
{
    QObject::connect(&m_servidor, &QTcpServer::pendingConnectionAvailable, contexto,
                     [this, atender = std::move(atender)] {
                         while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                             // Connected before the handler runs, so a socket it closes at once is
                             // still freed; deleteLater because the socket itself is emitting the
                             // signal.
                             QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                             atender(s);
                         }
                     });
    QObject::connect(&m_servidor, &QSslServer::errorOccurred, contexto,
                     [this](QSslSocket*, QAbstractSocket::SocketError) {
                         escrever(QStringLiteral("conexão recusada na negociação TLS"));
                     });
    // The cast loses nothing after lerOpcoes has accepted the port, which keeps it within 1 to
    // 65535.
    if (m_servidor.listen(QHostAddress::LocalHost, quint16(m_porta)))
        return true;
    escrever(QStringLiteral("não foi possível ouvir em 127.0.0.1:%1: %2").arg(m_porta).arg(m_servidor.errorString()),
             stderr);
    return false;
}

void ServidorHttpsLocal::escrever(const QString& texto, FILE* saida) const
{
    std::fputs((m_programa + QStringLiteral(": ") + texto + QLatin1Char('\n')).toLocal8Bit().constData(), saida);
    // Redirected output is buffered, so without the flush a line could appear late.
    std::fflush(saida);
}

void ServidorHttpsLocal::responder(QTcpSocket* s, const Pedido& pedido, int status, const QByteArray& corpo,
                                   const QByteArray& tipo) const
{
    escrever(QStringLiteral("%1 %2 -> %3")
                 .arg(QString::fromLatin1(pedido.metodo), QString::fromLatin1(pedido.caminho.left(64)))
                 .arg(status));
    fechar(s, status, corpo, tipo);
}
