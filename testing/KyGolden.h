#pragma once

// Output compared byte for byte with a golden file of the source tree; when they differ, the
// actual bytes are written to the temporary folder under the same name, to look at or take over.

#include "KyTestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// `Golden` relative to the source tree, e.g. "schedules/tests/golden/x.txt".
inline void ExpectGolden(const QByteArray& Actual, const QString& Golden)
{
    QFile golden(KyTestDb::sourceDir() + QLatin1Char('/') + Golden);
    const QByteArray expected = golden.open(QIODevice::ReadOnly) ? golden.readAll() : QByteArray();
    const QString aside = QDir::temp().filePath(QFileInfo(Golden).fileName());
    if (Actual != expected) {
        QFile out(aside);
        if (out.open(QIODevice::WriteOnly))
            out.write(Actual);
    }
    EXPECT_EQ(Actual, expected) << "actual bytes in " << aside.toStdString();
}
