#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace lumivane {

// Countdown screen (command 1021).
struct TTimerInfo {
    int Status = 0; // 0 nothing shown, 1 countdown, 2 restart message
    QStringList Text;
    QString Time;
};

// One row of a results screen.
struct TScoreData {
    QString Place;
    QString Name;
    QString Team;
    QString Score;
};

// Results screen (command 1022).
struct TLeaderData {
    int ResType = 0; // 0 individual results, 1 team results
    QString Title;
    QString EvName;
    std::array<TScoreData, 7> Rows; // Rows[0] is row 1
};

// One line of the NCAA event screen.
struct TPlayerData {
    QString Name;
    QString Score;
};

// NCAA event screen (command 1019).
struct TNCAAData {
    QString Team;
    QString EvName;
    std::array<TPlayerData, 6> Scores; // Scores[0] is line 1
    QString EvScore;
    QString TmScore;
};

} // namespace lumivane
