// The folders compiled into the tests, in this one small file, so that a build in another folder
// takes every other object from the compiler cache.

#include "KyTestDb.h"

QString KyTestDb::sourceDir()
{
    return QStringLiteral(KY_SOURCE_DIR);
}

QString KyTestDb::buildDir()
{
    return QStringLiteral(KY_BUILD_DIR);
}
