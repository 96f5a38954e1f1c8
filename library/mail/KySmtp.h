#pragma once

// The SMTP client of the system's e-mails, on libcurl: one connection to the configured server,
// opened by Conectar, kept for every message sent through it and closed (QUIT) by Desconectar or
// the destructor. While it waits on the network it keeps the window responsive through Aguardar.
//
//   TKySmtpCliente smtp({.Servidor = host, .Porta = 25});
//   smtp.Conectar();
//   smtp.Enviar(mensagem);          // one message, to its recipients
//   smtp.Desconectar();
//
// A server that asks for a user and password gets them only after STARTTLS, with the server's
// certificate checked: credentials without ExigirTls are refused before any connection, and a
// server that does not offer STARTTLS is refused before anything is sent. Failures raise
// Exception with a Portuguese message (the server's reply appended when it gave one); the
// password never appears in one.

#include "KyMime.h"

#include <QString>

#include <functional>
#include <memory>

struct TKySmtpConfig {
    QString Servidor{};
    int Porta = 25;
    // Empty: no authentication.
    QString Usuario{};
    QString Senha{};
    // STARTTLS before anything else, the certificate verified against Certificados (a file of
    // trusted certificates; empty: the system's).
    bool ExigirTls = false;
    QString Certificados{};
    // Milliseconds a connection or one message may take.
    int TempoLimite = 60000;
};

class TKySmtpCliente {
public:
    explicit TKySmtpCliente(TKySmtpConfig Config);
    ~TKySmtpCliente();
    TKySmtpCliente(const TKySmtpCliente&) = delete;
    TKySmtpCliente& operator=(const TKySmtpCliente&) = delete;

    // Connects, greets (EHLO), secures and authenticates as configured, and checks the line with
    // a NOOP. Raises what failed.
    void Conectar();
    // Sends the message to its recipients (a Conectar first when not connected); the connection
    // stays open for the next one.
    void Enviar(const TKyMensagemEmail& Mensagem);
    // The same with the message already composed.
    void Enviar(const QString& Remetente, const QStringList& Destinatarios, const QByteArray& Dados);
    // Ends the session (QUIT) and closes the connection; nothing when not connected.
    void Desconectar();
    bool Conectado() const;

    // Runs while the client waits on the network (every few milliseconds); processes the
    // thread's pending events unless set.
    std::function<void()> Aguardar;

private:
    struct Estado;
    std::unique_ptr<Estado> m;
};
