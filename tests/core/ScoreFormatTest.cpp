// Scores written with three decimals and rounded to them: exactly as the text "%.3f" of the
// scoring system writes them and reads them back, half-way values included.
#include "core/ScoreFormat.h"

#include <QList>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace lumivane;

namespace {

// The definition itself: the text as Qt writes a fixed three-decimal number, read back.
QString writtenAsText(double value)
{
    const QString text = QString::number(value, 'f', 3);
    return text == QLatin1String("-0.000") ? QStringLiteral("0.000") : text;
}

TEST(ScoreFormat, WritesAndRoundsLikeTheThreeDecimalText)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {9.5, "9.500"},
        {105.5, "105.500"},
        {0.0, "0.000"},
        {-0.0, "0.000"},
        {8.6875, "8.688"},
        {-1.3125, "-1.313"},
        {0.0625, "0.063"},
        {-0.0004, "0.000"},
        {38.1236, "38.124"},
        {9.8500001, "9.850"},
        {9.8496, "9.850"},
        {-2.5, "-2.500"},
        {1e15, "1000000000000000.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatScore(c.value), QString::fromUtf8(c.text)) << c.value;
        EXPECT_EQ(roundScore(c.value), QString::fromUtf8(c.text).toDouble()) << c.value;
    }
    EXPECT_EQ(formatScore(std::numeric_limits<double>::infinity()), QStringLiteral("0.000"));
    EXPECT_EQ(roundScore(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(ScoreFormat, AgreesWithTheTextForEveryKindOfStoredValue)
{
    QList<double> values;
    QRandomGenerator random(11);
    for (int i = 0; i < 20000; ++i) {
        values << (random.generateDouble() - 0.5) * 400.0;                 // anything
        values << random.bounded(-16000, 16000) / 16.0;                    // sixteenths: half-way values
        values << random.bounded(-200000, 200000) / 1000.0;                // on the grid
        values << random.bounded(-2000000, 2000000) / 10000.0;             // four decimals
        values << double(float(random.bounded(-200000, 200000) / 1000.0)); // single precision
        values << random.bounded(0, 2000) / 1000.0 + 9.0 + 1e-12 * random.bounded(-3, 3);
    }
    for (const double value : values) {
        const QString text = writtenAsText(value);
        ASSERT_EQ(formatScore(value), text) << qPrintable(QString::number(value, 'g', 17));
        ASSERT_EQ(roundScore(value), text.toDouble()) << qPrintable(QString::number(value, 'g', 17));
    }
}

} // namespace
