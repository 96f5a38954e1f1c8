#pragma once

// The e-mail composer's work apart from its dialog: the recipients of the checked entries, the
// body with its signature, the sender and the server of the installation, and one message sent
// to each recipient in turn over one connection, each outcome reported.

#include "KyMime.h"
#include "KySmtp.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class SqlConnection;

// The workstation settings of the composer's server: its host (no default) and port (25).
extern const QString ChaveConfigEmailServidor;
extern const QString ChaveConfigEmailPorta;
// Plain SMTP without authentication to the configured host and port.
TKySmtpConfig ConfigSmtpComposer();

// The addresses of one address cell: split at blanks, commas and semicolons; empty pieces dropped.
QStringList SepararEnderecos(const QString& Celula);

// One entry of the recipient list.
struct TEntradaDestinatario {
    QString Nome{};
    QString Enderecos{};
    bool Marcado = true;
};
// Every address of every checked entry, each its own recipient with the entry's name.
std::vector<TKyEnderecoEmail> ColetarDestinatarios(const std::vector<TEntradaDestinatario>& Entradas);

// The body as sent: the text, an empty line, "---" and the application's title.
QString CorpoComAssinatura(const QString& Mensagem, const QString& Titulo);

// The logged-in user as the sender: its name (its login when the name is empty) and e-mail.
// Raises when the user has no e-mail to send from.
TKyEnderecoEmail RemetenteUsuario(SqlConnection& Conexao);

// How a send goes, recipient by recipient.
struct TAcompanhamentoEnvio {
    // Asked before each recipient: false stops (the message in progress has finished).
    std::function<bool()> Continuar{};
    std::function<void(int Indice, const TKyEnderecoEmail& Para)> Enviando{};
    // Sent is true with "Mensagem enviada", false with the error's text.
    std::function<void(int Indice, const TKyEnderecoEmail& Para, bool Enviada, const QString& Texto)> Enviado{};
};

// Connects ("Conectando..." is the caller's), then sends the message to each recipient alone; a
// refusal of one is reported and the next goes on. A failure to connect raises before any
// recipient. Returns how many recipients were tried.
int EnviarParaCadaDestinatario(TKySmtpCliente& Cliente, const TKyMensagemEmail& Mensagem,
                               const std::vector<TKyEnderecoEmail>& Destinatarios,
                               const TAcompanhamentoEnvio& Acompanhar);
