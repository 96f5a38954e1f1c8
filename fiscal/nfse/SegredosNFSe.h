#pragma once

// The secrets the NFS-e registry keeps (the service account's authorization, the providers'
// passwords and tokens, the certificates' passwords): sealed (platform/os/DataProtection) under the
// installation's NFS-e key, which every workstation keeps protected in its owner-only settings
// (ChaveConfigSegredosNFSe), never in the database. A value stored before in the clear is read as
// it is and sealed when it is next written.

#include <QByteArray>
#include <QString>

class SqlConnection;

extern const QString ChaveConfigSegredosNFSe;
// The key from the workstation's settings; empty when it is not set or cannot be read here.
QByteArray ChaveSegredosNFSe();
// Keeps the key (ProtectionKeySize bytes, given in base64) protected in the workstation's settings;
// a text that is not such a key raises.
void GravarChaveSegredosNFSe(const QString& ChaveBase64);
// The value sealed; an empty value stays empty. Without the key raises.
QString SelarSegredoNFSe(const QString& Valor);
// The value in clear where it is used: a sealed one opened (one sealed under another key raises),
// one stored in the clear as it is.
QString AbrirSegredoNFSe(const QString& Guardado);
// The value as the column keeps it: one that opens under the key stays, anything else is sealed.
QString SegredoNFSeParaGravar(const QString& Valor);

// The system parameters of the NFS-e issuing service: its companies' address and the account's
// authorization, the latter kept sealed and never shown.
extern const QString ParametroBaseURLNFSe;
extern const QString ParametroAutorizacaoNFSe;
// The authorization in clear; a value found in the clear is sealed in its row at once.
QString AutorizacaoEmissorNFSe(SqlConnection& Conexao);
// Writes both parameters (created when missing), the authorization sealed and marked secret.
void GravarParametrosEmissorNFSe(SqlConnection& Conexao, const QString& BaseURL, const QString& Autorizacao);
