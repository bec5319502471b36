// A judged score in a gymnast's row: its slot, the two-attempt event and the all-around.
#include "GymnastScores.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

JudgedScore judged(double final, const QList<double>& judges = {})
{
    JudgedScore score;
    score.judges = judges;
    score.bScore = final;
    score.final = final;
    return score;
}

QVariant none()
{
    return QVariant(QMetaType::fromType<double>());
}

} // namespace

TEST(GymnastScores, ASecondAttemptIsAveragedAndTheFirstCountsTowardTheAllAround)
{
    const JudgedScore first = judged(9.1, {9.05, 9.15});
    const JudgedScore second = judged(9.45, {9.4});
    const struct {
        const char* name;
        int event;
        int twoScoreEvent;
        bool withSecond;
        double final; // returned and written to E<event>Final
        QVariant e7AAFinal;
        QVariant e7S1;
    } cases[] = {
        {"two attempts", 1, 1, true, 9.275, 9.1, 9.4},
        {"one attempt on the two-attempt event", 1, 1, false, 9.1, 9.1, none()},
        {"a second attempt elsewhere is ignored", 2, 1, true, 9.1, none(), none()},
        {"a group without a two-attempt event", 1, 0, true, 9.1, none(), none()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GymnastScores scores;
        EXPECT_DOUBLE_EQ(scores.record(c.event, c.twoScoreEvent, first, c.withSecond ? &second : nullptr), c.final);
        const QString slot = QStringLiteral("E%1").arg(c.event);
        EXPECT_EQ(scores.value(slot + QStringLiteral("Final")), QVariant(c.final));
        EXPECT_EQ(scores.value(slot + QStringLiteral("S1")), QVariant(9.05));
        EXPECT_EQ(scores.value(slot + QStringLiteral("S3")), none()) << "a judge who did not score stays empty";
        EXPECT_TRUE(scores.written().contains(slot + QStringLiteral("S3")));
        EXPECT_EQ(scores.value(QStringLiteral("E7AAFinal")), c.e7AAFinal);
        EXPECT_EQ(scores.value(QStringLiteral("E7S1")), c.e7S1);
        EXPECT_EQ(scores.value(QStringLiteral("AA")), QVariant(9.1));
    }
}

TEST(GymnastScores, TheAllAroundAddsTheFinalsTheRowHoldsAndTheNewOne)
{
    const struct {
        const char* name;
        int event;
        int twoScoreEvent;
        QList<QPair<QString, double>> held;
        double allAround;
    } cases[] = {
        // The two-attempt event counts through E7AAFinal, never through its own final.
        {"two-attempt vault scored last",
         1,
         1,
         {{QStringLiteral("E1Final"), 7.0}, {QStringLiteral("E2Final"), 9.0}, {QStringLiteral("E7AAFinal"), 1.0}},
         18.1},
        {"another event after vault",
         3,
         1,
         {{QStringLiteral("E1Final"), 7.0}, {QStringLiteral("E7AAFinal"), 8.55}, {QStringLiteral("E2Final"), 9.0}},
         26.65},
        {"no two-attempt event", 4, 0, {{QStringLiteral("E1Final"), 9.8}, {QStringLiteral("E7AAFinal"), 5.0}}, 18.9},
        {"rescored event", 2, 0, {{QStringLiteral("E2Final"), 5.0}, {QStringLiteral("E6Final"), 9.95}}, 19.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GymnastScores scores;
        for (const auto& [column, value] : c.held)
            scores.setFinal(column, value);
        scores.record(c.event, c.twoScoreEvent, judged(9.1), nullptr);
        EXPECT_DOUBLE_EQ(scores.value(QStringLiteral("AA")).toDouble(), c.allAround);
        for (const auto& [column, value] : c.held)
            EXPECT_EQ(scores.written().contains(column),
                      column == QStringLiteral("E%1Final").arg(c.event)
                          || (c.event == c.twoScoreEvent && column == QStringLiteral("E7AAFinal")))
                << "only what the score changes is written: " << qPrintable(column);
    }
}
