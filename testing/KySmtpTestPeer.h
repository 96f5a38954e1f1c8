#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class QThread;

// How a KySmtpTestPeer behaves.
struct KySmtpTestOpcoes {
    bool OferecerStartTls = false;
    // MAIL is refused ("530") until the client authenticated with Usuario and Senha.
    bool ExigirAuth = false;
    QByteArray Usuario{};
    QByteArray Senha{};
    // Addresses answered "550" at RCPT.
    QSet<QByteArray> Recusados{};
};

// A loopback SMTP server for tests of the system's e-mails, on a free port of 127.0.0.1, in a
// thread of its own (a client that blocks on the network cannot starve it). Plain by default;
// it can offer STARTTLS on the test certificate (testing/smtp-teste.crt, which the clients of the
// tests trust) and demand AUTH PLAIN with a user and password, and refuse chosen recipients. It
// keeps every command as received (AUTH without its credentials) with whether the connection was
// encrypted at that moment, and every message accepted with its envelope.
class KySmtpTestPeer : public QObject {
    Q_OBJECT
public:
    using Opcoes = KySmtpTestOpcoes;

    struct Mensagem {
        QByteArray De{};
        QList<QByteArray> Para{};
        // The message as sent, dot-stuffing undone, with CR LF line ends.
        QByteArray Dados{};
        bool Tls = false;
        bool Autenticado = false;
    };

    struct Comando {
        QByteArray Linha{};
        bool Tls = false;
    };

    explicit KySmtpTestPeer(Opcoes opcoes = {}, QObject* parent = nullptr);
    ~KySmtpTestPeer() override;

    quint16 port() const { return m_port; }
    // The certificate the peer presents, to give the client as its trusted certificates.
    static QString Certificado();

    QList<Mensagem> mensagens() const;
    QList<Comando> comandos() const;
    // Connections accepted so far.
    int conexoes() const;

signals:
    // A message was accepted (its index in mensagens()); sent from the peer's thread.
    void mensagemRecebida(int indice);

private:
    friend class KySmtpTestSessao;
    friend class KySmtpTestServidor;
    void registrarComando(const QByteArray& linha, bool tls);
    int registrarMensagem(const Mensagem& mensagem);
    void registrarConexao();

    Opcoes m_opcoes;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
    QObject* m_servidor = nullptr;
    mutable QMutex m_mutex;
    QList<Mensagem> m_mensagens;
    QList<Comando> m_comandos;
    int m_conexoes = 0;
};
