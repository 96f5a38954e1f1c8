// Loads the demo on a test server under the clock it is given and keeps the server's data in the
// folder named, for the test programs of that moment to start from (scripts/test-dates).

#include "KyTestDb.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kytest_demo_data <folder>\n");
        return 2;
    }
    KyTestDb::instance().guardarServidorComDemo(QString::fromLocal8Bit(argv[1]));
    KyTestDb::shutdown();
    return 0;
}
