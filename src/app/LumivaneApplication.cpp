/*
 * Sends exceptions that leave an event handler to the installed error handler, since Qt's event
 * loop cannot carry them.
 */
#include "app/LumivaneApplication.h"

#include "core/ApplicationErrorHandler.h"

namespace lumivane {

LumivaneApplication::LumivaneApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

LumivaneApplication* LumivaneApplication::instance()
{
    // The cast gives null when the application object is of another type.
    return qobject_cast<LumivaneApplication*>(QCoreApplication::instance());
}

bool LumivaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (m_errorHandler)
            m_errorHandler->handleError(std::current_exception());
        else
            qCritical("An error escaped an event handler before the main window could handle it");
        // The event counts as not handled and the event loop goes on.
        return false;
    }
}

} // namespace lumivane
