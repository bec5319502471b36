#pragma once

#include "MeetBuilder.h"

namespace lumivane::test {

// A club meet shaped like the demo's, small enough to build in a moment: women (vault with
// two attempts, bars, beam, floor) in sessions "1" Saturday Morning and "2" Saturday
// Afternoon, men (six events) in "3" Sunday Men, the meet the scoring program used last.
// Session 1 holds four squads of `perSquad` level-10 gymnasts (numbers from 101), each
// squad starting on its own event, with the running order moving on one place per event.
struct SmallClubMeet {
    static constexpr int ClubMeet = 1;
    static constexpr int WomenGroup = 1;
    static constexpr int MenGroup = 2;

    static void build(Database& db, int perSquad)
    {
        MeetBuilder meet(db);
        const QStringList names{QStringLiteral("Ava"), QStringLiteral("Mia"), QStringLiteral("Zoë"),
                                QStringLiteral("Renée"), QStringLiteral("Ivy")};
        meet.eventGroup(
                WomenGroup, QStringLiteral("Women"),
                {QStringLiteral("Vault"), QStringLiteral("Bars"), QStringLiteral("Beam"), QStringLiteral("Floor")}, 1)
            .eventGroup(MenGroup, QStringLiteral("Men"),
                        {QStringLiteral("Floor"), QStringLiteral("Pommel"), QStringLiteral("Rings"),
                         QStringLiteral("Vault"), QStringLiteral("PBars"), QStringLiteral("HBar")})
            .level(WomenGroup, QStringLiteral("10"))
            .meet(ClubMeet, QStringLiteral("Winter Classic"), WomenGroup)
            .session(ClubMeet, QStringLiteral("1"), QStringLiteral("Saturday Morning"), WomenGroup)
            .session(ClubMeet, QStringLiteral("2"), QStringLiteral("Saturday Afternoon"), WomenGroup)
            .session(ClubMeet, QStringLiteral("3"), QStringLiteral("Sunday Men"), MenGroup)
            .gym(1, QStringLiteral("Kestrel Valley"))
            .host(ClubMeet);
        int num = 100;
        for (int squad = 0; squad < 4; ++squad) {
            for (int position = 0; position < perSquad; ++position) {
                ++num;
                MeetBuilder::Columns columns{{QStringLiteral("First_Name"), names.at(num % names.size())},
                                             {QStringLiteral("Last_Name"), QStringLiteral("O'Neil")},
                                             {QStringLiteral("Squad"), QString(QLatin1Char(char('A' + squad)))}};
                for (int event = 1; event <= 4; ++event) {
                    columns.insert(QStringLiteral("E%1Flag").arg(event), true);
                    columns.insert(QStringLiteral("E%1Order").arg(event), (position + event - 1) % perSquad + 1);
                }
                meet.gymnast(ClubMeet, num, 1, WomenGroup, QStringLiteral("10"), QStringLiteral("1"), columns);
            }
        }
    }
};

} // namespace lumivane::test
