/*
 * Plays the server side of SMTP for tests and records what clients send. The listening server, its
 * sockets and their sessions live in the peer's own thread, where each session buffers incoming
 * bytes and handles them as command lines, credentials or message data according to its flags.
 * Sessions report to the peer, whose mutex guards the records that the test reads from its own
 * thread. The options are set before that thread starts and are then read without the lock.
 */
#include "KySmtpTestPeer.h"

#include "KyTestDb.h"

#include <QFile>
#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

namespace {

// The n-th word of a command line (from 0), empty when there is none.
QByteArray palavra(const QByteArray& linha, int n)
{
    // Runs of spaces count as one separator, and value() gives an empty array past the last word.
    return linha.simplified().split(' ').value(n);
}

} // namespace

// One client's conversation, living in the peer's thread.
class KySmtpTestSessao : public QObject {
public:
    // The session is a child of its socket, so the deleteLater on disconnection frees both. The
    // greeting goes out here because in SMTP the server speaks first.
    KySmtpTestSessao(QSslSocket* socket, KySmtpTestPeer* peer) : QObject(socket), m_socket(socket), m_peer(peer)
    {
        connect(socket, &QSslSocket::readyRead, this, [this] { ler(); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        responder("220 127.0.0.1 ESMTP teste");
    }

private:
    void responder(const QByteArray& linha) { m_socket->write(linha + "\r\n"); }
    bool tls() const { return m_socket->isEncrypted(); }

    // One read may bring half a line or several commands, so this loops until the buffer holds
    // nothing complete and leaves the rest for the next readyRead.
    void ler()
    {
        m_buffer += m_socket->readAll();
        while (true) {
            if (m_dados) {
                const qsizetype fim = m_buffer.indexOf("\r\n.\r\n");
                // An empty message has no line end of its own before the final dot, since that one
                // was consumed with the DATA command.
                const bool vazio = m_buffer.startsWith(".\r\n");
                if (fim < 0 && !vazio)
                    return;
                // Keeps the last line's CR LF and drops the dot line. For "a", CR LF, ".", CR LF,
                // fim is 1: three bytes are kept and six removed.
                QByteArray corpo = vazio ? QByteArray() : m_buffer.left(fim + 2);
                m_buffer.remove(0, vazio ? 3 : fim + 5);
                m_dados = false;
                // Undoes the dot that clients double at the start of a line. The first line has no
                // CR LF before it, so it is handled apart.
                corpo.replace("\r\n..", "\r\n.");
                if (corpo.startsWith(".."))
                    corpo.remove(0, 1);
                m_atual.Dados = corpo;
                m_atual.Tls = tls();
                m_atual.Autenticado = m_autenticado;
                // Recorded before the 250 is written, so a client that has its reply can already
                // find the message in mensagens().
                const int i = m_peer->registrarMensagem(m_atual);
                m_atual = {};
                responder("250 2.0.0 Ok: queued as " + QByteArray::number(i));
                continue;
            }
            const qsizetype fim = m_buffer.indexOf("\r\n");
            if (fim < 0)
                return;
            const QByteArray linha = m_buffer.left(fim);
            m_buffer.remove(0, fim + 2);
            // The line after a "334" is the credentials, not a command, and so it never reaches
            // registrarComando.
            if (m_esperandoAuth) {
                m_esperandoAuth = false;
                autenticar(linha);
                continue;
            }
            comando(linha);
            // After STARTTLS the next bytes belong to the handshake; reading goes on once the
            // socket is encrypted.
            if (m_cifrando)
                return;
        }
    }

    void autenticar(const QByteArray& base64)
    {
        // PLAIN carries three fields separated by NUL: an identity, ignored here, then the user
        // and the password. Any other number of fields is refused.
        const QList<QByteArray> partes = QByteArray::fromBase64(base64).split('\0');
        const KySmtpTestPeer::Opcoes& o = m_peer->m_opcoes;
        if (partes.size() == 3 && partes[1] == o.Usuario && partes[2] == o.Senha) {
            m_autenticado = true;
            responder("235 2.7.0 Authentication successful");
        } else {
            responder("535 5.7.8 Authentication credentials invalid");
        }
    }

    void comando(const QByteArray& linha)
    {
        const QByteArray verbo = palavra(linha, 0).toUpper();
        const bool auth = verbo == "AUTH";
        // AUTH is recorded with its mechanism only, which keeps an initial response out of the
        // log.
        m_peer->registrarComando(auth ? "AUTH " + palavra(linha, 1).toUpper() : linha, tls());
        const KySmtpTestPeer::Opcoes& o = m_peer->m_opcoes;
        if (verbo == "EHLO") {
            // A hyphen after the code announces another line; the "250 " with a space must come
            // last, whichever extensions are offered.
            responder("250-127.0.0.1");
            if (o.OferecerStartTls && !tls())
                responder("250-STARTTLS");
            if (o.ExigirAuth)
                responder("250-AUTH PLAIN");
            responder("250 8BITMIME");
        } else if (verbo == "HELO" || verbo == "NOOP" || verbo == "RSET") {
            if (verbo == "RSET")
                m_atual = {};
            responder("250 2.0.0 Ok");
        } else if (verbo == "STARTTLS" && o.OferecerStartTls && !tls()) {
            // This reply must be written before encryption starts, as the client waits for it in
            // plain text.
            responder("220 2.0.0 Ready to start TLS");
            m_cifrando = true;
            QSslConfiguration c = m_socket->sslConfiguration();
            QFile crt(KySmtpTestPeer::Certificado());
            QFile chave(KySmtpTestPeer::Certificado().replace(QStringLiteral(".crt"), QStringLiteral(".key")));
            crt.open(QIODevice::ReadOnly);
            chave.open(QIODevice::ReadOnly);
            c.setLocalCertificate(QSslCertificate(&crt, QSsl::Pem));
            c.setPrivateKey(QSslKey(&chave, QSsl::Ec, QSsl::Pem));
            c.setPeerVerifyMode(QSslSocket::VerifyNone);
            m_socket->setSslConfiguration(c);
            connect(m_socket, &QSslSocket::encrypted, this, [this] {
                m_cifrando = false;
                if (!m_buffer.isEmpty())
                    ler();
            });
            m_socket->startServerEncryption();
        } else if (auth) {
            if (!o.ExigirAuth || palavra(linha, 1).toUpper() != "PLAIN") {
                responder("504 5.5.4 Unrecognized authentication type");
            } else if (const QByteArray inicial = palavra(linha, 2); !inicial.isEmpty()) {
                autenticar(inicial);
            } else {
                // Without an initial response, the empty challenge asks the client for its
                // credentials on the next line.
                m_esperandoAuth = true;
                responder("334 ");
            }
        } else if (verbo == "MAIL") {
            if (o.ExigirAuth && !m_autenticado) {
                responder("530 5.7.0 Authentication required");
                return;
            }
            // A new MAIL discards the recipients of an envelope that was never finished.
            m_atual = {};
            m_atual.De = endereco(linha);
            responder("250 2.1.0 Ok");
        } else if (verbo == "RCPT") {
            const QByteArray para = endereco(linha);
            // A refused address does not end the transaction: the others are kept, and DATA fails
            // only when none was accepted.
            if (o.Recusados.contains(para)) {
                responder("550 5.1.1 Mailbox unavailable: " + para);
                return;
            }
            m_atual.Para << para;
            responder("250 2.1.5 Ok");
        } else if (verbo == "DATA") {
            if (m_atual.Para.isEmpty()) {
                responder("554 5.5.1 No valid recipients");
                return;
            }
            m_dados = true;
            responder("354 End data with <CR><LF>.<CR><LF>");
        } else if (verbo == "QUIT") {
            responder("221 2.0.0 Bye");
            m_socket->disconnectFromHost();
        } else {
            responder("502 5.5.2 Command not recognized");
        }
    }

    // For "RCPT TO:<a@b>" a is 8 and b is 12, so three characters are taken from position 9. "<>"
    // and a line without brackets both give an empty address.
    static QByteArray endereco(const QByteArray& linha)
    {
        const qsizetype a = linha.indexOf('<');
        const qsizetype b = linha.indexOf('>', a + 1);
        return a >= 0 && b > a ? linha.mid(a + 1, b - a - 1) : QByteArray();
    }

    QSslSocket* m_socket;
    KySmtpTestPeer* m_peer;
    QByteArray m_buffer;
    KySmtpTestPeer::Mensagem m_atual;
    bool m_dados = false;
    bool m_autenticado = false;
    bool m_esperandoAuth = false;
    bool m_cifrando = false;
};

class KySmtpTestServidor : public QTcpServer {
public:
    explicit KySmtpTestServidor(KySmtpTestPeer* peer) : m_peer(peer) {}

protected:
    // Overridden to wrap the descriptor in a QSslSocket, which starts plain and can switch to TLS
    // later. The server is its parent, so open connections go when the server is deleted.
    void incomingConnection(qintptr descritor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descritor)) {
            delete socket;
            return;
        }
        m_peer->registrarConexao();
        new KySmtpTestSessao(socket, m_peer);
    }

private:
    KySmtpTestPeer* m_peer;
};

// The server gets no parent because an object with one cannot be moved to another thread.
// Listening runs in that thread, and the blocking call ensures m_port is set on return; it stays 0
// if listening fails.
KySmtpTestPeer::KySmtpTestPeer(Opcoes opcoes, QObject* parent)
    : QObject(parent), m_opcoes(std::move(opcoes)), m_thread(std::make_unique<QThread>())
{
    auto* servidor = new KySmtpTestServidor(this);
    servidor->moveToThread(m_thread.get());
    m_servidor = servidor;
    m_thread->start();
    QMetaObject::invokeMethod(
        servidor,
        [this, servidor] {
            if (servidor->listen(QHostAddress::LocalHost, 0))
                m_port = servidor->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

// The server is deleted in its own thread while the event loop still runs to execute the call;
// only then is the loop stopped. Destroying the peer from that same thread would deadlock on the
// blocking call.
KySmtpTestPeer::~KySmtpTestPeer()
{
    QMetaObject::invokeMethod(
        m_servidor, [this] { delete m_servidor; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

QString KySmtpTestPeer::Certificado()
{
    return KyTestDb::sourceDir() + QStringLiteral("/testing/smtp-teste.crt");
}

QList<KySmtpTestPeer::Mensagem> KySmtpTestPeer::mensagens() const
{
    QMutexLocker trava(&m_mutex);
    return m_mensagens;
}

QList<KySmtpTestPeer::Comando> KySmtpTestPeer::comandos() const
{
    QMutexLocker trava(&m_mutex);
    return m_comandos;
}

int KySmtpTestPeer::conexoes() const
{
    QMutexLocker trava(&m_mutex);
    return m_conexoes;
}

void KySmtpTestPeer::registrarComando(const QByteArray& linha, bool tls)
{
    QMutexLocker trava(&m_mutex);
    m_comandos.append({linha, tls});
}

// The lock is released before the signal, so a slot run directly in this thread can call
// mensagens() without locking the mutex twice.
int KySmtpTestPeer::registrarMensagem(const Mensagem& mensagem)
{
    int i = 0;
    {
        QMutexLocker trava(&m_mutex);
        m_mensagens.append(mensagem);
        i = int(m_mensagens.size() - 1);
    }
    emit mensagemRecebida(i);
    return i;
}

void KySmtpTestPeer::registrarConexao()
{
    QMutexLocker trava(&m_mutex);
    ++m_conexoes;
}
