// lumivane-log on a small venue log of two days with a line cut off by a power loss: the
// table, the JSON lines as written, each filter, the damaged line counted, and clear
// answers to a wrong command line.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QStringList lines;
    QString err;
};

const char* const DayBefore = R"({"time":"2024-05-03T18:00:00.000+02:00","kind":"program.stop","exitCode":0}
)";
const char* const MeetDay =
    R"({"time":"2024-05-04T09:00:00.000+02:00","kind":"program.start","arguments":["--start"],"version":"5.9.6"}
{"time":"2024-05-04T09:00:01.250+02:00","kind":"database.connected","connectMs":12,"engine":"PostgreSQL","server":"Venue"}
{"time":"2024-05-04T14:31:00.000+02:00","kind":"score.on","dataId":880,"event":"Bars","name":"Åsa Berg","num":214,"score":9.325}
{"time":"2024-05-04T14:32:04.005+02:00","kind":"score.off","dataId":880,"event":"Bars","name":"Åsa Berg","num":214,"off":"2024-05-04T14:32:04.005+02:00","on":"2024-05-04T14:31:00.000+02:00","reason":"replaced","score":9.325,"shownSeconds":64.005}
{"time":"2024-05-04T14:32:05.000+02:00","kind":"screen.results","title":"Vault Finals","unit":"F1"}
{"time":"2024-05-04T14:32:06.0
{"time":"2024-05-04T14:33:00.000+02:00","kind":"score.on","dataId":881,"event":"Beam","name":"Cy","num":31,"score":8.9}
)";

class LogCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [name, text] :
             {std::pair{"lumivane-2024-05-03.jsonl", DayBefore}, std::pair{"lumivane-2024-05-04.jsonl", MeetDay}}) {
            QFile file(m_folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
    }

    Outcome run(QStringList arguments, const QString& folder = {}) const
    {
        arguments << QStringLiteral("--folder") << (folder.isEmpty() ? m_folder.path() : folder);
        QProcess process;
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumivane-log"), arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(),
                QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // A local time that is the instant `text` at +02:00, as --since takes it here.
    static QString localSince(const char* text)
    {
        return QDateTime::fromString(QString::fromLatin1(text) + QStringLiteral("+02:00"), Qt::ISODate)
            .toLocalTime()
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(LogCommand, PrintsEveryRecordOldestFirstAndCountsTheDamagedLine)
{
    const Outcome all = run({});
    EXPECT_EQ(all.exitCode, 0);
    ASSERT_EQ(all.lines.size(), 7);
    EXPECT_EQ(all.lines.first(), QStringLiteral("2024-05-03 18:00:00.000  program.stop               exitCode=0"));
    EXPECT_EQ(all.lines.at(4),
              QStringLiteral("2024-05-04 14:32:04.005  score.off                  num=214 name=\"Åsa Berg\" "
                             "event=Bars score=9.325 shownSeconds=64.005 reason=replaced dataId=880 "
                             "off=2024-05-04T14:32:04.005+02:00 on=2024-05-04T14:31:00.000+02:00"));
    EXPECT_TRUE(all.lines.last().contains(QStringLiteral("num=31")));
    EXPECT_EQ(all.err, QStringLiteral("lumivane-log: skipped 1 damaged line\n"));
}

TEST_F(LogCommand, AnswersWhenANumbersScoreWasOnTheBoard)
{
    const Outcome table = run({QStringLiteral("--num"), QStringLiteral("214")});
    ASSERT_EQ(table.lines.size(), 2);
    EXPECT_TRUE(table.lines[0].contains(QStringLiteral("score.on")));
    EXPECT_TRUE(table.lines[1].contains(QStringLiteral("shownSeconds=64.005")));

    const Outcome json = run({QStringLiteral("--num"), QStringLiteral("214"), QStringLiteral("--json")});
    const QStringList written = QString::fromUtf8(MeetDay).split(QLatin1Char('\n'));
    EXPECT_EQ(json.lines, (QStringList{written[2], written[3]})) << "the lines as they are in the file";
    EXPECT_EQ(json.err, QStringLiteral("lumivane-log: skipped 1 damaged line\n"));
}

TEST_F(LogCommand, FiltersBySinceKindAndUnit)
{
    const struct {
        QStringList arguments;
        QStringList kinds;
    } cases[] = {
        {{QStringLiteral("--kind"), QStringLiteral("score")}, {"score.on", "score.off", "score.on"}},
        {{QStringLiteral("--kind"), QStringLiteral("score.on"), QStringLiteral("--kind"), QStringLiteral("program")},
         {"program.stop", "program.start", "score.on", "score.on"}},
        {{QStringLiteral("--since"), localSince("2024-05-04T14:32:00")}, {"score.off", "screen.results", "score.on"}},
        {{QStringLiteral("--since"), localSince("2024-05-04T09:00:00"), QStringLiteral("--kind"),
          QStringLiteral("program")},
         {"program.start"}},
        {{QStringLiteral("--unit"), QStringLiteral("f1")}, {"screen.results"}},
        {{QStringLiteral("--num"), QStringLiteral("7")}, {}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, 0) << c.arguments.join(' ').toStdString();
        QStringList kinds;
        for (const QString& line : outcome.lines)
            kinds << line.mid(25).section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(kinds, c.kinds) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(LogCommand, RefusesAWrongCommandLineWithOneLine)
{
    const struct {
        QStringList arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {{QStringLiteral("--since"), QStringLiteral("yesterday")}, 2, "--since wants a date"},
        {{QStringLiteral("--num"), QStringLiteral("abc")}, 2, "--num wants a competitor number"},
        {{QStringLiteral("--colour")}, 2, "colour"},
        {{QStringLiteral("extra")}, 2, "takes no arguments"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.says;
        EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("lumivane-log: "))) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains(QLatin1String(c.says))) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.lines.isEmpty());
    }
    const Outcome missing = run({}, m_folder.filePath(QStringLiteral("nowhere")));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("there is no venue log in"))) << missing.err.toStdString();
}
