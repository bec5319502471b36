// unit-sim against the running service: discovery, polling, printed records, and finding
// the generator again after it restarts.
#include "UnitTestSupport.h"

#include "units/DisplayCommands.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Runs the unit-sim program against a service held by ServiceHarness and judges it by its exit
// code, its printed records and its messages. Tests first put scores or queued commands into the
// harness state, then start the program with simArguments(), and read the output either as raw
// text or through records(). records() parses one JSON object per line; a line that fails to parse
// is reported but still adds an empty object, so the size of the list remains the number of lines
// printed.
QList<QJsonObject> records(const QString& out)
{
    QList<QJsonObject> parsed;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        parsed.append(document.object());
    }
    return parsed;
}

// The server is given as a port with no host, for example ":8080", while the address to search is
// given separately with its UDP port. Both ports come from the harness. The short interval keeps
// runs with several polls quick.
QStringList simArguments(const ServiceHarness& harness, const char* unit, int count)
{
    return {QStringLiteral("--discover"), QStringLiteral("127.0.0.1"),
            QStringLiteral("--udp-port"), QString::number(harness.udpPort()),
            QStringLiteral("--server"),   QStringLiteral(":%1").arg(harness.httpPort()),
            QStringLiteral("--id"),       QString::fromLatin1(unit),
            QStringLiteral("--interval"), QStringLiteral("0.05"),
            QStringLiteral("--count"),    QString::number(count)};
}

} // namespace

TEST(UnitSim, PrintsEveryRecordOfItsUnitAsOneLine)
{
    ServiceHarness harness;
    setUpGenerators(harness.state, {QStringLiteral("Vault"), QStringLiteral("Bars")});
    // Generator 2 is the second one, so its score is expected at index 1 of the printed list. The
    // quotes in the surname make the output depend on correct JSON escaping.
    holdScore(harness.state, 2, 1, 212, QStringLiteral("Mia"), QStringLiteral("Ortiz \"Jr\""), 13.45);
    harness.generator.running = true;

    const ProcessResult main = runServing(QStringLiteral("unit-sim"), simArguments(harness, "F1", 3));
    ASSERT_EQ(main.exitCode, 0) << main.err.toStdString();
    const QList<QJsonObject> live = records(main.out);
    ASSERT_EQ(live.size(), 3);
    for (const QJsonObject& record : live) {
        EXPECT_EQ(record[QStringLiteral("command")].toInt(), 1018);
        const QJsonArray scores =
            record[QStringLiteral("clubdata")].toArray().at(0).toObject()[QStringLiteral("scores")].toArray();
        ASSERT_EQ(scores.size(), 2);
        // The given name is cut to its initial: Mia Ortiz "Jr" becomes M Ortiz "Jr".
        EXPECT_EQ(scores.at(1).toObject()[QStringLiteral("name")].toString().toStdString(), "M Ortiz \"Jr\"");
        EXPECT_EQ(scores.at(1).toObject()[QStringLiteral("score")].toDouble(), 13.45);
        EXPECT_FALSE(scores.at(0).toObject()[QStringLiteral("flg")].toBool());
    }
    // Field order has to be checked on the raw text, because QJsonObject keeps its keys sorted.
    // Parsed, clubdata would come before command, and the printed order would be lost.
    EXPECT_TRUE(main.out.startsWith(QStringLiteral("{\"command\":1018,\"cyclerate\":20,\"dual\":false,\"clubdata\":")));

    // A different ID against the same running state must get none of the live scores, just the
    // bare 1001 command for both polls.
    const ProcessResult other = runServing(QStringLiteral("unit-sim"), simArguments(harness, "A2", 2));
    ASSERT_EQ(other.exitCode, 0) << other.err.toStdString();
    EXPECT_EQ(other.out.toStdString(), "{\"command\":1001}\n{\"command\":1001}\n");
}

TEST(UnitSim, PrintsNcaaEventAndCountdownRecordsWithTheirFieldsInOrder)
{
    ServiceHarness harness;
    setUpGenerators(harness.state, {QStringLiteral("Vault")});
    // The main unit has called before, so commands can be queued for it.
    harness.state.connectedUnits.addConnection(QStringLiteral("127.0.0.9"));
    harness.state.connectedUnits.setConnectionUnit(QStringLiteral("127.0.0.9"), QStringLiteral("F1"));
    NcaaEventScreen& ncaa = harness.state.screens.ncaaEvent;
    ncaa.Team = QStringLiteral("O'Malley's");
    ncaa.EvName = QStringLiteral("Beam");
    // Fills the whole list with single spaces first; done after the next line, it would wipe out
    // the one real score.
    for (NcaaEventLine& line : ncaa.Scores)
        line = {QStringLiteral(" "), QStringLiteral(" ")};
    ncaa.Scores[0] = {QStringLiteral("Ava Brooks"), QStringLiteral(" 9.850")};
    ncaa.EvScore = QStringLiteral(" 9.850");
    ncaa.TmScore = QStringLiteral(" 39.400");
    // Printed as status 1, the two texts and the time. The null second text must appear as an
    // empty string, so the list keeps two entries.
    harness.state.screens.countdown = {1, {QStringLiteral("Warm-up"), QString()}, QStringLiteral("04:59")};
    DisplayCommands commands(harness.state.commandQueue, harness.state.connectedUnits, harness.state.settings);
    // The order of these two calls is the order expected in the output, 1019 and then 1021. Both
    // lines are expected from a run with a count of 1, so the count is not a limit on printed
    // records.
    commands.queueNcaaEvent();
    commands.queueCountdown();

    const ProcessResult main = runServing(QStringLiteral("unit-sim"), simArguments(harness, "F1", 1));
    ASSERT_EQ(main.exitCode, 0) << main.err.toStdString();
    const QString blank = QStringLiteral("{\"name\":\" \",\"score\":\" \"}");
    // Comparing the full text pins down field order and the leading spaces in values such as "
    // 9.850". The one real line plus five blanks makes six score lines.
    EXPECT_EQ(main.out,
              QStringLiteral("{\"command\":1019,\"team\":\"O'Malley's\",\"evname\":\"Beam\",\"evscore\":\" 9.850\","
                             "\"tmscore\":\" 39.400\",\"scores\":[{\"name\":\"Ava Brooks\",\"score\":\" 9.850\"},")
                  + QStringList(5, blank).join(QLatin1Char(','))
                  + QStringLiteral("]}\n"
                                   "{\"command\":1021,\"status\":1,\"text\":[\"Warm-up\",\"\"],\"time\":\"04:59\"}\n"));
}

TEST(UnitSim, FindsTheGeneratorAgainAfterARestart)
{
    ServiceHarness harness;
    // The program learns its ports only once, from its arguments, so the restarted service must
    // listen on the same ones.
    DisplayUnitServiceConfig samePorts = loopbackUnitService();
    samePorts.httpPort = harness.httpPort();
    samePorts.udpPort = harness.udpPort();

    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/unit-sim"), simArguments(harness, "F1", 4));
    QString out;
    QString err;
    // Each read returns only what has arrived since the last one, so the text is gathered in out
    // and err. The waits below call this before testing their condition.
    const auto collect = [&] {
        out += QString::fromUtf8(sim.readAllStandardOutput());
        err += QString::fromUtf8(sim.readAllStandardError());
    };
    ASSERT_TRUE(serveUntil([&] {
        collect();
        return out.count(QLatin1Char('\n')) >= 1;
    }));
    harness.service.stop();
    // The restart waits until the program has noticed the loss. Restarted sooner, the service
    // might be back before a poll failed, and the message about finding it again would never come.
    ASSERT_TRUE(serveUntil([&] {
        collect();
        return err.contains(QStringLiteral("trying again"));
    })) << err.toStdString();
    harness.service.start(samePorts);
    const bool finished = serveUntil([&] { return sim.state() == QProcess::NotRunning; });
    // The last wait does not read, so what the program wrote before it ended is still buffered in
    // QProcess and is fetched here.
    collect();
    ASSERT_TRUE(finished) << err.toStdString();
    EXPECT_EQ(sim.exitCode(), 0) << err.toStdString();
    // Four records in total, counted across the restart, so failed polls must not use up the
    // count.
    EXPECT_EQ(records(out).size(), 4);
    EXPECT_TRUE(err.contains(QStringLiteral("found the generator again"))) << err.toStdString();
}

// Every list has a single bad option, such as port 99999, which is above the highest port, 65535.
// Exit code 2 sets these apart from the 0 of a completed run, and a message must be on standard
// error.
TEST(UnitSim, RefusesBadOptions)
{
    for (const QStringList& arguments : {QStringList{QStringLiteral("--interval"), QStringLiteral("0")},
                                         QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0.1:99999")},
                                         QStringList{QStringLiteral("--discover"), QStringLiteral("not-an-address")},
                                         QStringList{QStringLiteral("--count"), QStringLiteral("-1")},
                                         QStringList{QStringLiteral("--udp-port"), QStringLiteral("0")}}) {
        const ProcessResult result = runServing(QStringLiteral("unit-sim"), arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(result.err.isEmpty());
    }
}
