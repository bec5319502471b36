/*
 * Checks the packed schema version and the catalogue of table builders against values written out
 * by hand. A version is one quint32 with a byte for each part; the tests turn it into text with
 * versionText and back with parseVersionText, and both directions must agree. The catalogue tests
 * run the builders and compare names, order and field counts, so a changed table definition needs
 * its expected values changed here too.
 */
#include "db/SchemaCatalog.h"

#include <gtest/gtest.h>

using namespace lumivane;

TEST(SchemaVersion, IsFiveNineSixZero)
{
    EXPECT_EQ(schemaVersion(), 0x05090600u);
    // The same number in decimal: 5 * 16777216 + 9 * 65536 + 6 * 256 + 0 = 84477440.
    EXPECT_EQ(schemaVersion(), 84477440u);
    EXPECT_EQ(schemaVersionText(), QStringLiteral("5.9.6.0"));
}

TEST(SchemaVersion, FormatsEveryStoredValueByteByByte)
{
    // The rows reach both ends of the range. 0x85090600 sets the top bit, so its first byte must
    // read 133 and not turn negative.
    const struct {
        quint32 stored;
        const char* text;
    } cases[] = {
        {0u, "0.0.0.0"},          {0xFFFFFFFFu, "255.255.255.255"},
        {0x05090500u, "5.9.5.0"}, {0x85090600u, "133.9.6.0"},
        {0x00000001u, "0.0.0.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(versionText(c.stored), QString::fromLatin1(c.text));
        quint32 parsed = 0;
        ASSERT_TRUE(parseVersionText(QString::fromLatin1(c.text), parsed)) << c.text;
        EXPECT_EQ(parsed, c.stored);
    }
}

TEST(SchemaVersion, ParsingRefusesWhatIsNotFourBytes)
{
    // In order: three parts, five parts, a part above 255, a letter, no text, and a sign.
    for (const char* text : {"5.9.6", "5.9.6.0.1", "256.0.0.0", "5.9.x.0", "", "-1.0.0.0"}) {
        quint32 parsed = 0;
        EXPECT_FALSE(parseVersionText(QString::fromLatin1(text), parsed)) << text;
    }
}

TEST(schemaTables, ListsTheCatalogueInOrderWithItsFieldCounts)
{
    const struct {
        const char* name;
        int fields;
    } catalogue[] = {
        {"Category", 3},    {"Countries", 2},   {"DBVersion", 1},   {"EmailTemplates", 2}, {"Events", 56},
        {"Gyms", 22},       {"Coaches", 16},    {"Host", 57},       {"JudgeDuties", 1},    {"Judges", 26},
        {"Labels", 29},     {"LabelSetup", 7},  {"Levels", 9},      {"DefAges", 9},        {"DBonus", 21},
        {"Meets", 40},      {"Gymnasts", 189},  {"CoachAttend", 3}, {"Budgets", 3},        {"Attend", 31},
        {"AgeGrp", 10},     {"AgeDate", 5},     {"NextID", 7},      {"PartAwrd", 37},      {"Renumber", 18},
        {"ReportQueue", 8}, {"Roster", 21},     {"Rotations", 14},  {"ScoreApps", 2},      {"ScoreQueue", 23},
        {"QueueDone", 2},   {"SessAgeGrp", 11}, {"Sessions", 11},   {"JudgePanels", 6},    {"States", 3},
        {"Transact", 9},    {"Triggers", 7},
    };
    const auto& tables = schemaTables();
    // Stops on a wrong size, since the loop indexes both lists up to 36.
    ASSERT_EQ(tables.size(), 37);
    for (int i = 0; i < 37; ++i) {
        const TableDefinition table = tables.at(i).builder();
        EXPECT_EQ(tables.at(i).name, QString::fromLatin1(catalogue[i].name));
        EXPECT_EQ(table.name, tables.at(i).name);
        EXPECT_EQ(table.fields.size(), catalogue[i].fields) << catalogue[i].name;
    }
}

TEST(schemaTables, GymnastsHoldsTheEventRunsInDictionaryOrder)
{
    // Gymnasts is number 16 counted from zero; a table put in before it moves the index.
    const TableDefinition gymnasts = schemaTables().at(16).builder();
    QStringList names;
    for (const FieldDefinition& field : gymnasts.fields)
        names << field.name;
    const qsizetype first = names.indexOf(QStringLiteral("E1S1"));
    ASSERT_GT(first, 0);
    EXPECT_EQ(names.mid(first, 10), (QStringList{QStringLiteral("E1S1"), QStringLiteral("E1S2"), QStringLiteral("E1S3"),
                                                 QStringLiteral("E1S4"), QStringLiteral("E1S5"), QStringLiteral("E1S6"),
                                                 QStringLiteral("E1S7"), QStringLiteral("E1Adj"),
                                                 QStringLiteral("E1Final"), QStringLiteral("E2S1")}));
    // indexOf gives -1 for a missing name, so two missing names compare -1 with 0 and still fail.
    EXPECT_EQ(names.indexOf(QStringLiteral("E7AAFinal")), names.indexOf(QStringLiteral("E7Adj")) + 1);
    EXPECT_EQ(names.last(), QStringLiteral("TwoAttempts"));
}
