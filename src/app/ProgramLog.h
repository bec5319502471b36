#pragma once

#include "core/LoggedOperatorMessages.h"
#include "core/QtMessageCapture.h"
#include "core/VenueLog.h"
#include "core/WallClock.h"

#include <QObject>

namespace lumivane {

// The venue log of one run of the program: in the user's log folder with the limits of the
// settings, Qt's warnings captured into it, every message for the operator recorded, and
// the start and the stop recorded. A log folder that cannot be written is told to the
// operator once (and on standard error); the program carries on without its log.
class ProgramLog : public QObject {
    Q_OBJECT
public:
    // shownMessages: how the operator is shown messages; messages() records them first.
    explicit ProgramLog(OperatorMessages& shownMessages);

    VenueLog& log() { return m_log; }
    OperatorMessages& messages() { return m_messages; }

    // The program's version, its command line, section "Options", where the settings live
    // and the server chosen in them.
    void recordStart(const QStringList& arguments);
    void recordStop(int exitCode);
    // A start with --start: Start is pressed by itself once the window is shown, the server
    // chosen in the settings waited for; `primarySession` as --primary-session asks.
    void recordUnattendedStart(const QString& primarySession);

private:
    void reportUnwritable(const QString& reason);

    SystemWallClock m_clock;
    VenueLog m_log;
    QtMessageCapture m_capture;
    LoggedOperatorMessages m_messages;
};

} // namespace lumivane
