#pragma once

#include <QApplication>

namespace lumivane {

class ApplicationErrorHandler;

// The application object. Every exception that escapes an event handler ends in the
// installed error handler instead of ending the program.
class LumivaneApplication : public QApplication {
    Q_OBJECT
public:
    LumivaneApplication(int& argc, char** argv);

    // The handler for escaped errors; null removes it (errors are then only printed).
    void setErrorHandler(ApplicationErrorHandler* handler) { m_errorHandler = handler; }
    // The running instance, or null when the application object is a plain QApplication.
    static LumivaneApplication* instance();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ApplicationErrorHandler* m_errorHandler = nullptr;
};

} // namespace lumivane
