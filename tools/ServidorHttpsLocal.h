// What the run script's HTTPS stand-ins share: the options --porta, --certificado and --chave, the
// token read from standard input (so it shows in no process list), the TLS set-up of the
// certificate and key given, the loopback listener, the request line and headers, and the answer
// that closes the connection. How each stand-in reads a request and what it answers stay its own.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSslServer>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

class QTcpSocket;

class ServidorHttpsLocal {
public:
    // The request line and headers; header names in lower case.
    struct Pedido {
        QByteArray metodo;
        QByteArray caminho;
        QHash<QByteArray, QByteArray> cabecalhos;
    };

    // programa starts every line the stand-in prints.
    explicit ServidorHttpsLocal(QString programa) : m_programa(std::move(programa)) {}

    // The value of --<nome>=... among the arguments; empty when it is not there.
    static QString opcao(const QStringList& args, const char* nome);
    // Compares without stopping at the first difference, so the time taken tells nothing of a token.
    static bool iguais(const QByteArray& a, const QByteArray& b);
    static Pedido lerPedido(const QByteArray& cabecalho);
    // Writes an answer with the status (a JSON one unless the type says) and closes the connection.
    static void fechar(QTcpSocket* s, int status, const QByteArray& corpo,
                       const QByteArray& tipo = QByteArrayLiteral("application/json; charset=utf-8"));

    // The port, certificate and key options; false when one is missing or the port is out of range.
    bool lerOpcoes(const QStringList& args);
    // The token and the TLS set-up; false after saying why on the error output.
    bool preparar();
    // Listens on 127.0.0.1 and hands every accepted connection to atender, whose connections belong
    // to contexto; false after saying why on the error output.
    bool ouvir(QObject* contexto, std::function<void(QTcpSocket*)> atender);

    void escrever(const QString& texto, FILE* saida = stdout) const;
    // Answers as fechar and prints the method, the start of the path and the status, never the body.
    void responder(QTcpSocket* s, const Pedido& pedido, int status, const QByteArray& corpo,
                   const QByteArray& tipo = QByteArrayLiteral("application/json; charset=utf-8")) const;

    int porta() const { return m_porta; }
    const QByteArray& token() const { return m_token; }

private:
    QString m_programa;
    int m_porta = 0;
    QString m_certificado;
    QString m_chave;
    QByteArray m_token;
    QSslServer m_servidor;
};
