/*
 * Writes a selection as bracketed fields that readEventRequest and readTeamRequest can read back
 * by position. Both build methods first work out the birthday lists, then size a Fields row by the
 * last field number, set the values by number and join them. Position is the only thing that
 * identifies a field, so empty and unused fields are still written, and free text is checked for
 * brackets. The builder keeps no state between requests; it holds only the message sink used for
 * age groups without usable dates.
 */
#include "results/ResultRequestBuilder.h"

#include "results/AgeGroupBirthdays.h"
#include "results/RequestFields.h"
#include "results/RequestText.h"
#include "results/ResultRequestError.h"
#include "results/ResultSelection.h"

#include <QStringList>

namespace lumivane {

namespace {

QString flag(bool set)
{
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

// A value kept in a field: a bracket would end the field early and shift every field after it.
QString fieldText(const QString& value, const char* what)
{
    // Throws instead of dropping the bracket, since a changed level or session name would no
    // longer match the stored one.
    if (value.contains(QLatin1Char('[')) || value.contains(QLatin1Char(']')))
        throw ResultRequestError(QStringLiteral("The %1 \"%2\" cannot be kept in a result request: it holds a bracket")
                                     .arg(QLatin1String(what), value));
    return value;
}

// A checked text list as a request keeps it ('5','6'); empty when it does not narrow.
QString quotedList(const CheckedItems<QString>& items, const char* what)
{
    if (!items.narrows())
        return {};
    QStringList kept;
    // Quoting one value at a time lets the bracket error name the value at fault. The qualified
    // name reaches the function declared directly in lumivane; unqualified, the call would find
    // this one.
    for (const QString& value : items.values)
        kept << fieldText(lumivane::quotedList({value}), what);
    return kept.join(QLatin1Char(','));
}

// Numbers go in without quotes: 3 and 12 give 3,12.
QString numberList(const CheckedItems<int>& items)
{
    if (!items.narrows())
        return {};
    QStringList numbers;
    for (const int value : items.values)
        numbers << QString::number(value);
    return numbers.join(QLatin1Char(','));
}

QString weight(int percent)
{
    return QString::number(percent / 100.0, 'f', 2);
}

// The request as a row of fields, written in order.
class Fields {
public:
    explicit Fields(int count) : m_fields(count) {}
    // Field numbers start at RequestField::Kind, which lands on index 0. A number outside the
    // count given to the constructor is out of range for the list.
    void set(int field, const QString& value) { m_fields[field - RequestField::Kind] = value; }
    void set(int field, int value) { set(field, QString::number(value)); }
    void setFlag(int field, bool value) { set(field, flag(value)); }

    QString text() const
    {
        QString request;
        // An empty field is written as [], which keeps the fields after it in their positions.
        for (const QString& field : m_fields)
            request += QLatin1Char('[') + field + QLatin1Char(']');
        return request;
    }

private:
    QStringList m_fields;
};

} // namespace

ResultRequestBuilder::ResultRequestBuilder(OperatorMessages& messages) : m_messages(messages)
{
}

// Leaves both texts untouched when the age groups do not narrow; otherwise fills them with lists
// that match item by item.
void ResultRequestBuilder::addBirthdays(const ResultSelection& selection, QString& latest, QString& earliest)
{
    if (!selection.ageGroups.narrows())
        return;
    QStringList latestDates, earliestDates;
    for (const AgeGroupRecord& group : selection.ageGroups.values) {
        const std::optional<BirthdayBounds> bounds = ageGroupBirthdays(group, selection.ageDate);
        if (!bounds) {
            m_messages.showMessage(group.Use_Dates ? missingAgeGroupDatesMessage(group.Name) : missingAgeDateMessage());
            // Skips both lists together, so they stay paired: three groups with one unusable give
            // two dates in each. readBirthdays rejects lists of different lengths.
            continue;
        }
        latestDates << bounds->latest.toString(Qt::ISODate);
        earliestDates << bounds->earliest.toString(Qt::ISODate);
    }
    latest = latestDates.join(QLatin1Char(','));
    earliest = earliestDates.join(QLatin1Char(','));
}

QString ResultRequestBuilder::buildEventRequest(const ResultSelection& selection)
{
    using namespace EventRequestField;
    const bool allAround = selection.choice == ResultSelection::Choice::AllAround;
    // The index counts from 0 and the request from 1, so index 0 becomes event 1. readEventRequest
    // takes -1 as the all-around.
    const int event = allAround ? -1 : selection.eventIndex + 1;
    QString latest, earliest;
    addBirthdays(selection, latest, earliest);

    // Sized by the last field. A field added after IncludeExhibition must take its place here, or
    // set() runs past the end.
    Fields fields(IncludeExhibition - RequestField::Kind + 1);
    fields.set(RequestField::Kind, QStringLiteral("Events"));
    fields.set(EventName, allAround ? QStringLiteral("AA") : fieldText(selection.eventName, "event name"));
    fields.set(Event, event);
    fields.set(EventGroup, selection.eventGroup);
    fields.set(Levels, quotedList(selection.levels, "level"));
    fields.set(Gyms, numberList(selection.gyms));
    fields.set(Sessions, quotedList(selection.sessions, "session"));
    fields.set(LatestBirthdays, latest);
    fields.set(EarliestBirthdays, earliest);
    fields.set(Places, selection.places);
    fields.setFlag(FACannotPlace, selection.faCannotPlace);
    fields.setFlag(NcaaMode, selection.ncaaMode);
    fields.set(Meet1, selection.meet1.meetId);
    fields.set(Weight1, weight(selection.meet1.percent));
    // Meets 2 to 4 and their weights are addressed as Meet2 + m and Weight2 + m, so each trio of
    // field numbers must stay consecutive. An unused meet gets the NotUsed mark, and the reader
    // then leaves its weight alone.
    for (int m = 0; m < 3; ++m) {
        const std::optional<SelectedMeet>& meet = selection.moreMeets[m];
        fields.set(Meet2 + m, meet ? meet->meetId : RequestField::NotUsed);
        fields.set(Weight2 + m, meet ? weight(meet->percent) : QStringLiteral("0.00"));
    }
    // The restriction goes out only when the requested event is the one with two attempts: with
    // twoScore 3, a request for event 2 carries 0.
    fields.setFlag(OnlyTwoAttempts, selection.onlyTwoAttempts && event == selection.twoScore);
    fields.set(TwoScore, selection.twoScore);
    fields.setFlag(ScoreKeys, selection.meet1ScoreMethod == 1);
    fields.setFlag(InternationalStyle, selection.meet1InternationalStyle);
    fields.setFlag(IncludeExhibition, selection.includeExhibition);
    return fields.text();
}

QString ResultRequestBuilder::buildTeamRequest(const ResultSelection& selection)
{
    using namespace TeamRequestField;
    QString latest, earliest;
    addBirthdays(selection, latest, earliest);
    // Without a team column the team IDs are written empty, even if the selection still holds
    // some.
    const bool teamField = selection.teamField != TeamRankingRequest::NoTeamField;

    Fields fields(InternationalStyle - RequestField::Kind + 1);
    fields.set(RequestField::Kind, QStringLiteral("Team"));
    fields.set(EventGroup, selection.eventGroup);
    fields.set(Levels, quotedList(selection.levels, "level"));
    fields.set(Sessions, quotedList(selection.sessions, "session"));
    fields.set(LatestBirthdays, latest);
    fields.set(EarliestBirthdays, earliest);
    fields.set(ScoresToCount, selection.scoresToCount);
    fields.set(TeamField, teamField ? selection.teamField : RequestField::NotUsed);
    // Unused fields get a filler so that Places and the fields after it keep their numbers.
    fields.set(Unused11, QString());
    fields.set(Unused12, 0);
    fields.set(Places, selection.places);
    fields.setFlag(NcaaMode, selection.ncaaMode);
    fields.set(TeamIds, teamField ? quotedList(selection.teamIds, "team ID") : QString());
    // Written as the enum's number, which readTeamRequest checks against ByGym to ByAA before
    // casting it back.
    fields.set(Designate, int(selection.designation));
    fields.set(AllAroundCount, selection.allAroundCount);
    fields.set(Unused18, 0);
    fields.set(Meet, selection.meet1.meetId);
    fields.set(TwoScore, selection.twoScore);
    fields.set(NumEvents, selection.numEvents);
    fields.setFlag(ScoreKeys, selection.meet1ScoreMethod == 1);
    fields.setFlag(InternationalStyle, selection.meet1InternationalStyle);
    return fields.text();
}

} // namespace lumivane
