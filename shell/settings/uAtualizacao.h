#pragma once

// The self-update at start-up: what the data module hands over (the published version and the
// base address), the version rule, and the setting of one update run (program folder, the
// operator's public key, the restart).

#include "KySysUtils.h"

#include <QByteArray>
#include <QString>

#include <functional>

class SqlConnection;

// The newest published version of the version table (both texts empty when there is none).
struct TVersaoPublicada {
    QString NumeroVersao;
    QString ArquivoZip;
};

// What the update check reads, supplied by the data module: the version row and the system
// parameter "UrlBaseAtualizacaoRetaguarda" (which raises "Parametro não configurado: %s" when it
// is missing).
struct TFonteAtualizacao {
    std::function<TVersaoPublicada()> VersaoPublicada;
    std::function<QString()> UrlBase;
};

// The newest published, active version of type "Todos" of system 1, read on Connection: of the
// candidates, the highest by CompararNumerosVersao (a tie keeps the one the database's digit order
// puts first).
TVersaoPublicada LerVersaoPublicada(SqlConnection* Connection);

// Version numbers compared number by number, each run of digits one number ("2.10.0" is above
// "2.9.15", which the digits read as one number would put below); when one runs out first, the
// longer is above. Negative, zero or positive as A is below, equal to or above B.
int CompararNumerosVersao(const QString& A, const QString& B);

// True when the published version is to be installed over the running one: its first number is
// not lower and its fourth number is higher, and it is not lower when all four numbers are
// compared in order (the second and third numbers alone never make a version newer, and a
// version that counts lower is never installed).
bool VersaoMaisNova(const TFileVersion& Publicada, const TFileVersion& Programa);

// Starts the new program (Programa) and erases the renamed file of the old one (ProgramaAntigo,
// empty when the package held no program file). False when the program could not be started.
using TReiniciador = std::function<bool(const QString& Programa, const QString& ProgramaAntigo)>;

struct TAtualizacaoContexto {
    QString PastaPrograma;       // with a trailing "/"
    QString ArquivoPrograma;     // the running program's file
    TFileVersion VersaoPrograma; // the running program's version
    QByteArray ChavePublica;     // the operator's Ed25519 public key (32 bytes); empty: none installed
    // Accepts file: addresses and http: on this machine besides https (test builds only).
    bool TransporteTeste = false;
    int TempoLimite = 30000; // milliseconds without a received byte that end a download
    TReiniciador Reiniciar;

    // The running program: its folder and file, its version, the key installed with it, the
    // restart of the operating-system layer.
    static TAtualizacaoContexto Padrao();
};

// The public key compiled into the program when the build gave one, else the file "update.pub"
// in PastaPrograma (LerChavePublicaArquivo); empty when there is none.
QByteArray ChavePublicaAtualizacao(const QString& PastaPrograma);
// A key file holding the 32 bytes raw, or as 64 hexadecimal digits (blanks and line breaks
// around them allowed). Empty when the file is missing or holds anything else.
QByteArray LerChavePublicaArquivo(const QString& FileName);

// The update folder below the program folder ("Update/").
QString PastaUpdateAtualizacao(const QString& PastaPrograma);
// The download history in the program folder.
QString ArquivoHistoricoAtualizacao(const QString& PastaPrograma);

// A package name as the version table gives it must be a plain file name: no folder part, no
// "." or "..", nothing that changes the meaning of an address ("?", "#", ":", "\").
bool NomePacoteValido(const QString& ArquivoZip);
