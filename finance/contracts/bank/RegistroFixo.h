#pragma once

// One fixed-width record of a bank file, built field by field at 1-based positions: texts
// left-aligned, filled with blanks or cut, accented letters replaced by their base letters;
// numbers right-aligned and zero-filled. The file is Windows-1252 text with CR LF after every line
// (the last included), so a character is a byte and the widths count bytes.

#include "Currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

class TRegistroFixo {
public:
    // A record of that many blanks.
    explicit TRegistroFixo(int Tamanho);

    // The text without accents, left-aligned in the field: blanks on the right or cut.
    TRegistroFixo& Texto(int Inicio, int Largura, const QString& Valor);
    // The text right-aligned in the field: blanks on the left, or its first characters when longer.
    TRegistroFixo& TextoDireita(int Inicio, int Largura, const QString& Valor);
    // The digits of the text zero-filled on the left, or its first characters when longer.
    TRegistroFixo& Zeros(int Inicio, int Largura, const QString& Digitos);
    // A code the database may keep as a number (postcode, agency, account): its digits zero-filled
    // on the left to the whole field, so that a leading zero an integer column lost is written
    // again; blanks when it has no digit; one longer than the field raises.
    TRegistroFixo& CodigoNumerico(int Inicio, int Largura, const QString& Valor);
    TRegistroFixo& Numero(int Inicio, int Largura, std::int64_t Valor);
    // The amount in cents, the fraction of a cent dropped, zero-filled.
    TRegistroFixo& Centavos(int Inicio, int Largura, Currency Valor);
    // "ddMMyy" or "ddMMyyyy" by the width; a null date writes blanks.
    TRegistroFixo& Data(int Inicio, int Largura, const QDate& Valor);

    const QString& Linha() const { return m_linha; }

private:
    // The field's first character; a field outside the record is a fault of the layout, raised at once.
    QChar* Campo(int Inicio, int Largura);
    QString m_linha;
};

// The lines as the file's bytes: Windows-1252, CR LF after every line.
QByteArray BytesArquivoBanco(const QStringList& Linhas);
