#pragma once

#include <QtGlobal>
#include <atomic>

namespace lumivane {

class EventLog;

// While it lives, Qt's warnings and errors (of Qt itself, of its plugins and of any code
// that writes qWarning) also go into the venue log, and on to the handler that was there
// before (standard error). Qt has one message handler for the whole process, so this is
// the one place where the log is reached through a static pointer; the program's own
// records never take this way.
class QtMessageCapture {
public:
    explicit QtMessageCapture(EventLog& log);
    ~QtMessageCapture();
    QtMessageCapture(const QtMessageCapture&) = delete;
    QtMessageCapture& operator=(const QtMessageCapture&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    static std::atomic<EventLog*> s_log;
    static std::atomic<QtMessageHandler> s_previous;
};

} // namespace lumivane
