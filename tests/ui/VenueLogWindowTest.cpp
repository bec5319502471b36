// "Venue log" driven headless: the last hours newest first, the filters by kind, unit and
// competitor number, records added while it is open, damaged lines counted, and the zip
// for support.
#include "ui/VenueLogWindow.h"

#include "FakeWallClock.h"
#include "NamedControl.h"
#include "ScriptedOperator.h"

#include "core/LogKinds.h"
#include "core/VenueLog.h"
#include "ui/VenueLogModel.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Runs the log window on a real log in a temporary folder, with a fake clock deciding the time of
// each record. SetUp() writes six records and waits until they are on disk; a test then calls
// open() and compares what listed() reads from the table's model. The save callback reads zipPath
// and fills suggested in the fixture, so a test steers the file dialog through those two fields.
// New records and the zip arrive later than the call that asks for them, so tests wait for their
// effect.
class VenueLogWindowTest : public ::testing::Test {
protected:
    // A morning at the venue: one record of yesterday, then ten hours ago a few of today.
    void SetUp() override
    {
        // Read once, so that all the records lie at fixed distances from the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        // Twenty hours back is outside the twelve hours first listed but inside the 24 that a test
        // later asks for.
        clock.set(now.addSecs(-20 * 3600));
        log.record(LogKinds::ScoreOn, {{"num", 5}});
        clock.set(now.addSecs(-10 * 3600));
        log.record(LogKinds::GeneratorStart, {{"meet", 1}});
        // Each step gives the next record its own time, so newest first has one right order. Two
        // steps lie between the score going on and off, matching its shownSeconds of 2.0.
        clock.advance(1000);
        log.record(LogKinds::ScoreOn, {{"num", 214}, {"name", QStringLiteral("A B")}});
        clock.advance(1000);
        log.record(LogKinds::ResultScreen, {{"unit", QStringLiteral("F1")}});
        clock.advance(1000);
        log.record(LogKinds::ScoreOff, {{"num", 214}, {"shownSeconds", 2.0}});
        clock.advance(1000);
        log.record(LogKinds::ScoreOn, {{"num", 31}});
        // record() does not wait for the file, so without this a test could open the window, or
        // append to the day's file, before the records are there.
        ASSERT_TRUE(log.waitUntilWritten(10000));
        // Puts the clock back to the present, from which the window counts its hours.
        clock.set(now);
    }

    // Left to each test instead of SetUp(), since one of them has to damage the file first.
    void open()
    {
        window = std::make_unique<VenueLogWindow>(
            VenueLogWindowServices{log, clock, answers,
                                   [this](const QString& suggestedName) {
                                       // Runs at the click, not at opening, so a test can change
                                       // zipPath while the window is open. An empty path stands
                                       // for a cancelled dialog.
                                       suggested = suggestedName;
                                       return zipPath;
                                   },
                                   [] {
                                       return QList<SupportDocument>{{QStringLiteral("version.txt"), "Lumivane"}};
                                   }});
        window->show();
    }
    template <typename T>
    T* control(const char* name) const
    {
        return namedControl<T>(*window, name);
    }
    // The kinds and numbers listed, top to bottom, as "kind num" ("kind" without a number).
    QStringList listed() const
    {
        // Holds only while the table shows this model directly; with a proxy model in between the
        // cast would be invalid.
        const auto* model = static_cast<const VenueLogModel*>(control<QTableView>("grdLog")->model());
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            const LogEntry& entry = model->entry(row);
            const QJsonValue num = entry.fields.value(QStringLiteral("num"));
            // A missing number has to be tested for, because toInt() would turn it into 0 and list
            // "generator.start 0".
            rows << (num.isUndefined() ? entry.kind : entry.kind + QLatin1Char(' ') + QString::number(num.toInt()));
        }
        return rows;
    }

    // The order matters: the log is built from the folder and the clock, and the window, declared
    // last, is destroyed before everything it uses.
    QTemporaryDir temp;
    FakeWallClock clock;
    VenueLog log{LogFolder(temp.filePath(QStringLiteral("logs"))), {}, clock};
    ScriptedOperator answers;
    QString zipPath;
    QString suggested;
    std::unique_ptr<VenueLogWindow> window;
};

} // namespace

TEST_F(VenueLogWindowTest, ListsTheLastHoursNewestFirstFilteredByKindUnitAndNumber)
{
    open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmVenueLog"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Venue log"));
    const QStringList all{"score.on 31", "score.off 214", "screen.results", "score.on 214", "generator.start"};
    EXPECT_EQ(listed(), all) << "the last twelve hours";
    EXPECT_TRUE(control<QLabel>("lblSkipped")->text().isEmpty());

    auto* kind = control<QComboBox>("cboKind");
    auto* unit = control<QLineEdit>("txtUnit");
    auto* num = control<QLineEdit>("txtNum");
    // The entry "score" covers both score.on and score.off, so three of the five records remain.
    kind->setCurrentIndex(kind->findText(QStringLiteral("score")));
    EXPECT_EQ(listed(), (QStringList{"score.on 31", "score.off 214", "score.on 214"}));
    kind->setCurrentIndex(kind->findText(QStringLiteral("score.off")));
    EXPECT_EQ(listed(), QStringList{"score.off 214"});
    // Back to the wider kind, to show that kind and number narrow the list together.
    kind->setCurrentIndex(kind->findText(QStringLiteral("score")));
    QTest::keyClicks(num, QStringLiteral("214"));
    EXPECT_EQ(listed(), (QStringList{"score.off 214", "score.on 214"}));
    num->clear();
    kind->setCurrentIndex(0);
    // Lower case on purpose: it still has to find the record stored with F1.
    QTest::keyClicks(unit, QStringLiteral("f1"));
    EXPECT_EQ(listed(), QStringList{"screen.results"});
    QTest::keyClicks(num, QStringLiteral("x"));
    EXPECT_TRUE(num->text().isEmpty()) << "a number only";
    unit->clear();
    EXPECT_EQ(listed(), all);

    // Now the record from twenty hours ago counts too: five and one make six, with the oldest at
    // the bottom.
    control<QSpinBox>("spinHours")->setValue(24);
    EXPECT_EQ(listed().size(), 6);
    EXPECT_EQ(listed().last(), QStringLiteral("score.on 5"));
}

TEST_F(VenueLogWindowTest, AddsNewRecordsOnTopAsTheyAreWritten)
{
    open();
    QTest::keyClicks(control<QLineEdit>("txtNum"), QStringLiteral("214"));
    // The clock is not moved between these three, so their order in the list has to follow the
    // order of writing.
    log.record(LogKinds::ScoreOn, {{"num", 99}});
    log.record(LogKinds::ScoreOn, {{"num", 214}});
    log.record(LogKinds::ScoreOff, {{"num", 214}});
    // Two matching records from the morning and two new ones make four; 99 does not pass the
    // filter.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed().size() == 4; }, 10000)) << listed().join(", ").toStdString();
    EXPECT_EQ(listed(), (QStringList{"score.off 214", "score.on 214", "score.off 214", "score.on 214"}));
    control<QLineEdit>("txtNum")->clear();
    EXPECT_EQ(listed().first(), QStringLiteral("score.off 214"));
    EXPECT_EQ(listed().size(), 8) << "the record of 99 is kept for when the filter changes";
}

TEST_F(VenueLogWindowTest, SaysHowManyDamagedLinesItSkipped)
{
    // Done before open(), so the window meets the bad line on its first reading. Appending keeps
    // the five good records listed at the end.
    const QString file = log.folder().files().last().path;
    QFile day(file);
    ASSERT_TRUE(day.open(QIODevice::Append));
    day.write("{\"time\":\"2024-05-04T14:3\n"); // cut off by a power loss
    day.close();
    open();
    EXPECT_EQ(window->damagedLines(), 1);
    EXPECT_EQ(control<QLabel>("lblSkipped")->text(), QStringLiteral("1 damaged line(s) skipped"));
    EXPECT_EQ(listed().size(), 5);
}

TEST_F(VenueLogWindowTest, SavesAZipForSupportWhereTheOperatorSays)
{
    open();
    auto* save = control<QPushButton>("btnSaveForSupport");
    save->click(); // cancelled: no path
    EXPECT_TRUE(suggested.startsWith(QStringLiteral("lumivane-support-")) && suggested.endsWith(QStringLiteral(".zip")))
        << suggested.toStdString();
    EXPECT_TRUE(answers.messages.isEmpty());

    zipPath = temp.filePath(QStringLiteral("support.zip"));
    save->click();
    // The zip is finished some time after the click, and the message is the sign that it is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.messages.isEmpty(); }, 30000));
    EXPECT_EQ(answers.messages.first().caption, QStringLiteral("Save for Support"));
    EXPECT_EQ(answers.messages.first().icon, MessageIcon::Information) << answers.messages.first().text.toStdString();
    EXPECT_GT(QFileInfo(zipPath).size(), 0);
    EXPECT_TRUE(save->isEnabled());

    // The folder "missing" does not exist, so the file cannot be created and the save has to
    // report an error.
    zipPath = temp.filePath(QStringLiteral("missing/support.zip"));
    save->click();
    // The message of the first save is still in the list, so the second one is waited for by
    // count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.messages.size() == 2; }, 30000));
    EXPECT_EQ(answers.messages.last().icon, MessageIcon::Error);
    EXPECT_TRUE(answers.messages.last().text.contains(QStringLiteral("support.zip")));
}
