#pragma once

// The web e-mail of a person with an account on the partner account platform: the registry sends
// a changed e-mail there before it saves the row and stores the hash the platform returns. The
// platform is reached with the system parameters "ApiOrvitaAccount_URL" and
// "ApiOrvitaAccount_Authorization", read again at every call.

#include <QString>
#include <QtGlobal>

#include <optional>

// Limits and transport of the call. The registry keeps the defaults; tests shorten the waits and
// let the call reach a peer on this machine.
struct TOrvitaAccountOpcoes {
    // From the start of the call until the request is on the wire (name look-up, connection,
    // TLS handshake).
    int TempoConexaoMs = 10000;
    // From the request on the wire until the whole reply is in.
    int TempoRespostaMs = 30000;
    // Only https with a verified certificate carries the authorization; with TransporteTeste also
    // plain http to 127.0.0.1, ::1 or localhost, which never leaves the machine.
    bool TransporteTeste = false;
};

// Sends Email (trimmed) for the account AccountId with a PUT to the base address followed by
// "account/email", behind the wait window "Atualizando dados OrvitaAccount...". True when the
// platform accepted it and returned a non-empty "hash_update", which is then in Hash. False, with
// Hash empty, when the base address or the authorization is empty or the reply has no hash.
// Raises "Não foi possível atualizar o e-mail na API: " and the reason on a transport failure, a
// time-out, a status outside 200 to 299 or a reply that is not a JSON object (Hash then empty);
// a parameter missing from the table raises the parameter reader's error.
bool AtualizarEmailOrvitaAccount(const QString& Email, QString& Hash, qint64 AccountId,
                                 const TOrvitaAccountOpcoes& Opcoes = {});

// What the master's save knows when it decides whether the platform must hear of the e-mail.
struct TEmailOrvitaAccountSalvar {
    bool Habilitado = false; // the parameter "ApiOrvitaAccount_Enabled" as the pages last read it
    bool Inclusao = false;   // the row is being inserted (no stored e-mail)
    QString EmailGravado;    // the stored e-mail of the row in edit
    QString EmailOriginal;   // the trimmed e-mail remembered when the row was reached
    QString EmailNovo;       // the e-mail about to be saved
    qint64 AccountId = 0;    // OrvitaAccount_Id, null read as 0
};

// Whether the save must call the platform: enabled, the e-mail changed (insert: a non-empty
// e-mail; edit: different from the stored one ignoring case, all trimmed), different from the
// remembered one ignoring case, an account number above 0 and a non-empty new e-mail.
bool EmailOrvitaAccountPrecisaAtualizar(const TEmailOrvitaAccountSalvar& Dados);

// The save's step for the platform: nothing when no call is due; otherwise the hash to store in
// OrvitaAccount_Hash with the row, or "Não foi possível atualizar o e-mail na API." raised when
// none came back. The call's own errors propagate unchanged.
std::optional<QString> SalvarEmailOrvitaAccount(const TEmailOrvitaAccountSalvar& Dados,
                                                const TOrvitaAccountOpcoes& Opcoes = {});
