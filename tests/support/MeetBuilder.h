#pragma once

#include "RowInserter.h"

#include <QDate>
#include <QMap>
#include <QVariant>

namespace lumivane {
class Database;
}

namespace lumivane::test {

// Builds small meets for tests, a row at a time, with only the columns a test cares about.
// Rows that others reference are added by the caller in dependency order: event group,
// level, meet, session, gym, gymnast.
class MeetBuilder {
public:
    using Columns = QMap<QString, QVariant>;

    explicit MeetBuilder(Database& db);

    MeetBuilder& eventGroup(int eventId, const QString& name, const QStringList& events, int twoScore = 0,
                            int ncaaScores = 0);
    MeetBuilder& level(int eventId, const QString& level, const QString& levelSort = {});
    MeetBuilder& meet(int meetId, const QString& name, int defaultGroup, const Columns& more = {});
    MeetBuilder& session(int meetId, const QString& code, const QString& description, int eventId);
    MeetBuilder& gym(int gymId, const QString& shortName, const QString& officialName = {});
    MeetBuilder& attend(int meetId, int gymId, double teamDeduction = 0.0);
    // A gymnast with the given extra columns (for example E1Final, Team1, AA).
    MeetBuilder& gymnast(int meetId, int num, int gymId, int eventId, const QString& level, const QString& session,
                         const Columns& more = {});
    MeetBuilder& host(int lastMeet, const QString& tieBreak = QStringLiteral("1"));
    MeetBuilder& scoreApp(int appId, const QString& name);
    // Any row of any table.
    MeetBuilder& row(const QString& table, const Columns& columns);

private:
    RowInserter m_rows;
};

} // namespace lumivane::test
