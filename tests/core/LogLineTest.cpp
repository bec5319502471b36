// One record, one line: the time with its offset, the kind and the fields, read back exactly,
// and every kind of damage a power loss or a stray editor leaves refused.
#include "core/LogLine.h"

#include "core/LogFilter.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <limits>

using namespace lumivane;

namespace {

// Takes "yyyy-MM-ddTHH:mm:ss.zzz": ten characters of date, the T skipped, the rest as time. The
// three digits of milliseconds are required, or the time is invalid. The offset is given apart, so
// the same clock time can be tried at several offsets.
QDateTime at(const QString& text, int offsetSeconds)
{
    return QDateTime(QDate::fromString(text.left(10), Qt::ISODate),
                     QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss.zzz")), Qt::OffsetFromUTC, offsetSeconds);
}

} // namespace

TEST(LogLine, StartsWithTheTimeInMillisecondsAndItsOffsetThenTheKind)
{
    // UTC is written as +00:00, not as Z. The last offset is -19800 seconds: its sign covers the
    // minutes as well, giving -05:30.
    const struct {
        int offset;
        const char* text;
    } cases[] = {{7200, "2024-05-04T14:32:05.123+02:00"},
                 {0, "2024-05-04T14:32:05.123+00:00"},
                 {-(5 * 3600 + 30 * 60), "2024-05-04T14:32:05.123-05:30"}};
    for (const auto& c : cases) {
        const QDateTime time = at(QStringLiteral("2024-05-04T14:32:05.123"), c.offset);
        EXPECT_EQ(LogLine::timeText(time), QLatin1String(c.text));
        const QByteArray line = LogLine::format(time, "score.off", {});
        // Without fields the object closes right after the kind, and the line end belongs to what
        // format() returns.
        EXPECT_EQ(line, QByteArray("{\"time\":\"") + c.text + "\",\"kind\":\"score.off\"}\n");
        // Takes the line as written, with its line end still on.
        EXPECT_EQ(LogLine::leadingTime(line), time);
    }
}

TEST(LogLine, ReadsBackWhatItWrote)
{
    const QDateTime time = at(QStringLiteral("2024-05-04T09:05:00.007"), 3600);
    // One field for each sort of value: whole number, text with quotes, fraction, a number beyond
    // 32 bits, truth value, list and nested JSON. The last two use the names of the line's own
    // time and kind and must not replace them.
    const LogFields fields{{"num", 214},
                           {"name", QStringLiteral("Åsa \"Ace\" Berg")},
                           {"score", 9.325},
                           {"dataId", qint64(1) << 40},
                           {"paused", false},
                           {"text", QStringList{QStringLiteral("a"), QStringLiteral("b\nc")}},
                           {"generators", QJsonArray{QJsonObject{{QStringLiteral("generator"), 1}}}},
                           {"time", QStringLiteral("not mine")},
                           {"kind", QStringLiteral("nor this")}};
    const QByteArray line = LogLine::format(time, "score.on", fields);
    // The order is checked on the bytes, since a QJsonObject sorts its keys and a parsed entry can
    // no longer show it.
    EXPECT_TRUE(line.startsWith(R"({"time":"2024-05-04T09:05:00.007+01:00","kind":"score.on","num":214,"name":)"))
        << "the fields in the order given: " << line.toStdString();
    // The list holds "b\nc", whose line break has to be escaped to keep the record on one line.
    EXPECT_EQ(line.count('\n'), 1) << "one record, one line";

    // parse() is given the line without its line end, hence the last byte taken off.
    const std::optional<LogEntry> entry = LogLine::parse(line.chopped(1));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->time, time);
    // QDateTime compares moments, so 09:05+01:00 equals 08:05 UTC; the offset needs a check of its
    // own.
    EXPECT_EQ(entry->time.offsetFromUtc(), 3600);
    EXPECT_EQ(entry->kind, QStringLiteral("score.on"));
    // The fields called time and kind are missing here: they were left out, not read back as
    // fields.
    const QJsonObject expected{
        {QStringLiteral("num"), 214},
        {QStringLiteral("name"), QStringLiteral("Åsa \"Ace\" Berg")},
        {QStringLiteral("score"), 9.325},
        {QStringLiteral("dataId"), qint64(1) << 40},
        {QStringLiteral("paused"), false},
        {QStringLiteral("text"), QJsonArray{QStringLiteral("a"), QStringLiteral("b\nc")}},
        {QStringLiteral("generators"), QJsonArray{QJsonObject{{QStringLiteral("generator"), 1}}}}};
    EXPECT_EQ(entry->fields, expected);
    // Not the order written: num, name, score and text come first, though dataId was given before
    // text. The others follow sorted by key, as QJsonObject holds them.
    EXPECT_EQ(entry->details(), QStringLiteral("num=214 name=\"Åsa \\\"Ace\\\" Berg\" score=9.325 "
                                               "text=[\"a\",\"b\\nc\"] dataId=1099511627776 "
                                               "generators=[{\"generator\":1}] paused=false"));
}

TEST(LogLine, WritesAnyTextAsJsonThatReadsBackTheSame)
{
    // Empty text, escapes, control characters, letters outside Latin-1, the Unicode line
    // separators and markup. The zero character is added by itself because fromUtf16() stops at
    // the first one it meets.
    const QString texts[] = {
        QString(),
        QStringLiteral("back\\slash and \"quotes\""),
        QStringLiteral("tab\tcarriage\rnew\nline"),
        QString::fromUtf16(u"\u0001\u001f\u007f nul:") + QChar(0) + QStringLiteral("end"),
        QStringLiteral("ÅÄÖ ñ 東京 🤸"),
        QString::fromUtf16(u"\u2028\u2029"),
        QStringLiteral("</script><b>"),
    };
    for (const QString& text : texts) {
        const QByteArray line = LogLine::format(QDateTime::currentDateTime(), "operator.message", {{"text", text}});
        // A line break left unescaped would split the record in two for anything that reads line
        // by line.
        EXPECT_EQ(line.count('\n'), 1) << text.toStdString();
        const std::optional<LogEntry> entry = LogLine::parse(line.chopped(1));
        ASSERT_TRUE(entry) << line.toStdString();
        EXPECT_EQ(entry->fields.value(QStringLiteral("text")).toString(), text) << line.toStdString();
    }
    // JSON has no form for NaN. Written as it is, it would make the whole line unreadable and lose
    // the other fields with it.
    const QByteArray odd = LogLine::format(QDateTime::currentDateTime(), "score.on",
                                           {{"score", std::numeric_limits<double>::quiet_NaN()}});
    ASSERT_TRUE(LogLine::parse(odd.chopped(1))) << "a number JSON cannot hold is written as null";
}

TEST(LogLine, RefusesDamagedLines)
{
    const QByteArray good = LogLine::format(QDateTime::currentDateTime(), "score.on", {{"num", 7}});
    // Beyond the cut lines: JSON that is no object, a missing time or kind, a time that is no time
    // or lacks its milliseconds, and a kind that is no text. The zero bytes need their length
    // given, as the text would otherwise end at the first.
    const QByteArray cases[] = {
        good.left(good.size() / 2), // cut off by a power loss
        good.left(12),
        QByteArray("\0\0\0\0\0\0", 6), // what a file system may leave after a crash
        "[1,2,3]",
        "{\"kind\":\"score.on\"}",
        "{\"time\":\"2024-05-04T14:32:05.123+02:00\"}",
        "{\"time\":\"yesterday\",\"kind\":\"score.on\"}",
        "{\"time\":\"2024-05-04T14:32:05+02:00\",\"kind\":\"score.on\"}",
        "{\"time\":\"2024-05-04T14:32:05.123+02:00\",\"kind\":7}",
    };
    for (const QByteArray& damaged : cases)
        EXPECT_FALSE(LogLine::parse(damaged)) << damaged.toStdString();
    // The counterpart: the same line left whole is accepted, so the cut ones above were refused
    // for the cut.
    EXPECT_TRUE(LogLine::parse(good.chopped(1)));
}

TEST(LogFilter, LetsThroughByTimeKindNumberAndUnit)
{
    const QDateTime noon = at(QStringLiteral("2024-05-04T12:00:00.000"), 7200);
    // Builds an entry so many minutes from noon; a negative number puts it before.
    const auto entry = [&](const char* kind, int minutes, QJsonObject fields) {
        return LogEntry{noon.addSecs(minutes * 60), QString::fromLatin1(kind), std::move(fields), {}};
    };
    // The three stand at 12:05, 12:10 and 11:55. The two scores carry a number but no unit, the
    // screen a unit but no number.
    const LogEntry score = entry("score.off", 5, {{QStringLiteral("num"), 214}});
    const LogEntry screen = entry("screen.results", 10, {{QStringLiteral("unit"), QStringLiteral("F1")}});
    const LogEntry early = entry("score.on", -5, {{QStringLiteral("num"), 214}});

    // The filter's values are since, kinds, number and unit; one left empty sets no condition.
    // Those set must all hold, while one match among several kinds is enough. An entry without the
    // field asked for is held back: the screen has no number, so 214 excludes it. Noon at -01:00
    // reads 09:00 but is the same moment, and 21 does not match 214.
    const struct {
        const char* what;
        LogFilter filter;
        bool score, screen, early;
    } cases[] = {
        {"nothing set", {}, true, true, true},
        {"since noon", {noon, {}, {}, {}}, true, true, false},
        {"since noon elsewhere", {noon.toOffsetFromUtc(-3600), {}, {}, {}}, true, true, false},
        {"an area", {{}, {QStringLiteral("score")}, {}, {}}, true, false, true},
        {"a kind", {{}, {QStringLiteral("score.off")}, {}, {}}, true, false, false},
        {"a part of a kind's name is no area", {{}, {QStringLiteral("sco")}, {}, {}}, false, false, false},
        {"either kind", {{}, {QStringLiteral("score.on"), QStringLiteral("screen")}, {}, {}}, false, true, true},
        {"a number", {{}, {}, 214, {}}, true, false, true},
        {"another number", {{}, {}, 21, {}}, false, false, false},
        {"a unit in any case", {{}, {}, {}, QStringLiteral("f1")}, false, true, false},
        {"all together", {noon, {QStringLiteral("score")}, 214, {}}, true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.filter.matches(score), c.score) << c.what;
        EXPECT_EQ(c.filter.matches(screen), c.screen) << c.what;
        EXPECT_EQ(c.filter.matches(early), c.early) << c.what;
    }
}

TEST(LogFilter, ReadsTheTimesLumivaneLogTakes)
{
    // A fixed present, from which the spans count back: 90m gives 13:30 and 2d gives 2 May at
    // 15:00.
    const QDateTime now(QDate(2024, 5, 4), QTime(15, 0));
    // A date alone means its midnight, a time alone means today, and spaces around the text are
    // ignored.
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"90m", now.addSecs(-90 * 60)},
        {"3h", now.addSecs(-3 * 3600)},
        {"2d", now.addDays(-2)},
        {"2024-05-03 14:30", QDateTime(QDate(2024, 5, 3), QTime(14, 30))},
        {"2024-05-03T14:30:05", QDateTime(QDate(2024, 5, 3), QTime(14, 30, 5))},
        {"2024-05-03", QDateTime(QDate(2024, 5, 3), QTime(0, 0))},
        {"14:30", QDateTime(QDate(2024, 5, 4), QTime(14, 30))},
        {" 09:15:30 ", QDateTime(QDate(2024, 5, 4), QTime(9, 15, 30))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogFilter::parseSince(QString::fromLatin1(c.text), now), c.expected) << c.text;
    // Nothing is guessed from text that half fits: an unknown unit, a minus sign, hour 25, month
    // 13 and an hour without minutes give no time at all.
    for (const char* wrong : {"", "yesterday", "3x", "-3h", "25:00", "2024-13-01", "2024-05-04 14"})
        EXPECT_FALSE(LogFilter::parseSince(QString::fromLatin1(wrong), now)) << wrong;
}
