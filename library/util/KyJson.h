#pragma once

// Reading a JSON object's top-level members in the order they were written. Qt's JSON object keeps
// its keys sorted, so a reply whose members are read by position needs this reader instead.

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
