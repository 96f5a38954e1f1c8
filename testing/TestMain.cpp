/*
 * Sets up Qt before GoogleTest and returns the run's result as exit code.
 */
#include <QCoreApplication>

#include "KyTestArea.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    KyTestRestrictToArea(argv[0]);
    return RUN_ALL_TESTS();
}
