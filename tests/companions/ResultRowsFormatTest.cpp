// How lumivane-results writes rows: tabs, CSV quoted as RFC 4180 says, JSON.
#include "ResultRowsFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace lumivane;

namespace {

const QList<ResultsRow> Rows{
    {QStringLiteral("1"), QStringLiteral("J Smith"), QStringLiteral("Gym A"), QStringLiteral("38.125")},
    {QStringLiteral("2"), QStringLiteral("R O'Neil"), QStringLiteral("Prairie \"Wind\", Tumbling"),
     QStringLiteral("9.500")},
    {QStringLiteral("3"), QString(), QStringLiteral("Tab\there"), QStringLiteral("0.000")}};

TEST(ResultRowsFormat, EachFormatWritesEveryRow)
{
    EXPECT_EQ(formatResultRows(Rows, ResultRowsFormat::Tsv),
              QStringLiteral("1\tJ Smith\tGym A\t38.125\n2\tR O'Neil\tPrairie \"Wind\", Tumbling\t9.500\n"
                             "3\t\tTab here\t0.000\n"));
    EXPECT_EQ(formatResultRows(Rows, ResultRowsFormat::Csv),
              QStringLiteral("place,name,team,score\r\n1,J Smith,Gym A,38.125\r\n"
                             "2,R O'Neil,\"Prairie \"\"Wind\"\", Tumbling\",9.500\r\n3,,Tab\there,0.000\r\n"));
    const QJsonArray json = QJsonDocument::fromJson(formatResultRows(Rows, ResultRowsFormat::Json).toUtf8()).array();
    ASSERT_EQ(json.size(), 3);
    EXPECT_EQ(json.at(1).toObject().value(QStringLiteral("team")).toString(), Rows.at(1).Team);
    EXPECT_EQ(json.at(0).toObject().value(QStringLiteral("place")).toString(), QStringLiteral("1"));
    EXPECT_EQ(json.at(2).toObject().value(QStringLiteral("score")).toString(), QStringLiteral("0.000"));

    EXPECT_EQ(formatResultRows({}, ResultRowsFormat::Tsv), QString());
    EXPECT_EQ(formatResultRows({}, ResultRowsFormat::Csv), QStringLiteral("place,name,team,score\r\n"));
    EXPECT_EQ(formatResultRows({}, ResultRowsFormat::Json).trimmed(), QStringLiteral("[\n]"));
}

TEST(ResultRowsFormat, OnlyTheThreeFormatsAreKnown)
{
    EXPECT_EQ(resultRowsFormat(QStringLiteral("tsv")), ResultRowsFormat::Tsv);
    EXPECT_EQ(resultRowsFormat(QStringLiteral("csv")), ResultRowsFormat::Csv);
    EXPECT_EQ(resultRowsFormat(QStringLiteral("json")), ResultRowsFormat::Json);
    EXPECT_EQ(resultRowsFormat(QStringLiteral("TSV")), std::nullopt);
    EXPECT_EQ(resultRowsFormat(QString()), std::nullopt);
}

} // namespace
