/*
 * Routes Qt's process-wide messages into an EventLog while a capture object lives. The constructor
 * stores the log and installs the static handler; the destructor reinstates the earlier handler
 * before it clears the log pointer. In between, warnings and worse are recorded, and every message
 * is passed on to the earlier handler if there was one.
 */
#include "core/QtMessageCapture.h"

#include "core/LogKinds.h"

namespace lumivane {

std::atomic<EventLog*> QtMessageCapture::s_log{nullptr};
std::atomic<QtMessageHandler> QtMessageCapture::s_previous{nullptr};

namespace {

QString levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("debug");
    case QtInfoMsg:
        return QStringLiteral("info");
    case QtWarningMsg:
        return QStringLiteral("warning");
    case QtCriticalMsg:
        return QStringLiteral("critical");
    case QtFatalMsg:
        return QStringLiteral("fatal");
    }
    return {};
}

} // namespace

QtMessageCapture::QtMessageCapture(EventLog& log)
{
    s_log = &log;
    s_previous = qInstallMessageHandler(&QtMessageCapture::handle);
}

QtMessageCapture::~QtMessageCapture()
{
    qInstallMessageHandler(s_previous.exchange(nullptr));
    s_log = nullptr;
}

void QtMessageCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Read once into a local, so that the null test and the call use the same pointer even if
    // s_log is cleared in between.
    EventLog* log = s_log;
    if (log && type != QtDebugMsg && type != QtInfoMsg)
        log->record(LogKinds::QtMessage,
                    {{"level", levelName(type)}, {"category", QString::fromUtf8(context.category)}, {"text", text}});
    if (const QtMessageHandler previous = s_previous)
        previous(type, context, text);
}

} // namespace lumivane
