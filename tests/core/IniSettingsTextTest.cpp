/*
 * Checks the INI reader and writer against QSettings in both directions, then the reader alone on
 * hand-written and damaged text, and last the operator settings built on top of it. The round trip
 * sends one map of awkward texts through a file: Qt writes and parse() reads, then compose()
 * writes and Qt reads. The last test places a settings file in a sandbox folder and reads it
 * through LumivaneOptions, so it also covers how each setting treats a value it cannot use.
 */
#include "core/IniSettingsText.h"

#include "SettingsSandbox.h"

#include "core/LumivaneOptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Texts whose INI form needs quoting, escapes or the '@' rule.
const QStringList awkwardTexts = {
    QString(),
    QStringLiteral("Gym A"),
    QStringLiteral(" leading and trailing "),
    QStringLiteral("a, b; c = d"),
    QStringLiteral("say \"hi\" \\ back"),
    QStringLiteral("two\nlines\r\tand tab"),
    QStringLiteral("@Variant(not really)"),
    QStringLiteral("@@twice"),
    QStringLiteral("Zürich – Ōsaka 体操 🤸"),
    QString(QChar(0x01)) + QStringLiteral("af"),
    QStringLiteral("%percent/slash\\"),
};

QString scratchFile(const QTemporaryDir& folder)
{
    return folder.filePath(QStringLiteral("settings.conf"));
}

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(IniSettingsText, ReadsWhatQtsIniWriterWroteAndQtReadsWhatItWrites)
{
    const QTemporaryDir folder;
    QSettings::SettingsMap values;
    // The space and the second slash make the key itself need escaping, not only its value.
    for (qsizetype i = 0; i < awkwardTexts.size(); ++i)
        values.insert(QStringLiteral("Options/Key %1/Sub").arg(i), awkwardTexts.at(i));
    // A key without a group is kept by Qt under [General], which must not turn up in the key that
    // is read back.
    values.insert(QStringLiteral("TopLevel"), QStringLiteral("at the top"));
    values.insert(QStringLiteral("Ünï/Käy"), QStringLiteral("wide key"));

    {
        // The inner scope matters: QSettings writes its pending values at the latest when it is
        // destroyed, and the file is read right after.
        QSettings qt(scratchFile(folder), QSettings::IniFormat);
        for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
            qt.setValue(entry.key(), entry.value());
    }
    EXPECT_EQ(IniSettingsText::parse(fileText(scratchFile(folder))), values);

    QFile::remove(scratchFile(folder));
    QFile file(scratchFile(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(IniSettingsText::compose(values));
    // Closing flushes the buffered text, so Qt finds the whole file.
    file.close();
    QSettings qt(scratchFile(folder), QSettings::IniFormat);
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        EXPECT_EQ(qt.value(entry.key()), entry.value()) << entry.key().toStdString();
    // The loop looks only for expected keys; the count also catches extra ones.
    EXPECT_EQ(qt.allKeys().size(), values.size());
}

TEST(IniSettingsText, ReadsHandWrittenAndDamagedText)
{
    // Some cases show rules that are easy to break. [general] means no group, while [%General] is
    // a real group of that name. An unquoted comma makes a list, but "b, c" in quotes stays one
    // entry. \x41 is hexadecimal and \102 octal, giving AB, and the unknown \q is dropped. A quote
    // left open swallows the rest, so Lost is no key, and @Invalid() leaves its key out.
    const struct {
        const char* text;
        QSettings::SettingsMap expected;
    } cases[] = {
        {"\xEF\xBB\xBF[Options]\r\nA=1\r\n; a comment\r\nB = two words  ; and a remark\r\n",
         {{"Options/A", "1"}, {"Options/B", "two words"}}},
        {"[general]\nA=top\n[%General]\nB=in a section called General\n",
         {{"A", "top"}, {"General/B", "in a section called General"}}},
        {"[Options\nA=no closing bracket\nnot a setting\n=no key\n", {{"Options/A", "no closing bracket"}}},
        {"[S]\nA=\"quoted, with \\\"quotes\\\"\nand a line end\"\nB=x\n",
         {{"S/A", "quoted, with \"quotes\"\nand a line end"}, {"S/B", "x"}}},
        {"[S]\nList=a, \"b, c\" ,d\nHex=\\x41\\102\\q\nEnd=trailing\\",
         {{"S/List", QStringList{"a", "b, c", "d"}}, {"S/Hex", "AB"}, {"S/End", "trailing"}}},
        {"[S]\nContinued=first \\\r\nsecond\nNext=1\n", {{"S/Continued", "first second"}, {"S/Next", "1"}}},
        {"[S]\nOpen=\"never closed\nLost=1\n", {{"S/Open", "never closed\nLost=1\n"}}},
        {"[S]\nNothing=@Invalid()\nWrapped=@String(text)\nBytes=@ByteArray(raw)\n",
         {{"S/Wrapped", "text"}, {"S/Bytes", "raw"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniSettingsText::parse(QByteArrayView(c.text)), c.expected) << c.text;
}

// A serialised value in the settings file is not decoded: a few damaged bytes there made
// the program reserve gigabytes while starting. It reads as text, and the setting as its
// default.
TEST(IniSettingsText, SerialisedValuesStayTextAndSettingsFallBackToTheirDefaults)
{
    const SettingsSandbox sandbox;
    // QFile does not create missing folders, so opening the file would fail without this.
    QDir(sandbox.folder()).mkpath(QString::fromLatin1(SettingsKey::Organization));
    QFile file(sandbox.folder() + u'/' + QString::fromLatin1(SettingsKey::Organization)
               + QStringLiteral("/Lumivane.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The doubled backslashes are C++ escapes; the file itself holds single ones, such as \0.
    file.write("[Options]\n"
               "RefreshInterval=@Variant(\\0\\0\\0\\t(f\\x1\\0\\0\\0\\x1\\0\\0\\0)\n"
               "CycleRate=@DateTime(\\0\\0\\0\\x10\\0)\n"
               "UnitID=\"@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\"\n");
    file.close();

    const OperatorSettings settings = LumivaneOptions(SettingsKey::lumivane()).readOperatorSettings();
    // The text is no number, so both numeric settings take their defaults. UnitID is a text
    // setting and keeps the raw value, which shows that it was not decoded.
    EXPECT_EQ(settings.RefreshInterval, 60);
    EXPECT_EQ(settings.CycleRate, 20);
    EXPECT_TRUE(settings.UnitID.startsWith(QStringLiteral("@Variant(")));
}
