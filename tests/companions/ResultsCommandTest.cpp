// lumivane-results as an operator calls it: the demo meet's results in each format on every
// engine, places as the host's code "1" gives them, and one clear line for each bad input.
#include "ScratchDatabase.h"
#include "UnitTestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

ProcessResult results(const QString& database, const QString& request, const QString& format = {})
{
    QStringList arguments{database, request};
    if (!format.isEmpty())
        arguments << QStringLiteral("--format") << format;
    return runServing(QStringLiteral("lumivane-results"), arguments);
}

// The club meet (1), its women's group (1, vault twice); the qualifier (3) has the same numbers.
const QString BarsRequest = QStringLiteral(
    "[F1][Bars][Events][Bars][2][1][][][][][][0][0][0][1][-1][-1][-1][1.00][0.00][0.00][0.00][0][1][0][0][0]");
const QString AllAroundRequest = QStringLiteral(
    "[F1][AA][Events][AA][-1][1][][][][][][0][0][0][1][-1][-1][-1][1.00][0.00][0.00][0.00][0][1][0][0][0]");
const QString TeamRequest = QStringLiteral("[F1][Teams][Team][1][][][][][3][-1][][0][0][0][][0][0][0][1][1][4][0][0]");
const QString CombinedRequest = QStringLiteral(
    "[F1][Club+Qualifier][Events][AA][-1][1][][][][][][0][0][0][1][3][-1][-1][0.50][0.50][0.00][0.00][0][1][0][0][0]");

// Rows of the default format, checked for shape and for the places code "1" gives: equal
// scores share a place, and a place is one more than the rows with a higher score.
QList<QStringList> checkedRows(const ProcessResult& outcome, const std::string& what)
{
    EXPECT_EQ(outcome.exitCode, 0) << what << ": " << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.isEmpty()) << what << ": " << outcome.err.toStdString();
    QList<QStringList> rows;
    for (const QString& line : outcome.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows << line.split(QLatin1Char('\t'));
    EXPECT_FALSE(rows.isEmpty()) << what;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows.at(i);
        EXPECT_EQ(row.size(), 4) << what << ": " << row.join('|').toStdString();
        if (row.size() != 4)
            continue;
        int higher = 0;
        for (const QStringList& other : rows)
            higher += other.value(3).toDouble() > row.at(3).toDouble() ? 1 : 0;
        EXPECT_EQ(row.at(0), QString::number(higher + 1)) << what << " row " << i;
        EXPECT_TRUE(i == 0 || rows.at(i - 1).value(3).toDouble() >= row.at(3).toDouble()) << what << " row " << i;
    }
    return rows;
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class ResultsCommandOnEngine : public ::testing::TestWithParam<SqlEngine> {};

TEST_P(ResultsCommandOnEngine, PrintsTheDemoMeetsResults)
{
    const SqlEngine engine = GetParam();
    ScratchDatabase scratch(engine);
    const QString db = scratch.address();
    ASSERT_EQ(runServing(QStringLiteral("meetdb"), {QStringLiteral("create"), db}).exitCode, 0);
    ASSERT_EQ(runServing(QStringLiteral("meetdb"), {QStringLiteral("seed"), db, QStringLiteral("--demo")}).exitCode, 0);
    const QByteArray before = engine == SqlEngine::Sqlite ? fileHash(db) : QByteArray();
    const std::string on = " on " + engineName(engine);

    const QList<QStringList> bars = checkedRows(results(db, BarsRequest), "bars" + on);
    const QList<QStringList> allAround = checkedRows(results(db, AllAroundRequest), "all-around" + on);
    const QList<QStringList> teams = checkedRows(results(db, TeamRequest), "teams" + on);
    const QList<QStringList> combined = checkedRows(results(db, CombinedRequest), "combined" + on);
    // Session 1 of the club meet is not scored yet: its gymnasts are in no row.
    EXPECT_GT(bars.size(), 40);
    EXPECT_GT(allAround.size(), 40);
    EXPECT_EQ(teams.size(), 16); // the sixteen clubs
    for (const QStringList& team : teams)
        EXPECT_TRUE(team.value(1).isEmpty() && !team.value(2).isEmpty());
    EXPECT_GT(combined.size(), 40);
    EXPECT_LE(combined.size(), allAround.size());
    const QRegularExpression name(QStringLiteral("^\\S \\S"));
    EXPECT_TRUE(name.match(bars.first().value(1)).hasMatch()) << bars.first().join('|').toStdString();

    const ProcessResult csv = results(db, BarsRequest, QStringLiteral("csv"));
    ASSERT_EQ(csv.exitCode, 0);
    const QStringList csvLines = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(csvLines.size(), bars.size() + 1);
    EXPECT_EQ(csvLines.first(), QStringLiteral("place,name,team,score"));
    const ProcessResult json = results(db, BarsRequest, QStringLiteral("json"));
    ASSERT_EQ(json.exitCode, 0);
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(array.size(), bars.size());
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const QJsonObject row = array.at(i).toObject();
        EXPECT_EQ((QStringList{row[QStringLiteral("place")].toString(), row[QStringLiteral("name")].toString(),
                               row[QStringLiteral("team")].toString(), row[QStringLiteral("score")].toString()}),
                  bars.at(i));
    }
    if (engine == SqlEngine::Sqlite) {
        EXPECT_EQ(fileHash(db), before) << "the meet database was written to";
    }
}

TEST(ResultsCommand, AnswersEveryBadInputWithOneLineAndAnErrorCode)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing.sqlite"));
    const QString old = folder.filePath(QStringLiteral("old.sqlite"));
    const QString demo = folder.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_EQ(runServing(QStringLiteral("meetdb"),
                         {QStringLiteral("create"), old, QStringLiteral("--schema-version"), QStringLiteral("5.9.5.0")})
                  .exitCode,
              0);
    ASSERT_EQ(runServing(QStringLiteral("meetdb"), {QStringLiteral("create"), demo}).exitCode, 0);
    ASSERT_EQ(runServing(QStringLiteral("meetdb"), {QStringLiteral("seed"), demo, QStringLiteral("--demo")}).exitCode,
              0);

    QString hostile = BarsRequest;
    hostile.replace(QStringLiteral("[Bars][2][1][]"),
                    QStringLiteral("[Bars][2][1]['5') or 1=1; drop table Gymnasts; --]"));
    const struct {
        QStringList arguments;
        int exitCode;
        const char* says; // part of the message
    } cases[] = {
        {{missing, BarsRequest}, 1, "does not exist"},
        {{QStringLiteral("postgresql://127.0.0.1:1/kestrova"), BarsRequest}, 1, ""},
        {{old, BarsRequest}, 1, "5.9.5.0"},
        {{demo, QStringLiteral("[F1][Bars][Events][Bars][2][1")}, 1, "[bracketed] fields"},
        {{demo, QStringLiteral("[F1][Bars][Events][Bars][two][1]")}, 1, "field 5 (event)"},
        {{demo, QStringLiteral("[F1][Bars][Medals][Bars]")}, 1, "field 3 (kind)"},
        {{demo, hostile}, 1, "field 7 (levels)"},
        {{demo, BarsRequest, QStringLiteral("--format"), QStringLiteral("xml")}, 2, "--format"},
        {{demo}, 2, ""},
        {{demo, BarsRequest, QStringLiteral("--bogus")}, 2, ""},
    };
    for (const auto& c : cases) {
        const ProcessResult outcome = runServing(QStringLiteral("lumivane-results"), c.arguments);
        const std::string call = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(outcome.exitCode, c.exitCode) << call;
        EXPECT_TRUE(outcome.out.isEmpty()) << call << ": " << outcome.out.toStdString();
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.says))) << call << ": " << outcome.err.toStdString();
        if (c.exitCode == 1) {
            EXPECT_EQ(outcome.err.trimmed().count(QLatin1Char('\n')), 0) << call << ": " << outcome.err.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(missing));
    // The hostile request changed nothing: the demo meet still answers.
    EXPECT_EQ(results(demo, BarsRequest).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultsCommandOnEngine, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

} // namespace
