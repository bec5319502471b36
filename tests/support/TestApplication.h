#pragma once

namespace lumivane {
class ApplicationErrorHandler;
}

namespace lumivane::test {

// The window tests run under the program's own application object (gui_test_main.cpp):
// every exception that escapes an event handler goes to `handler`, as in the program; null
// leaves such errors only printed.
void routeEscapedErrors(ApplicationErrorHandler* handler);

} // namespace lumivane::test
