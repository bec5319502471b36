/*
 * Checks how ApplicationErrorHandler reacts to exceptions: a lost database connection stops the
 * registered timers, tells the operator, starts a successor and ends this instance, while the
 * other errors tried here are only shown. Most tests hand an exception straight to the handler and
 * then read what ScriptedOperator and RecordingRestart recorded. The last test throws from a
 * timer's slot instead, so it needs a LumivaneApplication and a running event loop.
 */
#include "core/ApplicationErrorHandler.h"

#include "RecordingRestart.h"
#include "ScriptedOperator.h"

#include "app/LumivaneApplication.h"
#include "core/DbError.h"
#include "tiebreak/RankingError.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>
#include <type_traits>

using namespace lumivane;
using namespace lumivane::test;

namespace {

class ApplicationErrorHandlerTest : public ::testing::Test {
protected:
    ApplicationErrorHandlerTest()
    {
        // A minute is far longer than a test should take: the timers are there to be active or
        // stopped, not to fire.
        polling.start(60000);
        ncaaCycle.start(60000);
        handler.stopOnConnectionLoss(&polling);
        handler.stopOnConnectionLoss(&ncaaCycle);
    }

    // The error's concrete type is deduced here because make_exception_ptr copies by static type;
    // a parameter of a base class would slice a DbError and lose what the handler tells it by.
    template <typename Error>
    void fail(const Error& error)
    {
        handler.handleError(std::make_exception_ptr(error));
    }

    // These two come before the handler because it is constructed from them.
    ScriptedOperator answers;
    RecordingRestart restart;
    // The first function gives the caption of ordinary errors, the second the server name quoted
    // in the connection message.
    ApplicationErrorHandler handler{answers, restart, [] { return QStringLiteral("Lumivane v5.9.6 - Title"); },
                                    [] { return QStringLiteral("Gym A"); }};
    QTimer polling;
    QTimer ncaaCycle;
};

} // namespace

TEST_F(ApplicationErrorHandlerTest, ALostConnectionStopsTheTimersTellsTheOperatorAndRestarts)
{
    fail(DbError(DbError::Code::ConnectionLost, QStringLiteral("server closed the connection unexpectedly")));

    EXPECT_FALSE(polling.isActive());
    EXPECT_FALSE(ncaaCycle.isActive());
    // An ASSERT, since first() must not be called on an empty list.
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(answers.messages.first(),
              (MessageText{QStringLiteral("Kestrova Server Connection"),
                           QStringLiteral("Lumivane is no longer able to communicate with the server \"Gym A\".\n"
                                          "The connection to the server has been lost.\n\n"
                                          "Lumivane will now be restarted."),
                           MessageIcon::Error}));
    EXPECT_EQ(restart.started, 1);
    EXPECT_EQ(restart.terminated, 1);

    // Whatever fails while this instance is on its way out starts no second successor.
    fail(DbError(DbError::Code::ConnectionLost, QStringLiteral("again")));
    // An error of another kind is swallowed too at this stage: the message count below stays at 1.
    fail(std::runtime_error("after the loss"));
    EXPECT_EQ(restart.started, 1);
    EXPECT_EQ(answers.messages.size(), 1);
}

TEST_F(ApplicationErrorHandlerTest, AnUnattendedPCResumesWithoutAClick)
{
    // The session is passed on only together with --start: the second row has "2" but expects no
    // arguments. In the last row "2 B" stays one list entry, so its space needs no quoting.
    const struct {
        bool unattended;
        QString primarySession; // as --primary-session asked at start-up
        int closesAfter;        // 0: the message waits for OK
        QStringList successorArguments;
    } cases[] = {
        {false, {}, 0, {}},
        {false, QStringLiteral("2"), 0, {}},
        {true, {}, 15, {QStringLiteral("--start")}},
        {true,
         QStringLiteral("2 B"),
         15,
         {QStringLiteral("--start"), QStringLiteral("--primary-session"), QStringLiteral("2 B")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.unattended ? "started with --start" : "started by the operator")
                     + c.primarySession.toStdString());
        // Fresh objects for each row hide the fixture's own, so the counts start at zero and no
        // handler has already seen a loss.
        ScriptedOperator answers;
        RecordingRestart restart;
        ApplicationErrorHandler handler{answers, restart, [] { return QStringLiteral("Lumivane"); },
                                        [] { return QStringLiteral("Gym A"); }};
        handler.setUnattended(c.unattended, c.primarySession);
        handler.handleError(std::make_exception_ptr(DbError(DbError::Code::ConnectionLost, QStringLiteral("gone"))));

        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_EQ(answers.messages.first().caption, QStringLiteral("Kestrova Server Connection"));
        // Comparing with a list of one entry also checks that only one closing time was recorded.
        EXPECT_EQ(answers.closesAfter, QList<int>{c.closesAfter});
        EXPECT_EQ(restart.startedWith, QList<QStringList>{c.successorArguments});
        EXPECT_EQ(restart.terminated, 1);
    }
}

TEST_F(ApplicationErrorHandlerTest, AFailedRestartIsToldAndThisInstanceStillEnds)
{
    restart.startSucceeds = false;
    fail(DbError(DbError::Code::ConnectionLost, QStringLiteral("gone")));
    // The first message reports the loss, the second the failed start; termination must follow
    // although no successor is running.
    ASSERT_EQ(answers.messages.size(), 2);
    EXPECT_EQ(answers.messages.last().text,
              QStringLiteral("Lumivane could not be started again. Please start it by hand."));
    EXPECT_EQ(restart.terminated, 1);
}

TEST_F(ApplicationErrorHandlerTest, AnyOtherErrorIsShownAndTheProgramCarriesOn)
{
    fail(DbError(DbError::Code::StatementFailed, QStringLiteral("relation \"scorequeue\" does not exist")));
    fail(std::runtime_error("out of range"));
    // An int has no what() to show, so the handler falls back on the fixed text expected below.
    handler.handleError(std::make_exception_ptr(42));

    ASSERT_EQ(answers.messages.size(), 3);
    const QString title = QStringLiteral("Lumivane v5.9.6 - Title");
    EXPECT_EQ(answers.messages.at(0),
              (MessageText{title, QStringLiteral("relation \"scorequeue\" does not exist"), MessageIcon::Error}));
    EXPECT_EQ(answers.messages.at(1), (MessageText{title, QStringLiteral("out of range"), MessageIcon::Error}));
    EXPECT_EQ(answers.messages.at(2).text, QStringLiteral("An unexpected error occurred."));
    // The timers were registered for a connection loss only, so a failed statement, though also a
    // DbError, must leave them running.
    EXPECT_TRUE(polling.isActive());
    EXPECT_TRUE(ncaaCycle.isActive());
    EXPECT_EQ(restart.started, 0);
    EXPECT_EQ(restart.terminated, 0);
}

TEST_F(ApplicationErrorHandlerTest, ARankingRequestThatCannotBeRankedIsShownWithoutARestart)
{
    // Not a DbError: whatever it says, it is never taken for a lost connection.
    static_assert(!std::is_base_of_v<DbError, RankingError> && std::is_base_of_v<std::runtime_error, RankingError>);
    // The message goes through what() as UTF-8 and comes back whole.
    const QString message = QStringLiteral("Invalid date \"2010-13-01\" for age group \u00dc12 (10\u201312 \u00e5r)");
    fail(RankingError(message));

    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(answers.messages.first(),
              (MessageText{QStringLiteral("Lumivane v5.9.6 - Title"), message, MessageIcon::Error}));
    EXPECT_EQ(ApplicationErrorHandler::errorText(std::make_exception_ptr(RankingError(message))), message);
    EXPECT_TRUE(polling.isActive());
    EXPECT_TRUE(ncaaCycle.isActive());
    EXPECT_EQ(restart.started, 0);
    EXPECT_EQ(restart.terminated, 0);
}

TEST_F(ApplicationErrorHandlerTest, ErrorsEscapingAnEventHandlerReachTheHandler)
{
    // The test program's main must have created the application object; without it there is
    // nothing to route the exceptions.
    auto* application = LumivaneApplication::instance();
    ASSERT_NE(application, nullptr);
    application->setErrorHandler(&handler);

    int ticks = 0;
    QTimer failing;
    QObject::connect(&failing, &QTimer::timeout, [&] {
        ++ticks;
        // The first tick fails as an ordinary statement, the second as a lost connection, so one
        // timer shows both reactions in turn.
        throw DbError(ticks == 1 ? DbError::Code::StatementFailed : DbError::Code::ConnectionLost,
                      QStringLiteral("tick"));
    });
    // An interval of 0 fires on each pass of the event loop, so a timer that was not stopped would
    // soon push ticks beyond 2.
    failing.start(0);
    handler.stopOnConnectionLoss(&failing);

    // Waiting runs the event loop that delivers the ticks. This is an EXPECT so that a timeout
    // still reaches the next line, which detaches the handler before the fixture destroys it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return restart.terminated == 1; }, 5000));
    application->setErrorHandler(nullptr);
    EXPECT_EQ(ticks, 2) << "the first error was shown and the timer kept firing; the second ended it";
    EXPECT_FALSE(failing.isActive());
    ASSERT_EQ(answers.messages.size(), 2);
    EXPECT_EQ(answers.messages.first().text, QStringLiteral("tick"));
    EXPECT_EQ(answers.messages.last().caption, QStringLiteral("Kestrova Server Connection"));
}
