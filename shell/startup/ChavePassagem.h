#pragma once

// The key of a legacy ticket row as every writer stores it and every lookup pads it: company 5
// (zeros on the left), model 10 and series 5 (blanks on the left), number 10 (zeros on the left).
// The texts are trimmed first; a text longer than its width keeps its first characters. Lookups
// padded any other way find nothing, so every path goes through here.

#include "Params.h"

#include <QString>

#include <cstdint>

struct TChavePassagem {
    QString Codigo;
    QString Modelo;
    QString Serie;
    QString Bilhete;

    static TChavePassagem De(const QString& Empresa, const QString& Modelo, const QString& Serie,
                             const QString& Bilhete);
    static TChavePassagem De(const QString& Empresa, const QString& Modelo, const QString& Serie, std::int64_t Bilhete);

    // The four values bound under the given names (the ticket table's own by default).
    SqlBinds Binds(const char* NomeCodigo = "Codigo", const char* NomeModelo = "Modelo",
                   const char* NomeSerie = "Serie", const char* NomeBilhete = "Bilhete") const;

    bool operator==(const TChavePassagem&) const = default;
};

QString ChavePassagemEmpresa(const QString& Empresa);
QString ChavePassagemModelo(const QString& Modelo);
QString ChavePassagemSerie(const QString& Serie);
QString ChavePassagemBilhete(const QString& Bilhete);
QString ChavePassagemBilhete(std::int64_t Bilhete);

// The same padding written in SQL over an expression of the statement (a column, or a marker of a
// bound value), for the statements that match many tickets against stored codes at once.
QString SqlChavePassagemEmpresa(const QString& Expressao);
QString SqlChavePassagemModelo(const QString& Expressao);
QString SqlChavePassagemSerie(const QString& Expressao);
QString SqlChavePassagemBilhete(const QString& Expressao);

// The seat as the ticket row keeps it, which the seat checks compare as text: two digits, zeros on
// the left ("05"); no seat (0 or less) an empty text. A seat text in that form: one digit gains its
// zero ("3" gives "03"), any other text stays as it stands, trimmed ("SL", "00", "12").
QString PoltronaPassagem(int Poltrona);
QString PoltronaPassagem(const QString& Poltrona);
