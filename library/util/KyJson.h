#pragma once

// Reading a JSON object's top-level members in the order they were written. Qt's JSON object keeps
// its keys sorted, so a reply whose members are read by position needs this reader instead.

#include "Currency.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

struct KyJsonMembro {
    QString Nome;
    QJsonValue Valor;
    // The value as written in the text (a number keeps every digit it was sent with).
    QByteArray Texto;
};

// The top-level members of Json in their order, repeated names included; false (and no members)
// when the text is not one valid JSON object.
bool KyJsonMembrosEmOrdem(const QByteArray& Json, QList<KyJsonMembro>& Membros);

// A member's value as text: a string as it is, a number as its decimal text (an integer with
// exactly the digits sent); empty for any other kind of value.
QString KyJsonTexto(const KyJsonMembro& Membro);

// Writing a JSON object with its members in the order they are added (Qt's object would sort
// them), for a peer that reads them by position or compares the text. Strings are escaped as the
// JSON standard requires; numbers are written as given.
//
//     KyJsonObjeto cartao;
//     cartao.Numero("autorizadora", 1).Texto("numero", numero);
//     const QByteArray corpo = KyJsonObjeto().Objeto("cartao", cartao).Json();
class KyJsonObjeto {
public:
    KyJsonObjeto& Texto(const QString& Nome, const QString& Valor);
    KyJsonObjeto& Numero(const QString& Nome, qint64 Valor);
    // An amount with a decimal point and at least one decimal (1.0, 2.5, 0.0125).
    KyJsonObjeto& Decimal(const QString& Nome, Currency Valor);
    KyJsonObjeto& Logico(const QString& Nome, bool Valor);
    KyJsonObjeto& Nulo(const QString& Nome);
    KyJsonObjeto& Objeto(const QString& Nome, const KyJsonObjeto& Valor);
    // The object on one line, UTF-8, without blanks between its parts.
    QByteArray Json() const;
    // Overwrites the text built so far before it is released (it may hold what must not linger
    // in memory).
    void Limpar();
    ~KyJsonObjeto();

private:
    void membro(const QString& Nome, const QByteArray& Valor);
    QByteArray m_membros;
};

// A text as a JSON string, quotes included.
QByteArray KyJsonTextoEscrito(const QString& Texto);
