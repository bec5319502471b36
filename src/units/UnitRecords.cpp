/*
 * Builds the command records that answer a unit, as nested XmlRpcValue trees. A screen's builder
 * starts from commandRecord, which puts the code first, and then adds the members of that screen;
 * rows become an array of small records moved into their parent. UnitRecords::command picks the
 * builder by command code, while liveScores joins one clubData per generator, and clubData one
 * eventScore per event. Nothing is kept between calls, so a record shows the state passed in at
 * that moment.
 */
#include "units/UnitRecords.h"

#include "core/LiveScoreState.h"
#include "core/ScreenRecords.h"

#include <algorithm>

namespace lumivane {

namespace {

XmlRpcValue commandRecord(int code)
{
    XmlRpcValue record = XmlRpcValue::record();
    record.add(QStringLiteral("command"), code);
    return record;
}

// An empty list gives an empty array, so the member that holds it is still sent.
XmlRpcValue textArray(const QStringList& lines)
{
    XmlRpcValue array = XmlRpcValue::array();
    for (const QString& line : lines)
        array.append(line);
    return array;
}

XmlRpcValue countdown(const CountdownScreen& timer)
{
    XmlRpcValue record = commandRecord(CommandCode::Countdown);
    record.add(QStringLiteral("status"), timer.Status);
    record.add(QStringLiteral("text"), textArray(timer.Text));
    record.add(QStringLiteral("time"), timer.Time);
    return record;
}

XmlRpcValue results(const ResultsScreen& leaders)
{
    XmlRpcValue record = commandRecord(CommandCode::Results);
    record.add(QStringLiteral("restype"), leaders.ResType);
    record.add(QStringLiteral("title"), leaders.Title);
    record.add(QStringLiteral("evname"), leaders.EvName);
    XmlRpcValue scores = XmlRpcValue::array();
    // Rows keep the order they have in leaders; nothing is sorted or left out here.
    for (const ResultsRow& row : leaders.Rows) {
        XmlRpcValue line = XmlRpcValue::record();
        line.add(QStringLiteral("place"), row.Place);
        line.add(QStringLiteral("name"), row.Name);
        line.add(QStringLiteral("team"), row.Team);
        line.add(QStringLiteral("score"), row.Score);
        // A new line is made in each turn, so it can be moved away instead of copied with its
        // texts.
        scores.append(std::move(line));
    }
    record.add(QStringLiteral("scores"), std::move(scores));
    return record;
}

XmlRpcValue ncaaEvent(const NcaaEventScreen& ncaa)
{
    XmlRpcValue record = commandRecord(CommandCode::NCAAEvent);
    record.add(QStringLiteral("team"), ncaa.Team);
    record.add(QStringLiteral("evname"), ncaa.EvName);
    record.add(QStringLiteral("evscore"), ncaa.EvScore);
    record.add(QStringLiteral("tmscore"), ncaa.TmScore);
    XmlRpcValue scores = XmlRpcValue::array();
    for (const NcaaEventLine& player : ncaa.Scores) {
        XmlRpcValue line = XmlRpcValue::record();
        line.add(QStringLiteral("name"), player.Name);
        line.add(QStringLiteral("score"), player.Score);
        scores.append(std::move(line));
    }
    record.add(QStringLiteral("scores"), std::move(scores));
    return record;
}

// The first character of a first name, whole even where it takes two UTF-16 units.
QString initial(const QString& firstName)
{
    // Without the surrogate test, left(1) would cut such a character in half. An empty name gives
    // an empty text.
    return firstName.left(!firstName.isEmpty() && firstName.front().isHighSurrogate() ? 2 : 1);
}

XmlRpcValue eventScore(const QString& eventName, const DisplaySlot& slot)
{
    XmlRpcValue score = XmlRpcValue::record();
    score.add(QStringLiteral("event"), eventName);
    // An empty slot still gets a full record with the same members, so positions keep matching
    // events: with event 2 empty, event 3 stays third in the array. The flg member tells the two
    // cases apart.
    if (slot.state == DisplaySlot::State::Empty) {
        score.add(QStringLiteral("flg"), false);
        score.add(QStringLiteral("num"), -1);
        score.add(QStringLiteral("name"), QString());
        // Written 0.0 because the argument's type picks the XmlRpcValue constructor: a plain 0
        // would become an Int.
        score.add(QStringLiteral("score"), 0.0);
    } else {
        score.add(QStringLiteral("flg"), true);
        score.add(QStringLiteral("num"), slot.Num);
        // "Ann" and "Lee" give "A Lee".
        score.add(QStringLiteral("name"), initial(slot.FName) + QLatin1Char(' ') + slot.LName);
        score.add(QStringLiteral("score"), slot.Score);
    }
    return score;
}

XmlRpcValue clubData(const LiveScoreState& liveScores, int generator)
{
    // Generators count from 1 and headings from 0, hence the shift; displaySlots below takes event
    // and generator counted from 1.
    const GeneratorHeading& heading = liveScores.headings.at(std::size_t(generator - 1));
    XmlRpcValue club = XmlRpcValue::record();
    club.add(QStringLiteral("title"), heading.Title);
    XmlRpcValue scores = XmlRpcValue::array();
    // A group's event count comes from the database: never trust it beyond the six slots.
    const int events = std::clamp(heading.NumEvents, 0, MaxEvents);
    // With six slots, a count of 9 ends the loop at 6, and a count of -1 becomes 0 and leaves
    // scores empty.
    for (int event = 1; event <= events; ++event)
        scores.append(
            eventScore(heading.EventNames.at(std::size_t(event - 1)), liveScores.displaySlots.at(event, generator)));
    club.add(QStringLiteral("scores"), std::move(scores));
    return club;
}

} // namespace

XmlRpcValue UnitRecords::command(const UnitCommand& command, const ScreenRecords& screens)
{
    // Only the file name travels with the command itself. The other screens are read now, so two
    // queued countdown commands answered after a change both show the new contents.
    switch (command.Command) {
    case CommandCode::ShowGraphic: {
        XmlRpcValue record = commandRecord(command.Command);
        record.add(QStringLiteral("file"), command.FileName);
        return record;
    }
    case CommandCode::NCAAEvent:
        return ncaaEvent(screens.ncaaEvent);
    case CommandCode::Countdown:
        return countdown(screens.countdown);
    case CommandCode::Results:
        return results(screens.results);
    default:
        return commandRecord(command.Command);
    }
}

XmlRpcValue UnitRecords::liveScores(const LiveScoreState& liveScores, int cycleRate, bool dual)
{
    XmlRpcValue record = commandRecord(CommandCode::LiveScores);
    record.add(QStringLiteral("cyclerate"), cycleRate);
    record.add(QStringLiteral("dual"), dual);
    XmlRpcValue clubs = XmlRpcValue::array();
    clubs.append(clubData(liveScores, 1));
    // For a single club the second record is left out, not sent empty; clubdata is an array either
    // way.
    if (dual)
        clubs.append(clubData(liveScores, 2));
    record.add(QStringLiteral("clubdata"), std::move(clubs));
    return record;
}

XmlRpcValue UnitRecords::nothing()
{
    return commandRecord(CommandCode::Nothing);
}

} // namespace lumivane
