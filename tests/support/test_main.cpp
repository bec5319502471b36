// Entry of the test executables without windows.
#include "TestRun.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return lumivane::test::runSelectedTests();
}
