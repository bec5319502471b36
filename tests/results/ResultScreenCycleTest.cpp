// Going round the queue of result requests: seven rows a screen, the next request after the
// last screen of one, each request computed again on every pass.
#include "results/ResultScreenCycle.h"

#include <QMap>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace lumivane;

namespace {

// A request is a run of bracketed fields. The tests expect the second field as the screen's title
// and, for the Events requests, the fourth in capitals as its event name: Vault gives "Top Vault"
// and "VAULT", Nobody gives "Nobody" and "AA".
const QString Vault = QStringLiteral("[F1][Top Vault][Events][Vault][1][1]");
const QString Teams = QStringLiteral("[][Team Scores][Team][1]");
const QString Nobody = QStringLiteral("[A2][Nobody][Events][aa][-1][1]");

// Rows "<request title> <n>" for n = 1 ... count, computed afresh on every call.
class FakeComputation {
public:
    // A request missing from this map has no rows, because value() then yields 0 and the loop in
    // operator() does not run.
    QMap<QString, int> rowCounts;
    QMap<QString, int> computed;
    bool fail = false;

    QList<ResultsRow> operator()(const QString& request)
    {
        // Throws before the count goes up, so `computed` holds only the computations that returned
        // rows or an empty list.
        if (fail)
            throw std::runtime_error("database gone");
        ++computed[request];
        QList<ResultsRow> rows;
        for (int n = 1; n <= rowCounts.value(request); ++n)
            rows << ResultsRow{QString::number(n), QStringLiteral("Name %1").arg(n), QStringLiteral("Team %1").arg(n),
                               QStringLiteral("9.%1").arg(n)};
        return rows;
    }
};

// A screen's rows as "place name team score" with "-" for an empty field.
QStringList shownRows(const ResultsScreen& screen)
{
    QStringList shown;
    for (const ResultsRow& row : screen.Rows) {
        QStringList fields;
        // The dash keeps an empty field visible in the joined text, so a blank row reads "- - - -"
        // just as rowsFrom writes it.
        for (const QString& field : {row.Place, row.Name, row.Team, row.Score})
            fields << (field.isEmpty() ? QStringLiteral("-") : field);
        shown << fields.join(QLatin1Char(' '));
    }
    return shown;
}

// Rows first ... last as FakeComputation writes them, then `empty` empty rows.
QStringList rowsFrom(int first, int last, int empty)
{
    QStringList rows;
    // A `last` below `first` gives no numbered rows, so rowsFrom(1, 0, 7) is a wholly blank
    // screen.
    for (int n = first; n <= last; ++n)
        rows << QStringLiteral("%1 Name %1 Team %1 9.%1").arg(n);
    for (int i = 0; i < empty; ++i)
        rows << QStringLiteral("- - - -");
    return rows;
}

} // namespace

TEST(ResultScreenCycle, ShowsSevenRowsAScreenAndGoesRoundTheQueue)
{
    FakeComputation computation;
    computation.rowCounts = {{Vault, 10}, {Teams, 3}};
    // std::ref makes the cycle call this very object. With a copy, the counts read at the end
    // would stay at zero.
    ResultScreenCycle cycle(std::ref(computation));
    ResultsScreen screen;
    const QStringList queue{Vault, Teams};
    cycle.restart();

    // `line` is the value fillNextScreen must return, the position in the queue of the request
    // shown: 0 for Vault, 1 for Teams.
    const struct {
        int line;
        int resType;
        const char* title;
        const char* eventName;
        QStringList rows;
    } screens[] = {
        {0, 0, "Top Vault", "VAULT", rowsFrom(1, 7, 0)},
        {0, 0, "Top Vault", "VAULT", rowsFrom(8, 10, 4)},
        // A team screen leaves every Name as the last screen left it.
        {1, 1, "Team Scores", "",
         [] {
             // The screen before showed rows 8 to 10 and then four blank ones. Row 1 therefore
             // keeps name 8 and reads "1 Name 8 Team 1 9.1", while the last four rows have no old
             // name to keep.
             QStringList rows;
             for (int n = 1; n <= 3; ++n)
                 rows << QStringLiteral("%1 Name %2 Team %1 9.%1").arg(n).arg(n + 7);
             rows << QStringLiteral("- - - -") << QStringLiteral("- - - -") << QStringLiteral("- - - -")
                  << QStringLiteral("- - - -");
             return rows;
         }()},
        {0, 0, "Top Vault", "VAULT", rowsFrom(1, 7, 0)},
    };
    // One `screen` serves all four calls, since the names left over on the team screen come from
    // the call before it.
    for (const auto& expected : screens) {
        EXPECT_EQ(cycle.fillNextScreen(queue, screen), expected.line) << expected.title;
        EXPECT_EQ(screen.ResType, expected.resType) << expected.title;
        EXPECT_EQ(screen.Title.toStdString(), expected.title);
        EXPECT_EQ(screen.EvName.toStdString(), expected.eventName) << expected.title;
        EXPECT_EQ(shownRows(screen), expected.rows) << expected.title;
    }
    // Vault's ten rows fill two screens from a single computation; the second computation belongs
    // to the fourth call, when the queue has come round.
    EXPECT_EQ(computation.computed.value(Vault), 2) << "computed again on the second pass";
    EXPECT_EQ(computation.computed.value(Teams), 1);
}

TEST(ResultScreenCycle, ARequestWithoutRowsStillShowsOneScreen)
{
    FakeComputation computation;
    ResultScreenCycle cycle(std::ref(computation));
    ResultsScreen screen;
    // Old text in the first row proves that a request without rows blanks the screen instead of
    // leaving it untouched.
    screen.Rows[0] = {QStringLiteral("1"), QStringLiteral("Old"), QStringLiteral("Old"), QStringLiteral("9")};
    cycle.restart();
    EXPECT_EQ(cycle.fillNextScreen({Nobody}, screen), 0);
    EXPECT_EQ(screen.Title, QStringLiteral("Nobody"));
    EXPECT_EQ(screen.EvName, QStringLiteral("AA"));
    EXPECT_EQ(shownRows(screen), rowsFrom(1, 0, 7));
    // With one request in the queue, the next call is already a new pass and computes it again.
    cycle.fillNextScreen({Nobody}, screen);
    EXPECT_EQ(computation.computed.value(Nobody), 2) << "one screen a pass";
}

TEST(ResultScreenCycle, AFailedComputationLeavesTheScreenAndTheCycleWhereTheyWere)
{
    FakeComputation computation;
    computation.rowCounts = {{Vault, 8}, {Teams, 3}};
    ResultScreenCycle cycle(std::ref(computation));
    ResultsScreen screen;
    cycle.restart();
    // Eight rows take two screens, the second holding row 8 and six blanks, so the third call is
    // the one that must compute Teams.
    cycle.fillNextScreen({Vault, Teams}, screen);
    EXPECT_EQ(cycle.fillNextScreen({Vault, Teams}, screen), 0);
    const QStringList shown = shownRows(screen);

    computation.fail = true;
    EXPECT_THROW(cycle.fillNextScreen({Vault, Teams}, screen), std::runtime_error);
    EXPECT_EQ(shownRows(screen), shown);
    EXPECT_EQ(screen.Title, QStringLiteral("Top Vault"));
    computation.fail = false;
    // Getting 1 here shows that the failed call did not move the cycle on; had it skipped Teams,
    // Vault would have come with 0.
    EXPECT_EQ(cycle.fillNextScreen({Vault, Teams}, screen), 1) << "the request that failed comes again";

    cycle.restart();
    EXPECT_EQ(cycle.fillNextScreen({Vault, Teams}, screen), 0) << "a restart begins with the first request";
}
