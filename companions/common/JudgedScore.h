#pragma once

#include "DeterministicRandom.h"

#include "core/ScoreFormat.h"

#include <QList>
#include <QString>

namespace lumivane {

// One gymnast's judged score on one event, as the scoring program stores it.
struct JudgedScore {
    QList<double> judges; // S1 ... (at most seven)
    double adjust = 0.0;
    double start = 10.0;
    double bScore = 0.0;
    double final = 0.0;

    // Plausible judging: each judge deducts from the start value in steps of 0.05; with
    // four judges the highest and lowest are dropped. skill (0..1) lowers the deductions.
    static JudgedScore judge(DeterministicRandom& random, double startValue, int judgeCount, double skill);
    // Judging as a level is judged: optional levels (7 and up, college) with four judges and
    // start values below 10, compulsory levels with two judges from 10.
    static JudgedScore forLevel(DeterministicRandom& random, const QString& level, double skill);
    // Levels 9 and up may show two attempts on the two-attempt event.
    static bool hasSecondAttempt(const QString& level);
};

} // namespace lumivane
