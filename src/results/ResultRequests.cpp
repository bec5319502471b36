/*
 * Parses request text into the structures the rankings take, by field number through a
 * RequestReader. resultKind decides which of the two read functions applies; neither of them
 * checks the kind again. Each value is converted as it is read, and range or pairing checks follow
 * at once, so the first bad field throws and no partly filled result reaches the caller. The field
 * numbers are the ones ResultRequestBuilder writes, so the two must change together.
 */
#include "results/ResultRequests.h"

#include "results/RequestFields.h"
#include "results/RequestReader.h"
#include "results/ResultRequestError.h"

namespace lumivane {

namespace {

// The age groups' birthday lists, which must pair up item by item.
void readBirthdays(const RequestReader& reader, int latestField, int earliestField, QList<QDate>& latest,
                   QList<QDate>& earliest)
{
    latest = reader.dateList(latestField, QStringLiteral("latest birthdays"));
    earliest = reader.dateList(earliestField, QStringLiteral("earliest birthdays"));
    // The date at one index of each list belongs to the same age group, so a missing date would
    // shift the bounds of the groups after it. Two empty lists pass; two latest dates with one
    // earliest throw.
    if (latest.size() != earliest.size())
        throw ResultRequestError(
            QStringLiteral("Result request fields %1 and %2 (latest and earliest birthdays) do not pair up: "
                           "%3 and %4 dates")
                .arg(latestField)
                .arg(earliestField)
                .arg(latest.size())
                .arg(earliest.size()));
}

} // namespace

ResultKind resultKind(const QString& request)
{
    const RequestReader reader(request);
    const QString kind = reader.text(RequestField::Kind);
    // The comparison is exact, so "team" or "events" in lower case is rejected.
    if (kind == QLatin1String("Events"))
        return ResultKind::Events;
    if (kind == QLatin1String("Team"))
        return ResultKind::Team;
    // Cut to 100 characters to keep the message short when the field holds a long stray text.
    throw ResultRequestError(
        QStringLiteral("Result request field 3 (kind) is neither \"Events\" nor \"Team\": \"%1\"").arg(kind.left(100)));
}

// Reads the fields common to all individual requests first, then branches on meet 2 between a
// single meet and a combined result.
EventResultRequest readEventRequest(const QString& request)
{
    using namespace EventRequestField;
    const RequestReader reader(request);
    EventResultRequest result;
    IndividualRankingRequest& ranking = result.ranking;

    const int event = reader.number(Event, QStringLiteral("event"));
    // Both -1 and -2 pass and select the all-around; 0 and 7 throw. The limit also keeps the score
    // column names that rankSingleMeet builds within E1 to E6.
    if (event != -1 && event != -2 && (event < 1 || event > 6))
        throw ResultRequestError(
            QStringLiteral("Result request field %1 (event) is neither 1 to 6 nor -1 for the all-around: \"%2\"")
                .arg(Event)
                .arg(event));
    ranking.allAround = event < 0;
    // Stays negative for the all-around, so users of event must look at allAround first.
    ranking.event = event;
    ranking.eventGroup = reader.number(EventGroup, QStringLiteral("event group"));
    ranking.levels = reader.textList(Levels, QStringLiteral("levels"));
    ranking.gyms = reader.numberList(Gyms, QStringLiteral("gyms"));
    ranking.sessions = reader.textList(Sessions, QStringLiteral("sessions"));
    readBirthdays(reader, LatestBirthdays, EarliestBirthdays, ranking.latestBirthdays, ranking.earliestBirthdays);
    result.places = reader.number(Places, QStringLiteral("places to show"));
    result.faCannotPlace = reader.flag(FACannotPlace);
    ranking.ncaaMode = reader.flag(NcaaMode);
    ranking.meetId = reader.number(Meet1, QStringLiteral("meet 1"));
    ranking.onlyTwoAttempts = reader.flag(OnlyTwoAttempts);
    ranking.scoreKeys = reader.flag(ScoreKeys);
    result.internationalStyle = reader.flag(InternationalStyle);
    ranking.includeExhibition = reader.flag(IncludeExhibition);

    // Meet 1 is in the list from the start, with an empty weight until a second meet is found.
    // With one entry combined() is false.
    result.meets.append({ranking.meetId, QString()});
    const int meet2 = reader.number(Meet2, QStringLiteral("meet 2"));
    // Meet 2 alone decides: when it is not used, meets 3 and 4 are not looked at. The two-attempt
    // event is read on this path only; a combined request leaves twoScoreEvent at its default.
    if (meet2 == RequestField::NotUsed) {
        ranking.twoScoreEvent = reader.number(TwoScore, QStringLiteral("two-attempt event"));
        return result;
    }
    // Meets 1 and 2 are always combined; meets 3 and 4 when they are used.
    result.meets.first().weight = reader.decimal(Weight1, QStringLiteral("weight of meet 1"));
    result.meets.append({meet2, reader.decimal(Weight2, QStringLiteral("weight of meet 2"))});
    // Meet 3 is field Meet1 + 2 and its weight Weight1 + 2, which needs consecutive field numbers.
    // An unused meet 3 does not stop meet 4, so meets 1, 2 and 4 give a list of three.
    for (int meet = 3; meet <= 4; ++meet) {
        const QString name = QStringLiteral("meet %1").arg(meet);
        const int meetId = reader.number(Meet1 + meet - 1, name);
        if (meetId != RequestField::NotUsed)
            result.meets.append({meetId, reader.decimal(Weight1 + meet - 1, QStringLiteral("weight of ") + name)});
    }
    return result;
}

// Reads a team request, which covers one meet and has its own field numbers: the same name can
// stand for another position than in an individual request.
TeamResultRequest readTeamRequest(const QString& request)
{
    using namespace TeamRequestField;
    const RequestReader reader(request);
    TeamResultRequest result;
    TeamRankingRequest& ranking = result.ranking;

    ranking.eventGroup = reader.number(EventGroup, QStringLiteral("event group"));
    ranking.levels = reader.textList(Levels, QStringLiteral("levels"));
    ranking.sessions = reader.textList(Sessions, QStringLiteral("sessions"));
    readBirthdays(reader, LatestBirthdays, EarliestBirthdays, ranking.latestBirthdays, ranking.earliestBirthdays);
    ranking.scoresToCount = reader.number(ScoresToCount, QStringLiteral("scores to count"));
    ranking.teamField = reader.number(TeamField, QStringLiteral("team ID column"));
    // NotUsed means no team ID column; 1 to 3 pick one. A value such as 0 or 4 throws here, before
    // the ranking sees it.
    if (ranking.teamField != RequestField::NotUsed && (ranking.teamField < 1 || ranking.teamField > 3))
        throw ResultRequestError(
            QStringLiteral("Result request field %1 (team ID column) is neither 1 to 3 nor -1: \"%2\"")
                .arg(TeamField)
                .arg(ranking.teamField));
    result.places = reader.number(Places, QStringLiteral("places to show"));
    ranking.ncaaMode = reader.flag(NcaaMode);
    ranking.teamIds = reader.textList(TeamIds, QStringLiteral("team IDs"));
    const int designate = reader.number(Designate, QStringLiteral("designate teams"));
    // Checked as a number because a cast would accept a value that is no designation. The test
    // relies on ByGym being the lowest and ByAA the highest value.
    if (designate < TeamRankingRequest::ByGym || designate > TeamRankingRequest::ByAA)
        throw ResultRequestError(
            QStringLiteral("Result request field %1 (designate teams) is not 0 (by gym), 1 (by ID) or 2 (by AA): "
                           "\"%2\"")
                .arg(Designate)
                .arg(designate));
    ranking.designation = TeamRankingRequest::Designation(designate);
    ranking.allAroundCount = reader.number(AllAroundCount, QStringLiteral("all-arounders per gym"));
    ranking.meetId = reader.number(Meet, QStringLiteral("meet"));
    ranking.twoScoreEvent = reader.number(TwoScore, QStringLiteral("two-attempt event"));
    ranking.eventCount = reader.number(NumEvents, QStringLiteral("number of events"));
    ranking.scoreKeys = reader.flag(ScoreKeys);
    // Kept outside the ranking part, as it affects how rankTeams names a gym and not the order of
    // the teams.
    result.internationalStyle = reader.flag(InternationalStyle);
    return result;
}

} // namespace lumivane
