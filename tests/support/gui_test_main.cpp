// Entry of the test executables that drive windows: headless unless a platform is chosen,
// under the program's own application object, so that errors escaping event handlers take
// the same road as in the program.
#include "TestApplication.h"
#include "TestRun.h"

#include "app/LumivaneApplication.h"

#include <gtest/gtest.h>

void lumivane::test::routeEscapedErrors(ApplicationErrorHandler* handler)
{
    if (auto* application = LumivaneApplication::instance())
        application->setErrorHandler(handler);
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    lumivane::LumivaneApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return lumivane::test::runSelectedTests();
}
