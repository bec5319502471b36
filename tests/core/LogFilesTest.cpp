// The venue log on disk: a file per day in parts, the days and the size kept, a folder that
// cannot be written, the writer thread's queue, and reading back with damaged lines.
#include "FakeWallClock.h"
#include "RecordingEventLog.h"

#include "core/LogFileWriter.h"
#include "core/LogKinds.h"
#include "core/LogLine.h"
#include "core/LogReader.h"
#include "core/LogRecordQueue.h"
#include "core/LogRetention.h"
#include "core/VenueLog.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Fixed, so that expected names can be written out: the day before is lumivane-2024-05-03.jsonl.
const QDate Today(2024, 5, 4);
constexpr qint64 KiB = 1024;

// `count` lines of `bytesEach` bytes, line ends included.
QByteArray filler(int count, int bytesEach)
{
    // The line end counts as one of `bytesEach`: filler(10, 100) is ten lines of 99 x's and a line
    // end, 1000 bytes. The lines are not JSON, so they suit tests of sizes and names, not of
    // reading back.
    QByteArray line(bytesEach - 1, 'x');
    line += '\n';
    return line.repeated(count);
}

qint64 totalBytes(const LogFolder& folder)
{
    qint64 total = 0;
    for (const LogFileInfo& file : folder.files())
        total += file.size;
    return total;
}

// Keeps the order in which the folder lists its files, so comparing the result checks that order
// too.
QStringList fileNames(const LogFolder& folder)
{
    QStringList names;
    for (const LogFileInfo& file : folder.files())
        names << QFileInfo(file.path).fileName();
    return names;
}

// The empty filter sets no condition. What read() returns is the number of lines it skipped,
// handed on when the caller asks for it.
QList<LogEntry> readAll(const LogFolder& folder, int* damaged = nullptr)
{
    QList<LogEntry> entries;
    const int skipped = LogReader(folder).read({}, [&](LogEntry&& entry) { entries.append(std::move(entry)); });
    if (damaged)
        *damaged = skipped;
    return entries;
}

} // namespace

TEST(LogRetention, RemovesPastDaysThenTheOldestUntilThereIsRoomForAPart)
{
    LogLimits limits;
    limits.keepDays = 30;
    limits.maxBytes = 1000 * KiB; // parts of 100 KiB
    // The path is just a label here, since expired() is given a list and no folder. Each file is
    // part 1 of its day, so age rests on the day alone.
    const auto file = [](const QString& name, const QDate& day, qint64 size) {
        return LogFileInfo{name, day, 1, size};
    };
    const QString open = QStringLiteral("today");

    // With 30 days kept, today is one of them: 29 days back stays, 30 goes. For the size, the open
    // file counts as a full part: 460 + 450 + 100 = 1010 KiB is over 1000 and "a" goes, while 450
    // + 450 + 100 fits exactly. With no open file a whole part is still set aside: 400 + 400 + 150
    // + 100 = 1050.
    const struct {
        const char* what;
        QList<LogFileInfo> files;
        QStringList expired;
    } cases[] = {
        {"all young and small", {file("a", Today.addDays(-29), 10), file(open, Today, 10)}, {}},
        {"a day too old", {file("a", Today.addDays(-30), 10), file("b", Today.addDays(-29), 10)}, {"a"}},
        {"too big: oldest first",
         {file("a", Today.addDays(-3), 400 * KiB), file("b", Today.addDays(-2), 400 * KiB),
          file("c", Today.addDays(-1), 150 * KiB)},
         {"a"}},
        {"room for the open file's part counted",
         {file("a", Today.addDays(-2), 460 * KiB), file("b", Today.addDays(-1), 450 * KiB),
          file(open, Today, 50 * KiB)},
         {"a"}},
        {"just fits with the part",
         {file("a", Today.addDays(-2), 450 * KiB), file("b", Today.addDays(-1), 450 * KiB),
          file(open, Today, 50 * KiB)},
         {}},
        {"the open file stays even when it alone is too big",
         {file("a", Today.addDays(-1), 10), file(open, Today, 2000 * KiB)},
         {"a"}},
        {"an old open file stays too", {file(open, Today.addDays(-40), 10)}, {}},
    };
    for (const auto& c : cases) {
        QStringList expired;
        for (const LogFileInfo& gone : LogRetention::expired(c.files, open, Today, limits))
            expired << gone.path;
        EXPECT_EQ(expired, c.expired) << c.what;
    }
}

TEST(LogFileWriter, WritesEachDayToItsOwnFileInPartsAndKeepsWithinTheSize)
{
    QTemporaryDir temp;
    // This folder does not exist yet, so the first append has to create it.
    const LogFolder folder(temp.path() + QStringLiteral("/logs"));
    LogLimits limits;
    limits.maxBytes = 1024 * KiB; // parts of 102.4 KiB
    LogFileWriter writer(folder, limits);

    ASSERT_TRUE(writer.append(Today.addDays(-1), filler(10, 100)));
    ASSERT_TRUE(writer.append(Today, filler(10, 100)));
    // The first part of a day has no number in its name; later parts do.
    EXPECT_EQ(fileNames(folder), (QStringList{"lumivane-2024-05-03.jsonl", "lumivane-2024-05-04.jsonl"}));

    // A day that alone outgrows the limit goes on in parts, its oldest parts removed.
    for (int batch = 0; batch < 300; ++batch)
        ASSERT_TRUE(writer.append(Today, filler(100, 100))) << writer.error().toStdString();
    // 300 batches of 10,000 bytes make 3,000,000, against a limit of 1,048,576, so this holds only
    // if parts are removed while the writing goes on.
    EXPECT_LE(totalBytes(folder), limits.maxBytes);
    const QList<LogFileInfo> files = folder.files();
    for (const LogFileInfo& file : files) {
        // Yesterday's file was the oldest and must have gone before a part of today did.
        EXPECT_EQ(file.day, Today) << file.path.toStdString();
        EXPECT_LE(file.size, limits.partBytes());
    }
    // A lower bound, so that a writer removing far more than the limit asks for fails as well.
    EXPECT_GE(files.size(), 8);
    // The part number is padded to three digits: part 12 ends in "_012".
    EXPECT_EQ(QFileInfo(files.last().path).fileName(),
              QStringLiteral("lumivane-2024-05-04_%1.jsonl").arg(files.last().part, 3, 10, QLatin1Char('0')));

    // After a restart the day's last part goes on while it has room.
    LogFileWriter again(folder, limits);
    // The new writer knows nothing of the first one and must find the part to go on with from the
    // folder. The check needs 100 bytes free in that last part.
    ASSERT_TRUE(again.append(Today, filler(1, 100)));
    EXPECT_EQ(folder.files().last().path, files.last().path);
}

TEST(LogFileWriter, RemovesDaysPastThoseKept)
{
    QTemporaryDir temp;
    const LogFolder folder(temp.path());
    LogLimits limits;
    limits.keepDays = 3;
    LogFileWriter writer(folder, limits);
    // Oldest day first, as time would pass: 24 April to 4 May, eleven files of 50 bytes. With so
    // little written the size limit plays no part, and the days alone decide what goes.
    for (int day = 10; day >= 0; --day)
        ASSERT_TRUE(writer.append(Today.addDays(-day), filler(1, 50)));
    EXPECT_EQ(fileNames(folder),
              (QStringList{"lumivane-2024-05-02.jsonl", "lumivane-2024-05-03.jsonl", "lumivane-2024-05-04.jsonl"}));
}

TEST(LogFileWriter, SaysWhyAFolderCannotBeWritten)
{
    QTemporaryDir temp;
    // A file where the folder should be: not creatable, whoever runs the test.
    QFile blocker(temp.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder asked for lies below a plain file, "taken/logs", so making it fails even for a
    // user whom permissions would not stop.
    LogFileWriter blocked(LogFolder(blocker.fileName() + QStringLiteral("/logs")), {});
    EXPECT_FALSE(blocked.append(Today, filler(1, 10)));
    EXPECT_TRUE(blocked.error().contains(QStringLiteral("cannot be created"))) << blocked.error().toStdString();

#ifdef Q_OS_LINUX
    // A full disk: the day's file is the device that is always full.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), temp.filePath(QStringLiteral("lumivane-2024-05-04.jsonl"))));
    // The link has the name the writer picks for this day. /dev/full can be opened but refuses
    // what is written to it, so the failure comes after the opening, and the error has to name the
    // file.
    LogFileWriter full{LogFolder(temp.path()), {}};
    EXPECT_FALSE(full.append(Today, filler(1, 10)));
    EXPECT_TRUE(full.error().contains(QStringLiteral("lumivane-2024-05-04.jsonl"))) << full.error().toStdString();
#endif
}

TEST(VenueLog, WritesEveryRecordWithTheTimeItWasRecordedInOrder)
{
    QTemporaryDir temp;
    const LogFolder folder(temp.path());
    // Half a second before midnight, at two hours east of UTC.
    FakeWallClock clock(QDateTime(Today, QTime(23, 59, 59, 500), Qt::OffsetFromUTC, 7200), 7200);
    QList<QByteArray> written;
    {
        VenueLog log(folder, {}, clock);
        // Direct, because a queued call would need an event loop, which this test does not run.
        // The lambda then runs on whichever thread emits, and `written` has no lock, so it is read
        // only after the log is gone.
        QObject::connect(
            &log, &VenueLog::linesWritten, &log, [&](const QList<QByteArray>& lines) { written += lines; },
            Qt::DirectConnection);
        for (int num = 1; num <= 1000; ++num) {
            log.record(LogKinds::ScoreOn, {{"num", num}});
            // The first 500 records may still be queued when the clock jumps. They keep 4 May only
            // if the time is taken in record() and not when the line is written.
            if (num == 500)
                clock.advance(1000); // past midnight
        }
        log.record(LogKinds::ProgramStop);
        ASSERT_TRUE(log.waitUntilWritten(10000));
    }
    EXPECT_EQ(fileNames(folder), (QStringList{"lumivane-2024-05-04.jsonl", "lumivane-2024-05-05.jsonl"}));
    // Starts at a value no count can have, so that the 0 below must come from the reader.
    int damaged = -1;
    const QList<LogEntry> entries = readAll(folder, &damaged);
    EXPECT_EQ(damaged, 0);
    // The 1000 scores and the closing program.stop.
    ASSERT_EQ(entries.size(), 1001);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(entries[i].fields.value(QStringLiteral("num")).toInt(), i + 1);
        EXPECT_EQ(entries[i].time.offsetFromUtc(), 7200);
    }
    // Index 499 holds number 500, the last before the jump; the next is one second later and on
    // the next day.
    EXPECT_EQ(entries[499].time.time(), QTime(23, 59, 59, 500));
    EXPECT_EQ(entries[500].time, QDateTime(Today.addDays(1), QTime(0, 0, 0, 500), Qt::OffsetFromUTC, 7200));
    EXPECT_EQ(entries.last().kind, QStringLiteral("program.stop"));
    ASSERT_EQ(written.size(), 1001) << "the window sees every line written";
    EXPECT_EQ(written.first(), entries.first().line);
}

TEST(LogRecordQueue, DropsWhatComesWhileItIsFullAndCountsIt)
{
    LogRecordQueue queue(4);
    // Nothing is taken meanwhile, so 1 to 4 fill the queue and 5 and 6 are refused.
    for (int num = 1; num <= 6; ++num)
        EXPECT_EQ(queue.push({QDateTime(), "score.on", {{"num", num}}}), num <= 4) << num;
    LogRecordQueue::Batch batch = queue.take();
    ASSERT_EQ(batch.records.size(), 4u);
    // The newcomers are dropped, not the oldest: the last record kept is number 4.
    EXPECT_EQ(toJson(batch.records.back().fields).value(QStringLiteral("num")).toInt(), 4);
    EXPECT_EQ(batch.dropped, 2);
    // Refused records are numbered too, 4 + 2 = 6. Otherwise a wait for the latest record would
    // not be met when that one was dropped.
    EXPECT_EQ(batch.upTo, 6u);
    EXPECT_TRUE(queue.push({QDateTime(), "score.on", {}})) << "room again once taken";
    // Taking a batch is not enough; its records count as done once markDone() has been told.
    EXPECT_FALSE(queue.waitDone(0));
    // The first batch was not marked by itself. Marking up to the end of the second covers both.
    queue.markDone(queue.take().upTo);
    EXPECT_TRUE(queue.waitDone(0));
    queue.stop();
    // No other thread is here to push, so a take that went on waiting after stop() would hang the
    // test.
    EXPECT_TRUE(queue.take().isEmpty());
}

TEST(VenueLog, WritesOrCountsEveryRecordOfAFlood)
{
    QTemporaryDir temp;
    const LogFolder folder(temp.path());
    FakeWallClock clock;
    {
        VenueLog log(folder, {}, clock, {4, std::chrono::seconds(30)});
        // How many records get through depends on how the threads happen to run, so the test
        // checks the sum and not the split: 15,000 written and 5,000 counted would pass.
        for (int num = 1; num <= 20000; ++num)
            log.record(LogKinds::ScoreOn, {{"num", num}});
        ASSERT_TRUE(log.waitUntilWritten(10000));
    }
    // Read once the log is destroyed, so that a loss it notes while closing is in the file.
    const QList<LogEntry> entries = readAll(folder);
    qint64 scores = 0;
    qint64 dropped = 0;
    for (const LogEntry& entry : entries) {
        if (entry.kind == QLatin1String("score.on"))
            ++scores;
        else if (entry.kind == QLatin1String("log.records-lost"))
            dropped += entry.fields.value(QStringLiteral("records")).toInteger();
    }
    EXPECT_EQ(scores + dropped, 20000) << "every record written or counted";
}

TEST(VenueLog, AFolderThatCannotBeWrittenIsReportedOnceAndCountedWhenItCanAgain)
{
    QTemporaryDir temp;
    const QString blocked = temp.filePath(QStringLiteral("logs"));
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    FakeWallClock clock;
    VenueLog log(LogFolder(blocked), {}, clock, {1000, std::chrono::milliseconds(0)});
    QSignalSpy reported(&log, &VenueLog::cannotWrite);

    // Waiting after each record makes five separate attempts to write. Queued together they could
    // fail as one batch, and a single report would prove nothing.
    for (int num = 1; num <= 5; ++num) {
        log.record(LogKinds::ScoreOn, {{"num", num}});
        ASSERT_TRUE(log.waitUntilWritten(10000));
    }
    // Emitted on the writer thread before it is done with the record: the spy has it.
    EXPECT_EQ(reported.size(), 1) << "said once, not at every record";
    EXPECT_TRUE(reported.first().first().toString().contains(QStringLiteral("logs")));

    ASSERT_TRUE(QFile::remove(blocked));
    log.record(LogKinds::ScoreOn, {{"num", 6}});
    ASSERT_TRUE(log.waitUntilWritten(10000));
    const QList<LogEntry> entries = readAll(LogFolder(blocked));
    // The five records that failed are not written later; they survive as a count, placed ahead of
    // the first record that gets through.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].kind, QStringLiteral("log.records-lost"));
    EXPECT_EQ(entries[0].fields.value(QStringLiteral("records")).toInt(), 5);
    EXPECT_EQ(entries[1].fields.value(QStringLiteral("num")).toInt(), 6);
}

TEST(VenueLog, RecordsNothingOfAnAreaItsCategorySilences)
{
    QTemporaryDir temp;
    FakeWallClock clock;
    // Switches off the info level of the scores category alone, so the generator record below
    // still passes.
    QLoggingCategory::setFilterRules(QStringLiteral("lumivane.scores.info=false"));
    {
        VenueLog log(LogFolder(temp.path()), {}, clock);
        log.record(LogKinds::ScoreOn, {{"num", 1}});
        log.record(LogKinds::GeneratorStart);
        ASSERT_TRUE(log.waitUntilWritten(10000));
    }
    // Filter rules hold for the whole process; left in place, they would silence the scores of
    // tests run after this one.
    QLoggingCategory::setFilterRules(QString());
    const QList<LogEntry> entries = readAll(LogFolder(temp.path()));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].kind, QStringLiteral("generator.start"));
}

TEST(LogReader, SkipsAndCountsDamagedLinesAndReadsFromTheFilterOn)
{
    QTemporaryDir temp;
    const LogFolder folder(temp.path());
    const QDateTime nine(Today, QTime(9, 0), Qt::OffsetFromUTC, 7200);
    QFile day(folder.filePath(Today, 1));
    ASSERT_TRUE(day.open(QIODevice::WriteOnly));
    // Six good lines, one a minute, from 09:00 to 09:05.
    for (int minute = 0; minute < 6; ++minute)
        day.write(LogLine::format(nine.addSecs(minute * 60), "score.on", {{"num", minute}}));
    const QByteArray cut = LogLine::format(nine.addSecs(400), "score.on", {{"num", 99}});
    day.write(cut.left(cut.size() / 2) + '\n'); // a power loss in the middle of a line
    day.write(LogLine::format(nine.addSecs(500), "program.start", {}));
    // Twenty bytes reach as far as {"time":"2024-05-04T, so not even the time is whole.
    day.write(cut.left(20)); // and at the very end, without a line end
    day.close();
    QFile earlier(folder.filePath(Today.addDays(-3), 1));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("not the log's\n");
    earlier.close();

    int damaged = -1;
    // Six scores and program.start are read; the two cut lines and the foreign one of three days
    // ago are counted.
    EXPECT_EQ(readAll(folder, &damaged).size(), 7);
    EXPECT_EQ(damaged, 3);

    LogFilter fromThree;
    // 09:03, so minutes 3, 4 and 5 remain. program.start at 09:08:20 is late enough but is not in
    // the score area.
    fromThree.since = nine.addSecs(180);
    fromThree.kinds = {QStringLiteral("score")};
    QList<int> nums;
    damaged = LogReader(folder).read(
        fromThree, [&](LogEntry&& entry) { nums << entry.fields.value(QStringLiteral("num")).toInt(); });
    EXPECT_EQ(nums, (QList<int>{3, 4, 5}));
    EXPECT_EQ(damaged, 2) << "the file of three days ago is not opened";
}
