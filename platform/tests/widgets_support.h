#pragma once

#include "KyTestDb.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The expected output files of the printing and export tests.
inline QString goldenDir()
{
    return KyTestDb::sourceDir() + QStringLiteral("/platform/tests/golden/");
}

// A file's bytes, empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
