#pragma once

// Installing a downloaded update package: the detached signature is checked against the
// operator's public key before anything is unpacked, every entry is checked before any file is
// written, the files are unpacked into a staging folder and swapped into the program folder with
// a dated backup of every replaced file; a failure puts every replaced file back.

#include "DateTime.h"
#include "uAtualizacao.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// True when Assinatura (64 bytes raw, or 128 hexadecimal digits) is the operator's Ed25519
// signature of Dados under ChavePublica (32 bytes).
bool AssinaturaValida(const QByteArray& Dados, const QByteArray& Assinatura, const QByteArray& ChavePublica);

// The dated name a replaced file keeps while the update runs: the path without its extension,
// "_", the moment as ddmmyyyy_hhnnss, and the extension (Relatorio.fr3 on 5 March 2024 at 15:30
// becomes Relatorio_05032024_153000.fr3).
QString NomeBackupAtualizacao(const QString& Path, TDateTime Quando);

// The staging folder below the update folder, emptied before every unpacking.
QString PastaPreparoAtualizacao(const QString& PastaPrograma);

struct TInstalacaoAtualizacao {
    QStringList Instalados; // the program-folder paths written, in order
    QString BackupPrograma; // the renamed file of the running program; empty when not replaced
};

// Installs the package file Pacote with its signature file Assinatura into the program folder of
// Contexto. Both files are read and deleted first. Raises Exception with the user's text when the
// signature is missing or wrong, when an entry has an absolute path, a "..", a link or a special
// file (before anything is written), when the archive cannot be read, or when a file cannot be
// put in place; in every failure the program folder is left as it was. On success the staging
// folder is removed, the backups of the replaced files are deleted except that of the running
// program, which is returned for the restart to erase. Files of the package whose extension is
// ".zip" in any case are not installed: they stay in the update folder, at their path in the
// package.
TInstalacaoAtualizacao InstalarPacoteAtualizacao(const TAtualizacaoContexto& Contexto, const QString& Pacote,
                                                 const QString& Assinatura, TDateTime Quando = TDateTime::now());
