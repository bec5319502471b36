#pragma once

#include "DeterministicRandom.h"
#include "GymnastScores.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumivane {

class Database;
class RowInserter;

// Fills an empty meet database with the demo meets: a club meet with age divisions (women's
// 4-event group with a two-attempt vault, men's 6-event group), a collegiate meet in NCAA
// mode and a qualifier with the same competitor numbers for combined results. Session 1
// of the club meet is left unscored for the scoring simulator; the others are complete.
// The same seed always gives the same database.
class DemoMeetSeeder {
public:
    static constexpr int ClubMeet = 1;
    static constexpr int CollegeMeet = 2;
    static constexpr int QualifierMeet = 3;
    static constexpr int WomenGroup = 1;
    static constexpr int MenGroup = 2;
    static constexpr int CollegeGroup = 3;
    static constexpr int GymCount = 20;

    explicit DemoMeetSeeder(Database& db, quint64 seed = 2027);

    // Throws when the database already holds meets.
    void seed();

private:
    struct Gymnast {
        int meet = 0;
        int num = 0;
        int gym = 0;
        int group = 0;
        QString level;
        QString session;
        QString squad;
        int squadPosition = 0;
        double skill = 0.5;
        QList<int> eventOrder = QList<int>(6, 0); // running order per event 1..6, 0: not competing
        QDate birthday;
        QStringList teams; // Team1 ... Team3
        bool scratched = false;
        GymnastScores scores;

        bool competes(int event) const { return eventOrder.at(event - 1) > 0; }
    };

    void seedEventGroups(RowInserter& rows);
    void seedGyms(RowInserter& rows);
    void seedMeets(RowInserter& rows);
    void seedAgeGroups(RowInserter& rows);
    void planClubRoster(int meet, bool includeMen);
    void planCollegeRoster();
    // Judges the session's gymnasts (the first rotations only when rotations >= 0).
    void scoreSession(int meet, const QString& session, int rotations);
    void insertGymnasts(RowInserter& rows);
    static QVariantList gymnastRow(const Gymnast& gymnast);
    void seedHost(RowInserter& rows);

    Database& m_db;
    DeterministicRandom m_random;
    QList<Gymnast> m_gymnasts;
};

} // namespace lumivane
