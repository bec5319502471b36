// The waits of an unattended start for a database server that does not answer, on a fake
// clock: how long each one lasts, and what its notice says as it runs out.
#include "core/ServerRetryWait.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

TEST(ServerRetryWait, EachWaitIsTwiceTheLastUpToHalfAMinute)
{
    FakeClock clock;
    ServerRetryWait wait(clock);
    EXPECT_EQ(wait.failedAttempts(), 0);
    EXPECT_TRUE(wait.isOver()) << "nothing to wait for before the first failure";

    const qint64 expected[] = {2000, 4000, 8000, 16000, 30000, 30000, 30000};
    for (const qint64 length : expected) {
        wait.attemptFailed(QStringLiteral("Gym A"), QStringLiteral("Connection refused"));
        EXPECT_EQ(wait.waitMs(), length);
        EXPECT_EQ(wait.remainingMs(), length);
        clock.advance(length - 1);
        EXPECT_FALSE(wait.isOver()) << length;
        clock.advance(1);
        EXPECT_TRUE(wait.isOver()) << length;
        // An attempt that itself takes time (an address that does not answer) does not
        // shorten the next wait.
        clock.advance(3000);
    }
    EXPECT_EQ(wait.failedAttempts(), 7);
}

TEST(ServerRetryWait, TheNoticeCountsWholeSecondsDownAndNamesTheServer)
{
    FakeClock clock;
    ServerRetryWait wait(clock);
    wait.attemptFailed(QStringLiteral("Gym A"), QStringLiteral("first"));
    clock.advance(2000);
    wait.attemptFailed(QStringLiteral("Main Hall <2>"),
                       QStringLiteral("could not connect to server: Connection refused"));
    EXPECT_EQ(wait.reason(), QStringLiteral("could not connect to server: Connection refused"));

    const struct {
        qint64 elapsedMs;
        int secondsShown;
    } cases[] = {
        {0, 4}, {1, 4}, {999, 4}, {1000, 3}, {2500, 2}, {3001, 1}, {3999, 1}, {4000, 0}, {9000, 0},
    };
    qint64 elapsed = 0;
    for (const auto& c : cases) {
        clock.advance(c.elapsedMs - elapsed);
        elapsed = c.elapsedMs;
        EXPECT_EQ(
            wait.noticeText(),
            QStringLiteral("Waiting for the Kestrova server Main Hall <2>\u2026 retrying in %1 s").arg(c.secondsShown))
            << c.elapsedMs;
        EXPECT_EQ(wait.isOver(), c.secondsShown == 0) << c.elapsedMs;
    }
}
