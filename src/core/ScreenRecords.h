#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace lumivane {

// Countdown screen (command 1021).
struct CountdownScreen {
    int Status = 0; // 0 nothing shown, 1 countdown, 2 restart message
    QStringList Text;
    QString Time;
};

// One row of a results screen.
struct ResultsRow {
    QString Place;
    QString Name;
    QString Team;
    QString Score;
};

// Results screen (command 1022).
struct ResultsScreen {
    int ResType = 0; // 0 individual results, 1 team results
    QString Title;
    QString EvName;
    std::array<ResultsRow, 7> Rows; // Rows[0] is row 1
};

// One line of the NCAA event screen.
struct NcaaEventLine {
    QString Name;
    QString Score;
};

// NCAA event screen (command 1019).
struct NcaaEventScreen {
    QString Team;
    QString EvName;
    std::array<NcaaEventLine, 6> Scores; // Scores[0] is line 1
    QString EvScore;
    QString TmScore;
};

// The screens a producer fills before it queues their command; "check" reads them when it
// replies.
struct ScreenRecords {
    CountdownScreen countdown;
    ResultsScreen results;
    NcaaEventScreen ncaaEvent;
};

} // namespace lumivane
