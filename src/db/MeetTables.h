#pragma once

#include "core/DisplaySlot.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace lumivane {

class Database;

// One meet of the meet drop-down.
struct MeetRow {
    int MeetID = 0;
    QString Name;
    int Def_EventID = 0; // the meet's default event group
};

// One event group ("Events" row) of the event-group drop-downs.
struct EventGroupRow {
    int EventID = 0;
    QString Group;
    int NumEvents = 0;
    std::array<QString, MaxEvents> EventNames; // Event1 ... Event6
    int NCAAScores = 0;

    // The event rows a generator shows for this group: NumEvents, but never fewer than none
    // or more than the six rows there are, whatever the database holds.
    int shownEvents() const { return qBound(0, NumEvents, MaxEvents); }
};

// One session of a meet.
struct SessionRow {
    QString Session;
    QString Desc;
};

// The meet database's tables behind the main window's drop-downs: the meets, the event
// groups and the meet the scoring program used last. Read when opened; the sessions are
// read per meet.
class MeetTables {
public:
    void open(Database& db);
    void close();
    bool isOpen() const { return m_open; }
    // Reads the event groups again (after the settings window, before a start).
    void reloadEventGroups(Database& db);

    const QList<MeetRow>& meets() const { return m_meets; }
    const QList<EventGroupRow>& eventGroups() const { return m_eventGroups; }
    const MeetRow* findMeet(int meetId) const;
    const EventGroupRow* findEventGroup(int eventId) const;

    // The meet to select when the window opens: Host's LastMeet, or the first meet when
    // LastMeet names none; nothing when Host has no row or there is no meet.
    std::optional<int> meetToSelect() const;

    // The sessions of a meet in session order.
    static QList<SessionRow> readSessions(Database& db, int meetId);

private:
    bool m_open = false;
    QList<MeetRow> m_meets;
    QList<EventGroupRow> m_eventGroups;
    std::optional<int> m_lastMeet; // set when Host has a row
};

} // namespace lumivane
