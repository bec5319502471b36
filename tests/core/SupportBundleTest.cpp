// What goes to support: a zip any unzip program reads (checked with Python's zipfile), the
// log files and the documents in it, no password among the settings, and no half-written
// file when saving fails. And what the log gathers besides the program's own records: the
// operator's messages with their answers, and Qt's warnings.
#include "core/SupportBundle.h"

#include "RecordingEventLog.h"
#include "ScriptedOperator.h"
#include "SettingsSandbox.h"

#include "core/LogFolder.h"
#include "core/LogLine.h"
#include "core/LoggedOperatorMessages.h"
#include "core/QtMessageCapture.h"
#include "core/SettingsKey.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Python's zipfile as an independent reader: the names in the zip, and then for each name
// asked for, its contents; testzip() checks every entry's checksum.
QJsonObject readZip(const QString& path, const QStringList& names)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    EXPECT_FALSE(python.isEmpty());
    QProcess process;
    process.start(python,
                  QStringList{QStringLiteral("-c"),
                              QStringLiteral("import json, sys, zipfile\n"
                                             "z = zipfile.ZipFile(sys.argv[1])\n"
                                             "assert z.testzip() is None\n"
                                             "print(json.dumps({'names': z.namelist(),\n"
                                             "  'contents': {n: z.read(n).decode() for n in sys.argv[2:]}}))\n"),
                              path}
                      + names);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

} // namespace

TEST(SupportBundle, ZipsTheLogsAndDocumentsForAnyUnzipProgram)
{
    SettingsSandbox sandbox;
    QTemporaryDir temp;
    const LogFolder logs(temp.filePath(QStringLiteral("logs")));
    ASSERT_TRUE(QDir().mkpath(logs.path()));
    const QDate day(2024, 5, 4);
    QByteArray busyDay;
    for (int num = 1; num <= 20000; ++num)
        busyDay += LogLine::format(QDateTime(day, QTime(9, 0)).addMSecs(num * 1000), "score.on", {{"num", num}});
    for (const auto& [part, contents] : {std::pair{1, busyDay}, std::pair{2, QByteArray("{}\n")}}) {
        QFile file(logs.filePath(day, part));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    SettingsKey lumivane = SettingsKey::lumivane();
    lumivane.writeString(QStringLiteral("Options/HttpPort"), QStringLiteral("8080"));
    lumivane.writeString(QStringLiteral("Options/DatabasePassword"), QStringLiteral("hunter2"));
    const QByteArray settings = SupportBundle::settingsText(lumivane);
    EXPECT_TRUE(settings.contains("Options/HttpPort = 8080\n")) << settings.toStdString();
    EXPECT_FALSE(settings.contains("hunter2")) << "nothing that speaks of a password";

    const QString zipPath = temp.filePath(QStringLiteral("support.zip"));
    const QString error =
        SupportBundle::write(zipPath, logs,
                             {{QStringLiteral("version.txt"), SupportBundle::versionText(QDateTime::currentDateTime())},
                              {QStringLiteral("settings/Lumivane.txt"), settings},
                              {QStringLiteral("units-health.json"), QByteArrayLiteral("{\"units\":[]}")}});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_LT(QFileInfo(zipPath).size(), busyDay.size() / 4) << "compressed";

    const QJsonObject zip =
        readZip(zipPath, {QStringLiteral("logs/lumivane-2024-05-04.jsonl"), QStringLiteral("version.txt")});
    const QJsonArray expectedNames{
        QStringLiteral("version.txt"), QStringLiteral("settings/Lumivane.txt"), QStringLiteral("units-health.json"),
        QStringLiteral("logs/lumivane-2024-05-04.jsonl"), QStringLiteral("logs/lumivane-2024-05-04_002.jsonl")};
    EXPECT_EQ(zip[QStringLiteral("names")].toArray(), expectedNames);
    const QJsonObject contents = zip[QStringLiteral("contents")].toObject();
    EXPECT_EQ(contents[QStringLiteral("logs/lumivane-2024-05-04.jsonl")].toString().toUtf8(), busyDay);
    EXPECT_TRUE(contents[QStringLiteral("version.txt")].toString().startsWith(
        QStringLiteral("Lumivane " LUMIVANE_VERSION_TEXT "\n")));
}

TEST(SupportBundle, LeavesNothingBehindWhenItCannotBeSaved)
{
    QTemporaryDir temp;
    const LogFolder logs(temp.filePath(QStringLiteral("logs")));
    const QString nowhere = temp.filePath(QStringLiteral("missing/support.zip"));
    const QString error = SupportBundle::write(nowhere, logs, {{QStringLiteral("a.txt"), "a"}});
    EXPECT_TRUE(error.contains(QStringLiteral("support.zip"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST(LoggedOperatorMessages, RecordsWhatTheOperatorWasShownAndAnswered)
{
    ScriptedOperator shown;
    shown.taskDialogAnswers = {true};
    RecordingEventLog log;
    LoggedOperatorMessages messages(shown, log);

    messages.showMessage(
        {QStringLiteral("Data Validation Error"), QStringLiteral("Choose a session."), MessageIcon::Error});
    messages.showClosingMessage(
        {QStringLiteral("Kestrova Server Connection"), QStringLiteral("Lost."), MessageIcon::Error}, 15);
    EXPECT_FALSE(messages.askYesNo({QStringLiteral("Remove"), QStringLiteral("Sure?"), MessageIcon::Question}, true));
    EXPECT_TRUE(messages.askTaskDialog({QStringLiteral("Kestrova Server"),
                                        MessageIcon::Warning,
                                        QStringLiteral("Unable to connect"),
                                        QStringLiteral("Choose another?"),
                                        QStringLiteral("timeout"),
                                        {},
                                        {}}));

    EXPECT_EQ(shown.messages.size(), 2) << "still shown";
    EXPECT_EQ(log.kinds(), (QStringList{"operator.message", "operator.message", "operator.question", "operator.answer",
                                        "operator.question", "operator.answer"}));
    EXPECT_EQ(log.records[0].fields, (QJsonObject{{QStringLiteral("caption"), QStringLiteral("Data Validation Error")},
                                                  {QStringLiteral("text"), QStringLiteral("Choose a session.")},
                                                  {QStringLiteral("icon"), QStringLiteral("error")}}));
    EXPECT_EQ(log.records[1].fields.value(QStringLiteral("closesAfterSeconds")).toInt(), 15);
    EXPECT_EQ(log.records[3].fields.value(QStringLiteral("answer")).toString(), QStringLiteral("no"));
    EXPECT_EQ(log.records[4].fields.value(QStringLiteral("reason")).toString(), QStringLiteral("timeout"));
    EXPECT_EQ(log.records[5].fields.value(QStringLiteral("answer")).toString(), QStringLiteral("yes"));
}

TEST(QtMessageCapture, PutsWarningsInTheLogWhileItLives)
{
    RecordingEventLog log;
    {
        QtMessageCapture capture(log);
        qDebug("a detail nobody keeps");
        qWarning("QSqlDatabase: a warning of a library");
    }
    qWarning("after the capture");
    ASSERT_EQ(log.records.size(), 1);
    EXPECT_EQ(log.records[0].kind, QStringLiteral("program.qt-message"));
    EXPECT_EQ(log.records[0].fields.value(QStringLiteral("level")).toString(), QStringLiteral("warning"));
    EXPECT_EQ(log.records[0].fields.value(QStringLiteral("text")).toString(),
              QStringLiteral("QSqlDatabase: a warning of a library"));
}
