#pragma once

// The data-aware controls of the small dialogs, each made the same way: named, bound to a field,
// with its label above it, at a fixed place.

#include "KyDBCtrls.h"

#include <QRect>
#include <QString>

template <typename T> T* controleDB(QWidget* parent, const char* name, TKyDataSource* source, const char* field,
                                    const QString& label, const QRect& geometry)
{
    auto* c = new T(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setDataSource(source);
    c->setDataField(QString::fromLatin1(field));
    c->setLabelPos(poTopLeft);
    c->setLabelCaption(label);
    c->setGeometry(geometry);
    return c;
}
