#include "units/UnitRecords.h"

#include "app/SharedState.h"

#include <algorithm>

namespace lumivane {

namespace {

XmlRpcValue commandRecord(int code)
{
    XmlRpcValue record = XmlRpcValue::record();
    record.add(QStringLiteral("command"), code);
    return record;
}

XmlRpcValue textArray(const QStringList& lines)
{
    XmlRpcValue array = XmlRpcValue::array();
    for (const QString& line : lines)
        array.append(line);
    return array;
}

XmlRpcValue countdown(const TTimerInfo& timer)
{
    XmlRpcValue record = commandRecord(CommandCode::Countdown);
    record.add(QStringLiteral("status"), timer.Status);
    record.add(QStringLiteral("text"), textArray(timer.Text));
    record.add(QStringLiteral("time"), timer.Time);
    return record;
}

XmlRpcValue results(const TLeaderData& leaders)
{
    XmlRpcValue record = commandRecord(CommandCode::Results);
    record.add(QStringLiteral("restype"), leaders.ResType);
    record.add(QStringLiteral("title"), leaders.Title);
    record.add(QStringLiteral("evname"), leaders.EvName);
    XmlRpcValue scores = XmlRpcValue::array();
    for (const TScoreData& row : leaders.Rows) {
        XmlRpcValue line = XmlRpcValue::record();
        line.add(QStringLiteral("place"), row.Place);
        line.add(QStringLiteral("name"), row.Name);
        line.add(QStringLiteral("team"), row.Team);
        line.add(QStringLiteral("score"), row.Score);
        scores.append(std::move(line));
    }
    record.add(QStringLiteral("scores"), std::move(scores));
    return record;
}

XmlRpcValue ncaaEvent(const TNCAAData& ncaa)
{
    XmlRpcValue record = commandRecord(CommandCode::NCAAEvent);
    record.add(QStringLiteral("team"), ncaa.Team);
    record.add(QStringLiteral("evname"), ncaa.EvName);
    record.add(QStringLiteral("evscore"), ncaa.EvScore);
    record.add(QStringLiteral("tmscore"), ncaa.TmScore);
    XmlRpcValue scores = XmlRpcValue::array();
    for (const TPlayerData& player : ncaa.Scores) {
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
    return firstName.left(!firstName.isEmpty() && firstName.front().isHighSurrogate() ? 2 : 1);
}

XmlRpcValue eventScore(const QString& eventName, const TDisplay_Data& slot)
{
    XmlRpcValue score = XmlRpcValue::record();
    score.add(QStringLiteral("event"), eventName);
    if (slot.ReleaseTick == TDisplay_Data::Empty) {
        score.add(QStringLiteral("flg"), false);
        score.add(QStringLiteral("num"), -1);
        score.add(QStringLiteral("name"), QString());
        score.add(QStringLiteral("score"), 0.0);
    } else {
        score.add(QStringLiteral("flg"), true);
        score.add(QStringLiteral("num"), slot.Num);
        score.add(QStringLiteral("name"), initial(slot.FName) + QLatin1Char(' ') + slot.LName);
        score.add(QStringLiteral("score"), slot.Score);
    }
    return score;
}

XmlRpcValue clubData(const SharedState& state, int generator)
{
    const TSettings& settings = state.Settings.at(std::size_t(generator - 1));
    XmlRpcValue club = XmlRpcValue::record();
    club.add(QStringLiteral("title"), settings.Title);
    XmlRpcValue scores = XmlRpcValue::array();
    // A group's event count comes from the database: never trust it beyond the six slots.
    const int events = std::clamp(settings.NumEvents, 0, MaxEvents);
    for (int event = 1; event <= events; ++event)
        scores.append(eventScore(settings.EventNames.at(std::size_t(event - 1)), state.DisplayData.at(event, generator)));
    club.add(QStringLiteral("scores"), std::move(scores));
    return club;
}

} // namespace

XmlRpcValue UnitRecords::command(const TUnitCommand& command, const SharedState& state)
{
    switch (command.Command) {
    case CommandCode::ShowGraphic: {
        XmlRpcValue record = commandRecord(command.Command);
        record.add(QStringLiteral("file"), command.FileName);
        return record;
    }
    case CommandCode::NCAAEvent:
        return ncaaEvent(state.NCAAData);
    case CommandCode::Countdown:
        return countdown(state.TimerInfo);
    case CommandCode::Results:
        return results(state.LeaderData);
    default:
        return commandRecord(command.Command);
    }
}

XmlRpcValue UnitRecords::liveScores(const SharedState& state, bool dual)
{
    XmlRpcValue record = commandRecord(CommandCode::LiveScores);
    record.add(QStringLiteral("cyclerate"), state.settings.CycleRate);
    record.add(QStringLiteral("dual"), dual);
    XmlRpcValue clubs = XmlRpcValue::array();
    clubs.append(clubData(state, 1));
    if (dual)
        clubs.append(clubData(state, 2));
    record.add(QStringLiteral("clubdata"), std::move(clubs));
    return record;
}

XmlRpcValue UnitRecords::nothing()
{
    return commandRecord(CommandCode::Nothing);
}

} // namespace lumivane
