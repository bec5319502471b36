// The tie-marking walk that both rankings share, on lists already in ranked order.
#include "tiebreak/TieMarking.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

// Has just what the walk writes, Status and Mark, besides the two values that the test's
// comparisons read. Status starts at 99, which no case expects, so a record that the walk passes
// over shows up.
struct Record {
    Record(double score, double key) : score(score), key(key) {}

    double score;
    double key;
    int Status = 99;
    QString Mark;
};

struct WalkCase {
    const char* name;
    QList<Record> ranked; // score and key of each record, best first
    QList<int> statuses;
    QStringList marks;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const WalkCase& walk, std::ostream* out)
{
    *out << walk.name;
}

class TieMarkingWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(TieMarkingWalk, GivesEachRecordItsStatusAndMark)
{
    // A copy, since the parameter is const and the walk writes into the records.
    QList<Record> ranked = GetParam().ranked;
    // The first comparison tells whether two records are tied at all, the second whether their
    // keys leave the tie unbroken.
    markTies(
        ranked, [](const Record& a, const Record& b) { return a.score == b.score; },
        [](const Record& a, const Record& b) { return a.key == b.key; });
    QList<int> statuses;
    QStringList marks;
    for (const Record& record : ranked) {
        statuses << record.Status;
        marks << record.Mark;
    }
    EXPECT_EQ(statuses, GetParam().statuses);
    EXPECT_EQ(marks, GetParam().marks);
}

// In UnbrokenThenSeparated the first record equals the next in score and key and gets 2. The
// second equals the one before but differs in key from the one after, which gives 3, and the last
// closes the tie with -3. The case names become part of the test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TieMarkingWalk,
    ::testing::Values(WalkCase{"Empty", {}, {}, {}}, WalkCase{"OneRecord", {{9.5, 1}}, {0}, {" "}},
                      WalkCase{"NoTies", {{9.5, 1}, {9.4, 1}, {9.3, 1}}, {0, 0, 0}, {" ", " ", " "}},
                      WalkCase{"SeparatedByKeys", {{9.5, 2}, {9.5, 1}}, {1, -1}, {"T", "T"}},
                      WalkCase{"EqualKeys", {{9.5, 1}, {9.5, 1}}, {2, -2}, {"*", "*"}},
                      WalkCase{"ThreeEqual", {{9.5, 1}, {9.5, 1}, {9.5, 1}}, {2, 2, -2}, {"*", "*", "*"}},
                      WalkCase{"UnbrokenThenSeparated", {{9.5, 2}, {9.5, 2}, {9.5, 1}}, {2, 3, -3}, {"*", "*", "T"}},
                      WalkCase{"SeparatedThenUnbroken", {{9.5, 2}, {9.5, 1}, {9.5, 1}}, {1, 2, -2}, {"T", "*", "*"}},
                      WalkCase{"SeparatedTwice", {{9.5, 3}, {9.5, 2}, {9.5, 1}}, {1, 1, -1}, {"T", "T", "T"}},
                      WalkCase{"TiesApartFromEachOther",
                               {{9.9, 1}, {9.5, 2}, {9.5, 2}, {9.5, 1}, {9.1, 1}, {9.0, 1}, {9.0, 1}},
                               {0, 2, 3, -3, 0, 2, -2},
                               {" ", "*", "*", "T", " ", "*", "*"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
