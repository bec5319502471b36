/*
 * Works out standings by writing result requests as text and running them one after another
 * through a single ResultComputation. requests() reads the meet's and the group's settings, fills
 * one ResultSelection and reuses it for each request; compute() completes these bodies to full
 * lines and sorts the resulting rows into Standings by their position in the list. The two methods
 * therefore depend on the same order: events, all-around, teams.
 */
#include "results/LiveStandings.h"

#include "core/OperatorMessages.h"
#include "db/Database.h"
#include "results/RequestText.h"
#include "results/ResultRequestBuilder.h"
#include "results/ResultSelection.h"

namespace lumivane {

namespace {

// The spectators' requests choose no age group, the one choice that asks the operator
// anything; there is nobody to ask on their behalf.
class NobodyToAsk : public OperatorMessages {
public:
    void showMessage(const MessageText&) override {}
    void showClosingMessage(const MessageText&, int) override {}
    // Questions are answered with no at once, so building a request never waits here for an
    // answer.
    bool askYesNo(const MessageText&, bool) override { return false; }
    bool askTaskDialog(const TaskDialogText&) override { return false; }
    bool waitForServer(const ServerRetryWait&) override { return false; }
};

struct MeetChoices {
    int scoreMethod = 0;
    bool internationalStyle = false;
    bool ncaaMode = false;
};

MeetChoices readMeet(Database& meet, int meetId)
{
    ResultSet row = meet.query(
        QStringLiteral("select ScoreMethod, InternationalStyle, NCAAMode from Meets where MeetID = ?"), {meetId});
    // The defaults stand when the meet has no row: score method 0 and both flags off.
    MeetChoices choices;
    if (row.next()) {
        choices.scoreMethod = row.int32(0);
        choices.internationalStyle = row.boolean(1);
        choices.ncaaMode = row.boolean(2);
    }
    return choices;
}

struct GroupChoices {
    int numEvents = 0;
    int twoScore = 0;
    QStringList eventNames;
};

GroupChoices readGroup(Database& meet, int eventGroup)
{
    ResultSet row = meet.query(QStringLiteral("select NumEvents, TwoScore, Event1, Event2, Event3, Event4, Event5, "
                                              "Event6 from Events where EventID = ?"),
                               {eventGroup});
    // A group without a row keeps zero events and no names, so requests() then yields just the
    // all-around and the team request.
    GroupChoices choices;
    if (row.next()) {
        // Columns are read by position: NumEvents is 0 and TwoScore 1, so event 1 is column 2,
        // which is the 1 + event below. A new column in front of Event1 would shift the names.
        choices.numEvents = row.int32(0);
        choices.twoScore = row.int32(1);
        // The results window lists the group's events, never more than the six it has.
        for (int event = 1; event <= qBound(0, choices.numEvents, 6); ++event)
            choices.eventNames << row.text(1 + event);
    }
    return choices;
}

} // namespace

// The database is held by reference and must outlive this object. The team options are copied, so
// a later change to the caller's options has no effect here.
LiveStandings::LiveStandings(Database& meet, const TeamOptions& teamOptions)
    : m_meet(meet), m_teamOptions(teamOptions), m_computation(meet)
{
}

QStringList LiveStandings::requests(int meetId, int eventGroup, const QStringList& sessions)
{
    const MeetChoices meet = readMeet(m_meet, meetId);
    const GroupChoices group = readGroup(m_meet, eventGroup);

    ResultSelection selection;
    selection.meet1 = {meetId, 100};
    selection.meet1ScoreMethod = meet.scoreMethod;
    selection.meet1InternationalStyle = meet.internationalStyle;
    selection.eventGroup = eventGroup;
    selection.twoScore = group.twoScore;
    selection.numEvents = group.numEvents;
    selection.sessions.values = sessions;
    selection.ncaaMode = meet.ncaaMode;
    selection.includeExhibition = true;
    selection.scoresToCount = m_teamOptions.scoresToCount;
    selection.designation = m_teamOptions.designation;
    selection.teamField = m_teamOptions.teamField;
    selection.allAroundCount = m_teamOptions.allAroundCount;

    NobodyToAsk nobody;
    ResultRequestBuilder builder(nobody);
    QStringList requests;
    // One selection serves all requests, so each round must set the choice, index and name again.
    // The index counts from 0, as in the event list of the results window.
    for (qsizetype event = 0; event < group.eventNames.size(); ++event) {
        selection.choice = ResultSelection::Choice::Event;
        selection.eventIndex = int(event);
        selection.eventName = group.eventNames.at(event);
        requests << builder.buildEventRequest(selection);
    }
    selection.choice = ResultSelection::Choice::AllAround;
    // "AA" follows the last event: with four events named, they have indexes 0 to 3 and the
    // all-around has 4.
    selection.eventIndex = int(group.eventNames.size());
    selection.eventName = QStringLiteral("AA");
    requests << builder.buildEventRequest(selection);
    selection.choice = ResultSelection::Choice::Team;
    requests << builder.buildTeamRequest(selection);
    return requests;
}

LiveStandings::Standings LiveStandings::compute(int meetId, int eventGroup, const QStringList& sessions)
{
    const QStringList all = requests(meetId, eventGroup, sessions);
    Standings standings;
    for (qsizetype index = 0; index < all.size(); ++index) {
        // The bodies start at field 3. The empty unit ID and title put "[][]" in front, so that
        // the field numbers fit and field 4 of an event request is its name.
        const QString line = requestLine(QString(), QString(), all.at(index));
        m_computation.computeRows(line);
        // The last two requests are the all-around and the teams. With four events there are six
        // requests: 0 to 3 are events, 4 is the all-around and 5 the teams. The rows are taken
        // before the next computeRows() call on the same computation.
        if (index + 2 < all.size())
            standings.events << Event{requestField(line, 4), m_computation.rows()};
        else if (index + 2 == all.size())
            standings.allAround = m_computation.rows();
        else
            standings.teams = m_computation.rows();
    }
    return standings;
}

} // namespace lumivane
