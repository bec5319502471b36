// Reading result requests field by field and their lists item by item, as stored requests
// have always been read.
#include "results/RequestText.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace lumivane;

namespace {

// Fields count from 1. An empty result can mean an empty field, a missing one or field 0, so a
// caller can't tell these apart from the result alone.
TEST(RequestText, FieldIsTheTextAfterTheKthOpeningBracketUpToTheNextClosingOne)
{
    const QString request = QStringLiteral("[F1][Level 5 Vault][Events][Vault][1][][x]");
    const struct {
        QString request;
        int field;
        QString expected;
    } cases[] = {
        {request, 1, QStringLiteral("F1")},
        {request, 2, QStringLiteral("Level 5 Vault")},
        {request, 3, QStringLiteral("Events")},
        {request, 6, QString()},           // present and empty
        {request, 7, QStringLiteral("x")}, // the last field
        {request, 8, QString()},           // fewer "[" than asked for
        {request, 27, QString()},
        {request, 0, QString()},
        {QString(), 1, QString()},
        {QStringLiteral("[a][b"), 2, QStringLiteral("b")}, // not closed: up to the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(requestField(c.request, c.field), c.expected) << qPrintable(c.request) << " field " << c.field;
}

// Each call moves the text before the first comma into the item and shortens the list. "a,b," goes
// to "b," and then to an empty list, so the trailing comma yields no third item.
TEST(RequestText, PopListItemTakesItemsOffTheFrontUntilTheListIsEmpty)
{
    const struct {
        QString list;
        QStringList items;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("2010-08-31"), {QStringLiteral("2010-08-31")}},
        {QStringLiteral("a,b,c"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a,b,"), {QStringLiteral("a"), QStringLiteral("b")}}, // a trailing comma adds nothing
        {QStringLiteral(",a"), {QString(), QStringLiteral("a")}},
        {QStringLiteral("a,,b"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral(","), {QString()}},
    };
    for (const auto& c : cases) {
        // popListItem changes the list it is given, so it works on a copy of the constant case.
        QString list = c.list;
        QStringList items;
        QString item;
        // The return value has to end the loop, not an empty item: ",a" yields an empty item first
        // and "a" after it.
        while (popListItem(list, item))
            items << item;
        EXPECT_EQ(items, c.items) << qPrintable(c.list);
        EXPECT_TRUE(list.isEmpty());
        EXPECT_FALSE(popListItem(list, item)) << "an empty list yields nothing";
    }
}

// The empty request counts as well formed, and so does an empty field; a bracket nested inside a
// field does not.
TEST(RequestText, OnlyBracketedFieldsWithNothingBetweenThemAreWellFormed)
{
    const struct {
        const char* request;
        bool wellFormed;
    } cases[] = {
        {"[F1][Title][Events][]", true}, {"", true},       {"[F1][Title", false}, // not closed
        {"[F1]Title]", false},                                                    // closed without opening
        {"[F1] [Title]", false},                                                  // text between fields
        {"[F1][Ti[tle]]", false},        {"x[F1]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWellFormedRequest(QString::fromUtf8(c.request)), c.wellFormed) << c.request;
}

// Brackets kept in the title would shift the later fields: in "[F1][[Level] 5][Team][1]" the third
// opening bracket is followed by "Level", not "Team". The last argument brings its own brackets
// and is appended unchanged.
TEST(RequestText, ARequestLineLeavesBracketsOutOfTheTitle)
{
    const QString line = requestLine(QStringLiteral("F1"), QStringLiteral("[Level] 5"), QStringLiteral("[Team][1]"));
    EXPECT_EQ(line, QStringLiteral("[F1][Level 5][Team][1]"));
    EXPECT_EQ(requestField(line, 3), QStringLiteral("Team"));
    // An empty first field still gets its brackets, so the title remains field 2.
    EXPECT_EQ(requestLine(QString(), QStringLiteral("All"), QStringLiteral("[Events]")),
              QStringLiteral("[][All][Events]"));
}

} // namespace
