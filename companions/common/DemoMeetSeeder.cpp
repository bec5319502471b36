/*
 * Builds the demo meets in memory and then writes them inside one transaction. seed() plans the
 * rosters into m_gymnasts, judges chosen sessions on those same entries, and then turns everything
 * into rows through one RowInserter. The constant tables at the top supply event groups, gyms and
 * names, and a gym's place in its table doubles as its GymID. Meet ids, session codes and gym
 * numbers are repeated across the planning, scoring and seeding methods, so a change in one has to
 * be matched in the others. Scores and college rosters draw from the shared m_random, so the order
 * of the calls shapes the data.
 */
#include "DemoMeetSeeder.h"

#include "RowInserter.h"

#include "core/DbError.h"
#include "db/Database.h"

#include <stdexcept>

namespace lumivane {

namespace {

// One event group with its events in order: event number e is entry e - 1 in both events and
// shortNames. twoScore is the number of the event that can take a second attempt, 1 for the
// women's vault and 4 for the men's; 0 matches no event, because events count from 1.
struct GroupInfo {
    int id;
    const char* name;
    const char* levelName;
    QStringList events;
    QStringList shortNames;
    int twoScore;
    int ncaaScores;
    QStringList levels;
};

// The list is built on first use and lives until the program ends, so group() can hand out
// references into it.
const QList<GroupInfo>& groups()
{
    static const QList<GroupInfo> all{
        {DemoMeetSeeder::WomenGroup,
         "Women",
         "Level",
         {QStringLiteral("Vault"), QStringLiteral("Bars"), QStringLiteral("Beam"), QStringLiteral("Floor")},
         {QStringLiteral("VT"), QStringLiteral("UB"), QStringLiteral("BB"), QStringLiteral("FX")},
         1,
         0,
         {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
          QStringLiteral("9"), QStringLiteral("10")}},
        {DemoMeetSeeder::MenGroup,
         "Men",
         "Level",
         {QStringLiteral("Floor"), QStringLiteral("Pommel"), QStringLiteral("Rings"), QStringLiteral("Vault"),
          QStringLiteral("PBars"), QStringLiteral("HBar")},
         {QStringLiteral("FX"), QStringLiteral("PH"), QStringLiteral("SR"), QStringLiteral("VT"), QStringLiteral("PB"),
          QStringLiteral("HB")},
         4,
         0,
         {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")}},
        {DemoMeetSeeder::CollegeGroup,
         "NCAA W",
         "Div",
         {QStringLiteral("Vault"), QStringLiteral("Bars"), QStringLiteral("Beam"), QStringLiteral("Floor")},
         {QStringLiteral("VT"), QStringLiteral("UB"), QStringLiteral("BB"), QStringLiteral("FX")},
         0,
         5,
         {QStringLiteral("D1")}},
    };
    return all;
}

// Finds a group by its id rather than its position. An unknown id is a programming error here,
// hence logic_error and not a DbError.
const GroupInfo& group(int id)
{
    for (const GroupInfo& info : groups())
        if (info.id == id)
            return info;
    throw std::logic_error("unknown demo event group");
}

// Makes a key that sorts levels correctly as text: "4" becomes "004" and "10" becomes "010", so 10
// follows 9 instead of preceding 4. A level that is not a number goes after these, as "D1" becomes
// "900D1".
QString levelSort(const QString& level)
{
    bool numeric = false;
    const int number = level.toInt(&numeric);
    return numeric ? QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')) : QStringLiteral("900") + level;
}

struct GymInfo {
    const char* shortName;
    const char* officialName;
    const char* city;
    const char* state;
};

// The order matters: entry 0 becomes GymID 1. The first 16 entries are clubs and the last 4 are
// colleges, a split that the seeding and roster methods repeat as the number 16. The length has to
// stay equal to GymCount, which seedMeets uses to index this list.
const QList<GymInfo>& gymInfos()
{
    static const QList<GymInfo> gyms{
        {"Kestrel Valley", "Kestrel Valley Gymnastics Club", "Maple Falls", "OR"},
        {"Summit Flyers", "Summit Flyers Gymnastics", "Ridgeview", "WA"},
        {"Blue River", "Blue River Gymnastics Academy", "Cedar Point", "ID"},
        {"Northstar", "Northstar Athletic Club", "Pine Hollow", "MT"},
        {"Harbor Lights", "Harbor Lights Gymnastics", "Bayport", "OR"},
        {"Redwood Elite", "Redwood Elite Training Center", "Oakridge", "CA"},
        {"Silver Lake", "Silver Lake Gymnastics", "Lakeside", "NV"},
        {"Prairie Wind", "Prairie Wind Tumbling & Gym", "Fairfield", "UT"},
        {"Golden Vault", "Golden Vault Gymnastics", "Sunnyvale", "AZ"},
        {"O'Malley's Gym", "O'Malley's Gymnastics Center", "Brookside", "CO"},
        {"Cascade Stars", "Cascade Stars Gymnastics", "Riverton", "WA"},
        {"High Desert", "High Desert Gymnastics", "Sagebrush", "NM"},
        {"Evergreen", "Evergreen Gymnastics Academy", "Forest Grove", "OR"},
        {"Coastal Kips", "Coastal Kips Gymnastics", "Seaview", "CA"},
        {"Timberline", "Timberline Gymnastics Club", "Hood River", "OR"},
        {"Aspen Ridge", "Aspen Ridge Athletics", "Boulder Creek", "CO"},
        {"Northern State", "Northern State University", "Northfield", "MN"},
        {"Southern Tech", "Southern Technical University", "Southport", "GA"},
        {"Eastern College", "Eastern College", "Easton", "PA"},
        {"Western A&M", "Western A&M University", "Westfield", "TX"},
    };
    return gyms;
}

// gymnastRow steps through the first names five at a time. Neither 24 names here nor 12 in the
// men's list shares a factor with 5, so consecutive competitor numbers reach every name before one
// repeats.
const QStringList& womenFirstNames()
{
    static const QStringList names{
        QStringLiteral("Ava"),    QStringLiteral("Mia"),   QStringLiteral("Emma"),  QStringLiteral("Sofia"),
        QStringLiteral("Chloe"),  QStringLiteral("Lily"),  QStringLiteral("Grace"), QStringLiteral("Zoe"),
        QStringLiteral("Nora"),   QStringLiteral("Ella"),  QStringLiteral("Hazel"), QStringLiteral("Ruby"),
        QStringLiteral("Ivy"),    QStringLiteral("Maya"),  QStringLiteral("Leah"),  QStringLiteral("Sadie"),
        QStringLiteral("Aubrey"), QStringLiteral("Piper"), QStringLiteral("Quinn"), QStringLiteral("Josie"),
        QStringLiteral("Renée"),  QStringLiteral("Zoë"),   QStringLiteral("Kaia"),  QStringLiteral("Tessa")};
    return names;
}

const QStringList& menFirstNames()
{
    static const QStringList names{QStringLiteral("Liam"),  QStringLiteral("Noah"),  QStringLiteral("Owen"),
                                   QStringLiteral("Eli"),   QStringLiteral("Jonah"), QStringLiteral("Miles"),
                                   QStringLiteral("Caleb"), QStringLiteral("Ezra"),  QStringLiteral("Felix"),
                                   QStringLiteral("Gavin"), QStringLiteral("Hugo"),  QStringLiteral("Ian")};
    return names;
}

const QStringList& lastNames()
{
    static const QStringList names{QStringLiteral("Anders"),  QStringLiteral("Brooks"),   QStringLiteral("Castillo"),
                                   QStringLiteral("Delgado"), QStringLiteral("Ellison"),  QStringLiteral("Fischer"),
                                   QStringLiteral("Garrett"), QStringLiteral("Holloway"), QStringLiteral("Ingram"),
                                   QStringLiteral("Jensen"),  QStringLiteral("Kowalski"), QStringLiteral("Lindqvist"),
                                   QStringLiteral("Moreau"),  QStringLiteral("Nakamura"), QStringLiteral("O'Neil"),
                                   QStringLiteral("Petrov"),  QStringLiteral("Quintero"), QStringLiteral("Rasmussen"),
                                   QStringLiteral("Sato"),    QStringLiteral("Thornton"), QStringLiteral("Underwood"),
                                   QStringLiteral("Varga"),   QStringLiteral("Whitaker"), QStringLiteral("Young")};
    return names;
}

const QDate ClubMeetDate(2027, 1, 16);
// The day on which ages are counted. The age bands and the club birthdays are both worked out from
// it, so they stay in step if it moves.
const QDate AgeDeterminationDate(2027, 5, 31);

} // namespace

DemoMeetSeeder::DemoMeetSeeder(Database& db, quint64 seed) : m_db(db), m_random(seed)
{
}

// A new demo meet has to be added here as well, or setLastMeet refuses it.
bool DemoMeetSeeder::isDemoMeet(int meetId)
{
    return meetId == ClubMeet || meetId == CollegeMeet || meetId == QualifierMeet;
}

// Has to be called before seed() to have an effect, since seedHost writes the value into the Host
// row. A refused id leaves the earlier choice in place.
void DemoMeetSeeder::setLastMeet(int meetId)
{
    if (!isDemoMeet(meetId))
        throw std::invalid_argument("no such demo meet");
    m_lastMeet = meetId;
}

// Planning has to come before scoring, because scoreSession only fills in gymnasts already in
// m_gymnasts, and both have to come before insertGymnasts, which copies the finished entries into
// rows.
void DemoMeetSeeder::seed()
{
    // Checked before anything is planned or written, so a database that already has a meet is left
    // as it was.
    if (m_db.query(QStringLiteral("select 1 from Meets")).next())
        throw DbError(DbError::Code::StatementFailed, QStringLiteral("the database already holds meets"));

    // The gymnasts are judged before they are written, so that every table goes in as one
    // batch of rows: a statement per row and per score took seconds on a server.
    planClubRoster(ClubMeet, true);
    // This roster uses its own fixed seed and takes nothing from m_random, so it is the same
    // whatever seed the constructor got.
    planClubRoster(QualifierMeet, false);
    planCollegeRoster();
    // Each call draws from m_random for every event it judges, so adding, removing or reordering
    // these calls changes the scores of all sessions judged later.
    scoreSession(ClubMeet, QStringLiteral("2"), -1);
    scoreSession(ClubMeet, QStringLiteral("3"), -1);
    scoreSession(QualifierMeet, QStringLiteral("1"), -1);
    scoreSession(QualifierMeet, QStringLiteral("2"), -1);
    // The limit of 2 leaves the college meet half judged: each squad has scores for its first two
    // of four events.
    scoreSession(CollegeMeet, QStringLiteral("1"), 2);

    // All inserts happen between here and commit(). An exception from one of them leaves the
    // function before commit() is reached.
    Transaction transaction(m_db);
    RowInserter rows(m_db);
    seedEventGroups(rows);
    seedGyms(rows);
    seedMeets(rows);
    seedAgeGroups(rows);
    insertGymnasts(rows);
    seedHost(rows);
    transaction.commit();
}

void DemoMeetSeeder::seedEventGroups(RowInserter& rows)
{
    QStringList columns{QStringLiteral("EventID"),        QStringLiteral("Group"),        QStringLiteral("Level_Name"),
                        QStringLiteral("NumEvents"),      QStringLiteral("TwoScore"),     QStringLiteral("NCAAScores"),
                        QStringLiteral("HighScoreLimit"), QStringLiteral("LowScoreLimit")};
    // The table has room for six events. The loop over the values below has to add name and short
    // name in this same alternating order.
    for (int e = 1; e <= 6; ++e)
        columns << QStringLiteral("Event%1").arg(e) << QStringLiteral("Ev%1Short").arg(e);
    QList<QVariantList> eventGroups;
    QList<QVariantList> levels;
    for (const GroupInfo& info : groups()) {
        QVariantList values{info.id,
                            QString::fromUtf8(info.name),
                            QString::fromUtf8(info.levelName),
                            int(info.events.size()),
                            info.twoScore,
                            info.ncaaScores,
                            10.0,
                            0.0};
        // value() gives an empty string past the end of a list, so a group with four events fills
        // the columns for events 5 and 6 without a special case.
        for (int e = 1; e <= 6; ++e)
            values << info.events.value(e - 1) << info.shortNames.value(e - 1);
        eventGroups << values;

        // Restarts for each group and gives ever lighter greys: the first level gets 0x202020 and
        // the women's seventh 0xE0E0E0. An eighth level would give 0x1010100, which no longer fits
        // in 24 bits.
        int color = 0;
        for (const QString& level : info.levels)
            levels << QVariantList{
                info.id, level, QStringLiteral("A"), levelSort(level), 0x202020 * ++color, AgeDeterminationDate};
    }
    rows.insertEach(QStringLiteral("Events"), columns, eventGroups);
    rows.insertEach(QStringLiteral("Levels"),
                    {QStringLiteral("EventID"), QStringLiteral("Level"), QStringLiteral("TAMethod"),
                     QStringLiteral("LevelSort"), QStringLiteral("Color"), QStringLiteral("AgeDate")},
                    levels);
}

// Numbers the gyms from 1 in list order, which is the numbering the rosters and the attendance
// rows rely on. The remaining flags follow from the id: gym 1 is marked as MyGym, and every third
// club, from 3 to 15, has a men's programme.
void DemoMeetSeeder::seedGyms(RowInserter& rows)
{
    QList<QVariantList> gyms;
    int id = 0;
    for (const GymInfo& gym : gymInfos()) {
        ++id;
        const bool college = id > 16;
        gyms << QVariantList{id,
                             QString::fromUtf8(gym.officialName),
                             QString::fromUtf8(gym.shortName),
                             QString::fromUtf8(gym.city),
                             QString::fromUtf8(gym.state),
                             QStringLiteral("%1").arg(40000 + id * 37),
                             true,
                             !college && id % 3 == 0,
                             id == 1,
                             1 + id % 4};
    }
    rows.insertEach(QStringLiteral("Gyms"),
                    {QStringLiteral("GymID"), QStringLiteral("Official Name"), QStringLiteral("Short Name"),
                     QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("ClubNum"),
                     QStringLiteral("Women"), QStringLiteral("Men"), QStringLiteral("MyGym"), QStringLiteral("Zone")},
                    gyms);
}

void DemoMeetSeeder::seedMeets(RowInserter& rows)
{
    const QStringList columns{
        QStringLiteral("MeetID"),      QStringLiteral("Name"),        QStringLiteral("Facility"),
        QStringLiteral("City"),        QStringLiteral("State"),       QStringLiteral("Start_Date"),
        QStringLiteral("End_Date"),    QStringLiteral("UseAgeDiv"),   QStringLiteral("Num_Judges"),
        QStringLiteral("Def_EventID"), QStringLiteral("ScoreMethod"), QStringLiteral("NCAAMode"),
        QStringLiteral("MeetCode")};
    rows.insertEach(QStringLiteral("Meets"), columns,
                    {{ClubMeet, QStringLiteral("Kestrel Valley Winter Classic"), QStringLiteral("Valley Sports Center"),
                      QStringLiteral("Maple Falls"), QStringLiteral("OR"), ClubMeetDate, ClubMeetDate.addDays(1), true,
                      4, WomenGroup, 0, false, QStringLiteral("KVWC27")},
                     {CollegeMeet, QStringLiteral("Collegiate Quad Meet"), QStringLiteral("University Arena"),
                      QStringLiteral("Northfield"), QStringLiteral("MN"), QDate(2027, 2, 6), QDate(2027, 2, 6), false,
                      4, CollegeGroup, 1, true, QStringLiteral("CQM27")},
                     {QualifierMeet, QStringLiteral("Autumn State Qualifier"), QStringLiteral("Ridgeview Fieldhouse"),
                      QStringLiteral("Ridgeview"), QStringLiteral("WA"), QDate(2026, 11, 7), QDate(2026, 11, 8), false,
                      2, WomenGroup, 0, false, QStringLiteral("ASQ26")}});

    struct SessionInfo {
        int meet;
        const char* code;
        const char* description;
        int group;
        QDate date;
    };
    // The meet and code pairs have to match the sessions given to gymnasts in planClubRoster and
    // planCollegeRoster. The event group has to agree as well, for example session 3 of the club
    // meet with the men's plan.
    const QList<SessionInfo> sessions{
        {ClubMeet, "1", "Saturday Morning", WomenGroup, ClubMeetDate},
        {ClubMeet, "2", "Saturday Afternoon", WomenGroup, ClubMeetDate},
        {ClubMeet, "3", "Sunday Men", MenGroup, ClubMeetDate.addDays(1)},
        {CollegeMeet, "1", "Quad Meet", CollegeGroup, QDate(2027, 2, 6)},
        {QualifierMeet, "1", "Qualifier Day 1", WomenGroup, QDate(2026, 11, 7)},
        {QualifierMeet, "2", "Qualifier Day 2", WomenGroup, QDate(2026, 11, 8)},
    };
    QList<QVariantList> sessionRows;
    for (const SessionInfo& s : sessions)
        sessionRows << QVariantList{s.meet,
                                    QString::fromLatin1(s.code),
                                    QString::fromLatin1(s.description),
                                    s.date,
                                    QTime(8, 0),
                                    QTime(9, 0),
                                    s.group,
                                    1};
    rows.insertEach(QStringLiteral("Sessions"),
                    {QStringLiteral("MeetID"), QStringLiteral("Session"), QStringLiteral("Desc"),
                     QStringLiteral("SDate"), QStringLiteral("Open_Warmup"), QStringLiteral("March_In"),
                     QStringLiteral("EventID"), QStringLiteral("NumFlights")},
                    sessionRows);

    // Every club attends the club meet and the qualifier; the colleges attend their meet.
    QList<QVariantList> attendance;
    // Gives 36 rows: two for each of the 16 clubs and one for each of the 4 colleges. Gyms 3, 7,
    // 12 and 19 carry a team deduction, stored as a negative number.
    for (int gym = 1; gym <= GymCount; ++gym) {
        const bool college = gym > 16;
        const double deduction = gym == 3 || gym == 7 ? -0.5 : gym == 12 || gym == 19 ? -1.0 : 0.0;
        for (int meet : college ? QList<int>{CollegeMeet} : QList<int>{ClubMeet, QualifierMeet})
            attendance << QVariantList{meet, gym, QString::fromUtf8(gymInfos().at(gym - 1).shortName), true, deduction};
    }
    rows.insertEach(QStringLiteral("Attend"),
                    {QStringLiteral("MeetID"), QStringLiteral("GymID"), QStringLiteral("Short_Name"),
                     QStringLiteral("Reg_Rcvd"), QStringLiteral("TeamND")},
                    attendance);
}

// Writes age divisions for the club meet only, the one meet seeded with UseAgeDiv on. Each level
// gets the same three bands, first for the meet as a whole and then once more per session.
void DemoMeetSeeder::seedAgeGroups(RowInserter& rows)
{
    struct AgeBand {
        const char* name;
        int low;
        int high;
    };
    const QList<AgeBand> bands{{"Child", 6, 9}, {"Junior", 10, 12}, {"Senior", 13, 18}};
    const QStringList columns{QStringLiteral("EventID"),  QStringLiteral("Level"),      QStringLiteral("MeetID"),
                              QStringLiteral("AgeID"),    QStringLiteral("Name"),       QStringLiteral("Low_Age"),
                              QStringLiteral("High_Age"), QStringLiteral("Start_Date"), QStringLiteral("End_Date"),
                              QStringLiteral("Use_Dates")};
    // The session table takes the same columns plus Session in fourth place. The insert at index 3
    // into sessionValues below has to use the same position, or the values shift against their
    // columns.
    QStringList sessionColumns = columns;
    sessionColumns.insert(3, QStringLiteral("Session"));
    QList<QVariantList> ageDates;
    QList<QVariantList> ageGroups;
    QList<QVariantList> sessionAgeGroups;
    for (int groupId : {WomenGroup, MenGroup}) {
        for (const QString& level : group(groupId).levels) {
            ageDates << QVariantList{groupId, level, ClubMeet, AgeDeterminationDate, levelSort(level)};
            // Restarts for every level, so AgeID runs from 1 to 3 within a level and is not unique
            // by itself.
            int ageId = 0;
            for (const AgeBand& band : bands) {
                ++ageId;
                // Born after Start_Date and on or before End_Date: aged low ... high on the
                // age-determination date.
                const QDate earliest = AgeDeterminationDate.addYears(-(band.high + 1)).addDays(1);
                // For Child, ages 6 to 9, the dates run from 2017-06-01 to 2021-05-31. Junior ends
                // on 2017-05-31, the day before, so neighbouring bands meet without a gap or an
                // overlap.
                const QDate latest = AgeDeterminationDate.addYears(-band.low);
                const QVariantList values{groupId,  level,     ClubMeet, ageId,  QString::fromLatin1(band.name),
                                          band.low, band.high, earliest, latest, false};
                ageGroups << values;
                // Each women's level gets rows for both women's sessions, whichever one its
                // gymnasts compete in. With 21 women's and 9 men's bands this makes 51 session
                // rows from 30 age groups.
                const QStringList sessions = groupId == MenGroup
                                                 ? QStringList{QStringLiteral("3")}
                                                 : QStringList{QStringLiteral("1"), QStringLiteral("2")};
                for (const QString& session : sessions) {
                    QVariantList sessionValues = values;
                    sessionValues.insert(3, session);
                    sessionAgeGroups << sessionValues;
                }
            }
        }
    }
    rows.insertEach(QStringLiteral("AgeDate"),
                    {QStringLiteral("EventID"), QStringLiteral("Level"), QStringLiteral("MeetID"),
                     QStringLiteral("Age_Date"), QStringLiteral("LevelSort")},
                    ageDates);
    rows.insertEach(QStringLiteral("AgeGrp"), columns, ageGroups);
    rows.insertEach(QStringLiteral("SessAgeGrp"), sessionColumns, sessionAgeGroups);
}

// Appends one meet's club gymnasts to m_gymnasts, session by session. Number, gym, level and squad
// come from the loop counters alone, so number 101 has the same gym and level in both meets, and
// gymnastRow gives it the same name. Only skill, age and birthday are random. The men come last,
// so leaving them out does not shift the women's numbers.
void DemoMeetSeeder::planClubRoster(int meet, bool includeMen)
{
    // The qualifier shares the club meet's competitor numbers, so results can combine them.
    DeterministicRandom random(meet == ClubMeet ? m_random.next() : 77);
    struct SessionPlan {
        QString session;
        int group;
        QStringList levels;
    };
    QList<SessionPlan> plans{
        {QStringLiteral("1"), WomenGroup, {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}},
        {QStringLiteral("2"),
         WomenGroup,
         {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")}}};
    if (includeMen)
        plans.append({QStringLiteral("3"), MenGroup, group(MenGroup).levels});

    // Counts on across sessions: 101 to 180 in session 1, 181 to 260 in session 2 and 261 to 302
    // for the men. College numbers start at 501, well clear of these.
    int num = 100;
    for (const SessionPlan& plan : plans) {
        // Has to be a multiple of the number of events: 80 over 4 gives squads of 20, and 42 over
        // 6 gives squads of 7. The running order below assumes squads of equal size.
        const int perSession = plan.group == MenGroup ? 42 : 80;
        const int squadCount = int(group(plan.group).events.size());
        QList<int> squadSizes(squadCount, 0);
        for (int i = 0; i < perSession; ++i) {
            Gymnast g;
            g.meet = meet;
            g.num = ++num;
            g.group = plan.group;
            // 7 and 16 share no factor, so any 16 gymnasts in a row come from 16 different clubs.
            // Adding the group shifts the start: the first woman is from gym 2 and the first man
            // from gym 3.
            g.gym = 1 + (i * 7 + plan.group) % 16;
            // Integer division cuts the session into consecutive blocks of nearly equal size. With
            // 3 levels and 80 gymnasts, i from 0 to 26 gets the first, 27 to 53 the second and 54
            // to 79 the third.
            g.level = plan.levels.at(i * int(plan.levels.size()) / perSession);
            g.session = plan.session;
            const int squad = i % squadCount;
            g.squad = QString(QLatin1Char(char('A' + squad)));
            g.squadPosition = squadSizes[squad]++;
            g.skill = 0.35 + random.unit() * 0.6;
            // Each event starts the squad's running order with a different gymnast.
            const int squadSize = perSession / squadCount;
            // In a squad of 20, position 0 gets the orders 1, 2, 3, 4 and position 19 gets 20, 1,
            // 2, 3. The modulo keeps each order number unique within a squad and event. Entries
            // beyond the group's events stay 0, meaning not competing.
            for (int e = 1; e <= squadCount; ++e)
                g.eventOrder[e - 1] = (g.squadPosition + e - 1) % squadSize + 1;

            const int levelNumber = g.level.toInt();
            // Age grows with the level: level 4 women are 9 to 12, and level 9 men are 15 to 18,
            // from 12 + 4 with the random part added.
            const int age = plan.group == MenGroup ? 12 + levelNumber / 2 + random.between(-1, 2)
                                                   : 6 + levelNumber + random.between(-1, 2);
            // Going back 1 to 360 days past the exact anniversary keeps the gymnast at this age on
            // the determination date: the birthday has passed and the next one has not yet come.
            g.birthday = AgeDeterminationDate.addYears(-age).addDays(-random.between(1, 360));
            const QString team1 = QStringLiteral("T%1").arg(levelNumber <= 6 ? 1 : 2);
            const QString team2 =
                g.gym % 4 == 0 ? (age <= 12 ? QStringLiteral("JR") : QStringLiteral("SR")) : QString();
            g.teams = {team1, team2, QString()};
            g.scratched = meet == ClubMeet && (g.num == 117 || g.num == 236); // two late withdrawals
            m_gymnasts.append(g);
        }
    }
}

// Appends nine gymnasts for each of four colleges, one squad per college. teamCodes follows the
// order of the last four gyms, as team 0 is gym 17. The line-up formula shifts by one place per
// event: i = 0 gets the orders 2, 3, 4, 5 and competes everywhere, while i = 2 gets 4, 5, 6, 0 and
// sits out the last event.
void DemoMeetSeeder::planCollegeRoster()
{
    const QStringList teamCodes{QStringLiteral("NSU"), QStringLiteral("STU"), QStringLiteral("ECO"),
                                QStringLiteral("WAM")};
    int num = 500;
    for (int team = 0; team < 4; ++team) {
        for (int i = 0; i < 9; ++i) {
            Gymnast g;
            g.meet = CollegeMeet;
            g.num = ++num;
            g.gym = 17 + team;
            g.group = CollegeGroup;
            g.level = QStringLiteral("D1");
            g.session = QStringLiteral("1");
            g.squad = QString(QLatin1Char(char('A' + team)));
            g.squadPosition = i;
            g.skill = 0.75 + m_random.unit() * 0.22;
            // Six of nine in each event's line-up; three of them compete every event.
            for (int e = 1; e <= 4; ++e)
                g.eventOrder[e - 1] = (i + e) % 9 < 6 ? (i + e) % 9 + 1 : 0;
            g.birthday = QDate(2006, 1, 1).addDays(m_random.between(0, 1400));
            g.teams = {teamCodes.at(team), QString(), QString()};
            m_gymnasts.append(g);
        }
    }
}

void DemoMeetSeeder::insertGymnasts(RowInserter& rows)
{
    QStringList columns{QStringLiteral("MeetID"),    QStringLiteral("Num"),       QStringLiteral("First_Name"),
                        QStringLiteral("Last_Name"), QStringLiteral("Level"),     QStringLiteral("Birthday"),
                        QStringLiteral("USAG"),      QStringLiteral("Session"),   QStringLiteral("Gym"),
                        QStringLiteral("Team1"),     QStringLiteral("Team2"),     QStringLiteral("Team3"),
                        QStringLiteral("TSize"),     QStringLiteral("Scratched"), QStringLiteral("Events"),
                        QStringLiteral("USCitizen"), QStringLiteral("Squad"),     QStringLiteral("Order"),
                        QStringLiteral("Hometown"),  QStringLiteral("Country"),   QStringLiteral("State"),
                        QStringLiteral("Flight"),    QStringLiteral("AAFlag")};
    for (int e = 1; e <= 6; ++e)
        columns << QStringLiteral("E%1Flag").arg(e) << QStringLiteral("E%1Order").arg(e);
    // These columns come last, and gymnastRow appends its score values by walking the same list.
    // The two have to keep the same overall order, since values are matched to columns by
    // position.
    columns << GymnastScores::columns();
    QList<QVariantList> gymnasts;
    for (const Gymnast& g : std::as_const(m_gymnasts))
        gymnasts << gymnastRow(g);
    rows.insertEach(QStringLiteral("Gymnasts"), columns, gymnasts);
}

// Builds one row in the column order of insertGymnasts. Whatever the plan does not hold is
// computed from the number, without random draws: 101 from gym 2 takes first name 505 % 24 = 1 and
// last name 709 % 24 = 13. The USAG number becomes 1000000 + 799819 = 1799819, and the modulo
// keeps it at seven digits. The Events column receives the event group's id, not a count of
// events.
QVariantList DemoMeetSeeder::gymnastRow(const Gymnast& g)
{
    const QStringList& firstNames = g.group == MenGroup ? menFirstNames() : womenFirstNames();
    const GymInfo& gym = gymInfos().at(g.gym - 1);
    int eventsCompeted = 0;
    for (int e = 1; e <= 6; ++e)
        eventsCompeted += g.competes(e) ? 1 : 0;
    // True only when the gymnast competes in every event of the group, which holds for all club
    // gymnasts and for three of the nine in each college team.
    const bool allAround = eventsCompeted == group(g.group).events.size();
    const bool citizen = g.num % 11 != 0;
    QVariantList values{g.meet,
                        g.num,
                        firstNames.at((g.num * 5) % firstNames.size()),
                        lastNames().at((g.num * 7 + g.gym) % lastNames().size()),
                        g.level,
                        g.birthday,
                        QStringLiteral("%1").arg(1000000 + g.num * 7919 % 8999999, 7, 10, QLatin1Char('0')),
                        g.session,
                        g.gym,
                        g.teams.value(0),
                        g.teams.value(1),
                        g.teams.value(2),
                        QStringLiteral("CM"),
                        g.scratched,
                        g.group,
                        citizen,
                        g.squad,
                        g.squadPosition + 1,
                        QString::fromUtf8(gym.city),
                        citizen ? QStringLiteral("USA") : QStringLiteral("CAN"),
                        QString::fromUtf8(gym.state),
                        QStringLiteral("A"),
                        allAround};
    // Runs over all six column pairs whatever the group. An event not competed in gets a null
    // integer as its order, so 0, the in-memory mark for it, is not stored.
    for (int e = 1; e <= 6; ++e)
        values << g.competes(e)
               << (g.competes(e) ? QVariant(g.eventOrder.at(e - 1)) : QVariant(QMetaType::fromType<int>()));
    for (const QString& column : GymnastScores::columns())
        values << g.scores.value(column);
    return values;
}

void DemoMeetSeeder::scoreSession(int meet, const QString& session, int rotations)
{
    // Iterates by reference, because the scores are recorded in the entries of m_gymnasts
    // themselves.
    for (Gymnast& g : m_gymnasts) {
        if (g.meet != meet || g.session != session)
            continue;
        const GroupInfo& info = group(g.group);
        const int eventCount = int(info.events.size());
        // Turns the squad letter back into the number it was made from, A being 0. The plans give
        // every gymnast a squad, so the first character exists.
        const int squad = g.squad.at(0).toLatin1() - 'A';
        for (int e = 1; e <= eventCount; ++e) {
            if (!g.competes(e))
                continue;
            // Squads rotate through the events; only the first rotations may be over.
            const int rotation = ((e - 1) - squad % eventCount + eventCount) % eventCount;
            // Rotations count from 0, and each squad starts on a different event. With four
            // events, squad B has event 2 in rotation 0 and event 1 in rotation (0 - 1 + 4) % 4 =
            // 3, so a limit of 2 skips event 1 for it. A negative limit lets every rotation
            // through.
            if (rotations >= 0 && rotation >= rotations)
                continue;
            // Both attempts are drawn even where the second is not used, so the rule for second
            // attempts has no influence on what later gymnasts draw.
            const JudgedScore first = JudgedScore::forLevel(m_random, g.level, g.skill);
            const JudgedScore second = JudgedScore::forLevel(m_random, g.level, g.skill);
            const bool twoVaults = e == info.twoScore && JudgedScore::hasSecondAttempt(g.level);
            g.scores.record(e, info.twoScore, first, twoVaults ? &second : nullptr);
        }
    }
}

void DemoMeetSeeder::seedHost(RowInserter& rows)
{
    rows.insert(QStringLiteral("Host"),
                {QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("Director"),
                 QStringLiteral("EnableScoreboards"), QStringLiteral("LastMeet"), QStringLiteral("TieBreak"),
                 QStringLiteral("CheckEvents"), QStringLiteral("PercentChoice")},
                {QStringLiteral("Kestrel Valley Gymnastics Club"), QStringLiteral("Maple Falls"), QStringLiteral("OR"),
                 QStringLiteral("Dana Whitfield"), true, m_lastMeet, QStringLiteral("1"), true, 0});
    rows.insert(QStringLiteral("ScoreApps"), {QStringLiteral("AppID"), QStringLiteral("AppName")},
                {1, QStringLiteral("Kestrova")});
    rows.insert(QStringLiteral("ScoreApps"), {QStringLiteral("AppID"), QStringLiteral("AppName")},
                {2, QStringLiteral("Web Results")});
    // The first free ids after the seeded rows: 4 follows three meets, three event groups and
    // three age bands, and the gyms end at GymCount. Seeding more of any of these means raising
    // its number here.
    rows.insert(QStringLiteral("NextID"),
                {QStringLiteral("MeetID"), QStringLiteral("GymID"), QStringLiteral("JudgeID"),
                 QStringLiteral("EventID"), QStringLiteral("AgeID"), QStringLiteral("TransID"),
                 QStringLiteral("CoachID")},
                {4, GymCount + 1, 1, 4, 4, 1, 1});
}

} // namespace lumivane
