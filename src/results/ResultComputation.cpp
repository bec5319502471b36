/*
 * Turns a request into display rows in two passes: a ranking from the tie-break classes, then a
 * placing pass that numbers the ranked entries and fills m_rows. A request is routed by kind to
 * teams or individuals, and a combined request hands m_rows to CombinedMeetRanking instead. For a
 * single meet, the shown columns are collected by a callback while the ranking reads its rows,
 * then joined to the ranked list by Num. The public compute methods clear m_rows before parsing,
 * so a request that fails to parse leaves no rows from the one before.
 */
#include "results/ResultComputation.h"

#include "core/ScoreFormat.h"
#include "db/Database.h"
#include "results/CombinedMeetRanking.h"
#include "results/IndividualPlacing.h"
#include "results/ResultRequests.h"
#include "results/ResultRowText.h"
#include "results/TeamPlacing.h"
#include "results/TieBreakRule.h"

#include <QHash>
#include <optional>

namespace lumivane {

namespace {

// Individual rows use the short name; team rows take the official one in international style.
struct GymNames {
    QString shortName;
    QString officialName;
};

// Loads the gyms once per ranking, so the placing loops look names up by GymID without a query per
// row.
QHash<int, GymNames> readGyms(Database& meet)
{
    QHash<int, GymNames> gyms;
    ResultSet rows = meet.query(
        QStringLiteral("select GymID, %1, %2 from Gyms")
            .arg(SqlDialect::name(QStringLiteral("Short Name")), SqlDialect::name(QStringLiteral("Official Name"))));
    while (rows.next())
        gyms.insert(rows.int32(0), {rows.text(1), rows.text(2)});
    return gyms;
}

// What a ranked gymnast's row shows, read with the ranking.
struct ShownGymnast {
    QString firstName;
    QString lastName;
    QString country;
    std::optional<int> gym; // none: the gymnast has no gym
    bool citizen = false;
    double score = 0.0;   // as stored; compared exactly as stored
    bool present = false; // competed: the presence column holds a value
};

// Reads the columns a row shows from each row the ranking reads. Positions are looked up on
// the first row.
class ShownGymnastReader {
public:
    // The order of these names is fixed: read() uses the indexes 0 to 6 for them.
    ShownGymnastReader(const QString& scoreColumn, const QString& presenceColumn, bool internationalStyle)
        : m_names{QStringLiteral("Num"), QStringLiteral("First_Name"), QStringLiteral("Last_Name"),
                  QStringLiteral("Gym"), QStringLiteral("USCitizen"),  scoreColumn,
                  presenceColumn}
    {
        // Country comes last so that leaving it out shifts no other index; read() recognises it by
        // an eighth position.
        if (internationalStyle)
            m_names << QStringLiteral("Country");
    }

    const QStringList& columns() const { return m_names; }

    void read(const ResultSet& row)
    {
        if (m_positions.isEmpty())
            for (const QString& name : std::as_const(m_names))
                m_positions << row.column(name);
        ShownGymnast shown;
        shown.firstName = row.text(m_positions[1]);
        shown.lastName = row.text(m_positions[2]);
        // A null gym stays unset instead of turning into a gym number, so it cannot match a GymID
        // by accident.
        if (!row.isNull(m_positions[3]))
            shown.gym = row.int32(m_positions[3]);
        shown.citizen = row.boolean(m_positions[4]);
        shown.score = row.score(m_positions[5]);
        shown.present = !row.isNull(m_positions[6]);
        if (m_positions.size() > 7)
            shown.country = row.text(m_positions[7]);
        // Keyed by Num, so a second row with the same Num replaces the first.
        m_gymnasts.insert(row.int32(m_positions[0]), shown);
    }

    // The pointer goes into the hash and holds only until the next read(); rankSingleMeet calls
    // this after the ranking has finished reading.
    const ShownGymnast* find(int num) const
    {
        const auto found = m_gymnasts.constFind(num);
        return found == m_gymnasts.constEnd() ? nullptr : &*found;
    }

private:
    QStringList m_names;
    QList<int> m_positions;
    QHash<int, ShownGymnast> m_gymnasts;
};

} // namespace

ResultComputation::ResultComputation(Database& meet) : m_meet(meet)
{
    // The rankings read the meet's gymnast rows where they are, once per computation: a
    // copy of them elsewhere would cost more than the ranking itself.
    m_individual.setDatabase(meet);
    m_individual.setTableName(QStringLiteral("Gymnasts"));
    m_team.setDatabase(meet);
    m_team.setTableName(QStringLiteral("Gymnasts"));
    m_team.setAttendDatabase(meet);
    m_team.setAttendTable(QStringLiteral("Attend"));
}

void ResultComputation::computeRows(const QString& request)
{
    m_rows.clear();
    // resultKind throws on an unknown kind, and by then the old rows are gone.
    if (resultKind(request) == ResultKind::Team)
        computeTeamRows(request);
    else
        computeEventRows(request);
}

void ResultComputation::computeEventRows(const QString& request)
{
    m_rows.clear();
    const EventResultRequest read = readEventRequest(request);
    if (read.combined())
        CombinedMeetRanking(m_meet, readTieBreakRule(m_meet)).appendRows(read, m_rows);
    else
        rankSingleMeet(read);
}

void ResultComputation::computeTeamRows(const QString& request)
{
    m_rows.clear();
    rankTeams(readTeamRequest(request));
}

// Ranks one meet, then walks the ranked gymnasts in order with a single placing object.
void ResultComputation::rankSingleMeet(const EventResultRequest& request)
{
    const IndividualRankingRequest& ranking = request.ranking;
    // For event 3 the score comes from E3Final and presence from E3S1; for the all-around both are
    // AA.
    const QString scoreColumn =
        ranking.allAround ? QStringLiteral("AA") : QStringLiteral("E%1Final").arg(ranking.event);
    const QString presenceColumn =
        ranking.allAround ? QStringLiteral("AA") : QStringLiteral("E%1S1").arg(ranking.event);
    const TieBreakRule rule = readTieBreakRule(m_meet);
    const QHash<int, GymNames> gyms = readGyms(m_meet);
    ShownGymnastReader shown(scoreColumn, presenceColumn, request.internationalStyle);
    m_individual.rank(ranking, shown.columns(), [&shown](const ResultSet& row) { shown.read(row); });

    IndividualPlacing placing(rule, request.faCannotPlace, request.places);
    for (const RankedGymnast& ranked : m_individual.results()) {
        const ShownGymnast* gymnast = shown.find(ranked.Num);
        // An unread gymnast, one without a gym and one whose gym is not in Gyms all end up as
        // constEnd. The check below therefore also protects the later uses of gymnast and gym, and
        // these gymnasts use up no place because place() is not called for them.
        const auto gym = gymnast && gymnast->gym ? gyms.constFind(*gymnast->gym) : gyms.constEnd();
        if (gym == gyms.constEnd())
            continue; // neither shown nor placed
        const std::optional<int> place = placing.place(
            {gymnast->score, ranked.Status != 0, ranked.Mark == QLatin1String("*"), ranked.Status, gymnast->citizen});
        // No place ends the list: the gymnasts ranked after this one are not looked at.
        if (!place)
            break;
        // A gymnast who did not compete, or scored 0, holds a place but is not shown.
        if (!gymnast->present || gymnast->score == 0.0)
            continue;
        m_rows.append({QString::number(*place), gymnastName(gymnast->firstName, gymnast->lastName),
                       request.internationalStyle ? gymnast->country : gym->shortName, formatScore(gymnast->score)});
    }
}

// Same pattern as for individuals, but the ranked team already carries its total, so no extra
// columns are read.
void ResultComputation::rankTeams(const TeamResultRequest& request)
{
    const TieBreakRule rule = readTieBreakRule(m_meet);
    const QHash<int, GymNames> gyms = readGyms(m_meet);
    m_team.rank(request.ranking);

    // Teams by gym and by all-around are both named after their gym; just teams by ID show the ID,
    // so ID 5 gives "Team 5".
    const bool byId = request.ranking.designation == TeamRankingRequest::ById;
    TeamPlacing placing(rule, request.places);
    for (const RankedTeam& team : m_team.teams()) {
        const std::optional<int> place = placing.place(team.Total, team.Mark == QLatin1String("*"), team.Status);
        if (!place)
            break;
        QString name;
        if (byId) {
            name = QStringLiteral("Team ") + team.Team;
        } else {
            // A team whose gym is not found keeps its place and is listed with an empty name,
            // unlike an individual, who is skipped.
            const auto gym = gyms.constFind(team.GymID);
            if (gym != gyms.constEnd())
                name = request.internationalStyle ? gym->officialName : gym->shortName;
        }
        // The second column is the gymnast's name, which a team row does not have.
        m_rows.append({QString::number(*place), QString(), name, formatScore(team.Total)});
    }
}

} // namespace lumivane
