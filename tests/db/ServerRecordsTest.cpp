/*
 * Runs ServerRecords, the editable list of registered servers, against a sandboxed settings store
 * and compares what it holds in memory with what ServerList reads back from the same key. A test
 * typically saves a starting list, calls loadServers, opens a record with insert or edit, and
 * closes it with post, cancel or leave. An empty result from post or leave means accepted; a
 * refusal carries a message and the field to focus, and the record stays open. Two tests without
 * the fixture cover the static helpers that judge an IP address and turn a scanned address into an
 * entry.
 */
#include "db/ServerRecords.h"

#include "SettingsSandbox.h"

#include <functional>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Gives each test its own sandbox, key and records. The helpers build a new ServerList on every
// call, so they see what was written to the settings rather than what records holds in memory.
class ServerRecordsTest : public ::testing::Test {
protected:
    void save(const QList<RegisteredServer>& servers) { ServerList(key).save(servers); }
    QList<RegisteredServer> saved() const { return ServerList(key).entries(); }
    QStringList savedNames() const
    {
        QStringList names;
        for (const RegisteredServer& server : saved())
            names << server.name;
        return names;
    }

    // Declared first because members are constructed in this order: the sandbox has to be in place
    // before the key and the records that use it, and it is destroyed after them.
    SettingsSandbox sandbox;
    SettingsKey key = SettingsKey::kestrova();
    ServerRecords records{key};
};

// The default IP makes an entry complete by itself, so a test that passes just a name can be
// refused only because of that name.
RegisteredServer server(const char* name, const char* ip = "10.0.0.1", const char* host = "")
{
    return {QString::fromLatin1(name), QString::fromLatin1(ip), QString::fromLatin1(host), QStringLiteral("LAN / WAN")};
}

} // namespace

TEST_F(ServerRecordsTest, LoadsTheNamedEntriesSortedAndMakesTheServerInUseCurrent)
{
    // Saved out of order and with one blank name, which loading drops: four entries go in and
    // three come out. Sorting ignores case; by character code "Gym B" would come before "gym a".
    save({server("Gym B"), server(""), server("gym a"), server("Annex")});
    records.loadServers(QStringLiteral("GYM B"));
    QStringList names;
    for (const RegisteredServer& s : records.records())
        names << s.name;
    EXPECT_EQ(names, QStringList({QStringLiteral("Annex"), QStringLiteral("gym a"), QStringLiteral("Gym B")}));
    EXPECT_EQ(records.current().name, QStringLiteral("Gym B")) << "found ignoring case";

    // A name that is not in the list, like an empty one, falls back to the first record, here
    // "Annex" at index 0.
    records.loadServers(QStringLiteral("Elsewhere"));
    EXPECT_EQ(records.currentIndex(), 0);
    records.loadServers(QString());
    EXPECT_EQ(records.currentIndex(), 0);
}

// Each row is posted as a new entry. Blanks count as nothing entered, and a hostname alone or an
// IP alone is enough. With both name and address missing, the two messages are joined by a line
// break and the focus goes to the name, the first field at fault.
TEST_F(ServerRecordsTest, RefusesIncompleteEntriesWithTheValidationMessage)
{
    const struct {
        RegisteredServer texts;
        const char* message; // empty: accepted
        // Compared only for refused rows; the accepted ones carry Name as a filler.
        ServerRecords::Field focus;
    } cases[] = {
        {{"", "", "", ""},
         "You must enter a name for this server.\nYou must enter an IP Address or Hostname for this server.",
         ServerRecords::Field::Name},
        {{"  ", "10.0.0.1", "", ""}, "You must enter a name for this server.", ServerRecords::Field::Name},
        {{"Gym", "", "  ", ""}, "You must enter an IP Address or Hostname for this server.", ServerRecords::Field::IP},
        {{"Gym", "10.0.0", "", ""}, "Invalid IP Address", ServerRecords::Field::IP},
        {{"Gym", "", "scorepc", ""}, "", ServerRecords::Field::Name},
        {{"Gym", "10.0.0.9", "", ""}, "", ServerRecords::Field::Name},
    };
    for (const auto& c : cases) {
        // A new sandbox per row, with a local records hiding the fixture's. The last two rows both
        // post "Gym"; in a shared list the second would be a duplicate and the expected size of 1
        // would not hold.
        SettingsSandbox fresh;
        ServerRecords records(SettingsKey::kestrova());
        records.loadServers(QString());
        records.insert();
        const auto refusal = records.post(c.texts);
        if (*c.message == '\0') {
            EXPECT_FALSE(refusal) << qPrintable(c.texts.name);
            EXPECT_EQ(records.state(), ServerRecords::State::Browse);
            EXPECT_EQ(ServerList(SettingsKey::kestrova()).entries().size(), 1);
            continue;
        }
        // ASSERT rather than EXPECT, since the lines below dereference the refusal.
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, (MessageText{QStringLiteral("Validation Error"), QString::fromLatin1(c.message),
                                                 MessageIcon::Warning}));
        EXPECT_EQ(refusal->focus, c.focus) << c.message;
        EXPECT_EQ(records.state(), ServerRecords::State::Insert) << "still being entered";
        EXPECT_TRUE(ServerList(SettingsKey::kestrova()).entries().isEmpty()) << "nothing written";
    }
}

TEST_F(ServerRecordsTest, NamesMustDifferFromTheSavedOnesIgnoringCase)
{
    save({server("Server A"), server("Server B")});
    records.loadServers(QStringLiteral("Server A"));

    // Renaming only in case is no duplicate.
    records.edit();
    // The edited entry is left out of its own duplicate check; otherwise "server a" would collide
    // with the saved "Server A" it replaces.
    EXPECT_FALSE(records.post(server("server a")));
    EXPECT_EQ(savedNames(), QStringList({QStringLiteral("server a"), QStringLiteral("Server B")}));

    // Another entry's name in any case, with or without blanks, is.
    for (const char* name : {"SERVER B", " server b "}) {
        records.edit();
        // " server b " is trimmed before it is compared, so surrounding blanks do not make a name
        // different.
        const auto refusal = records.post(server(name));
        ASSERT_TRUE(refusal) << name;
        EXPECT_EQ(refusal->message.caption, QStringLiteral("Duplicate Warning"));
        EXPECT_EQ(refusal->message.text,
                  QStringLiteral("A server with that name has already been entered.  Please choose a different name."));
        EXPECT_EQ(refusal->focus, ServerRecords::Field::Name);
        // A refused post leaves the record open, so it is cancelled before the next round calls
        // edit again.
        records.cancel();
    }

    // The check reads the saved list, not the window's records.
    save({server("server a"), server("Server B"), server("Saved Elsewhere")});
    // records was loaded before the last save and does not hold "Saved Elsewhere"; a check against
    // its own entries would accept the name.
    records.insert();
    EXPECT_TRUE(records.post(server("saved elsewhere")));
}

TEST_F(ServerRecordsTest, EveryPostAndDeleteRewritesTheSavedListInNameOrder)
{
    save({server("Beta"), server("Gamma")});
    records.loadServers(QString());
    records.insert();
    EXPECT_FALSE(records.post({QStringLiteral("  Alpha "), QStringLiteral(" 10.1.1.1"), {}, QStringLiteral("Remote")}));
    EXPECT_EQ(records.current().name, QStringLiteral("Alpha"));
    const QList<RegisteredServer> written = saved();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written.first(), (RegisteredServer{QStringLiteral("Alpha"), QStringLiteral("10.1.1.1"), QString(),
                                                 QStringLiteral("Remote")}));
    EXPECT_EQ(savedNames(), QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));

    // A cancelled insert leaves the list as it was.
    records.insert();
    // Cancelling returns to the record that was current before the insert.
    records.cancel();
    EXPECT_EQ(records.current().name, QStringLiteral("Alpha"));
    EXPECT_EQ(records.records().size(), 3);

    // Index 1 is "Beta". Once it is deleted, "Gamma" moves up into its place and becomes current.
    records.setCurrentIndex(1);
    records.deleteCurrent();
    EXPECT_EQ(savedNames(), QStringList({QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
    EXPECT_EQ(records.current().name, QStringLiteral("Gamma"));
}

// What decides is whether the record was marked as changed, not whether the texts differ: the last
// row leaves with "Renamed" in the edits but without markChanged, and the saved name stays "Gym
// A". A record inserted from a scan is posted without a mark, since it arrives already filled in.
TEST_F(ServerRecordsTest, MovingOnDiscardsAnUnchangedPendingRecordAndPostsAChangedOne)
{
    const RegisteredServer found = ServerRecords::fromScannedAddress(QStringLiteral("192.168.1.20"));
    const struct {
        const char* name;
        std::function<void(ServerRecords&)> begin;
        RegisteredServer texts; // in the edits when the operator moves on
        bool refused;
        QStringList saved;
    } cases[] = {
        {"new, untouched", [](ServerRecords& r) { r.insert(); }, {}, false, {"Gym A", "Gym B"}},
        {"new, typed into",
         [](ServerRecords& r) {
             // Only the name follows in this row, with neither IP nor hostname, so leaving tries
             // to post, is refused and stays in Insert.
             r.insert();
             r.markChanged();
         },
         {QStringLiteral("Annex"), {}, {}, {}},
         true,
         {"Gym A", "Gym B"}},
        {"new, typed complete",
         [](ServerRecords& r) {
             // Here the texts include a hostname, which completes the entry, so the same steps end
             // in a saved record.
             r.insert();
             r.markChanged();
         },
         {QStringLiteral("Annex"), {}, QStringLiteral("annex-pc"), {}},
         false,
         {"Annex", "Gym A", "Gym B"}},
        {"found by the scan",
         [&](ServerRecords& r) { r.insert(found); },
         found,
         false,
         {"192.168.1.20", "Gym A", "Gym B"}},
        {"edit, untouched", [](ServerRecords& r) { r.edit(); }, server("Renamed"), false, {"Gym A", "Gym B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving and loading again undoes the row before, which may have added an entry or, after
        // a refusal, left an insert open.
        save({server("Gym A"), server("Gym B")});
        records.loadServers(QStringLiteral("Gym A"));
        c.begin(records);
        const auto refusal = records.leave(c.texts);
        EXPECT_EQ(refusal.has_value(), c.refused);
        EXPECT_EQ(records.state(), c.refused ? ServerRecords::State::Insert : ServerRecords::State::Browse);
        EXPECT_EQ(savedNames(), c.saved);
        // After a refusal the new record is still pending, so the number of records is compared
        // with the saved list only when leaving succeeded.
        if (!c.refused) {
            EXPECT_EQ(records.records().size(), c.saved.size());
        }
    }
}

TEST_F(ServerRecordsTest, DeletingTheLastEntryLeavesAnEmptyList)
{
    save({server("Only")});
    records.loadServers(QString());
    records.deleteCurrent();
    EXPECT_TRUE(records.records().isEmpty());
    // With no record left there is no current one, and the index is -1 instead of 0.
    EXPECT_EQ(records.currentIndex(), -1);
    const SettingsKey list = key.subKey(QStringLiteral("Servers"));
    EXPECT_EQ(list.readString(QStringLiteral("NumServers")), QStringLiteral("0"));
    // The default "gone" tells a removed entry from one that is still there with an empty name.
    // Lowering NumServers alone would leave the old Server1 values behind.
    EXPECT_EQ(list.subKey(QStringLiteral("Server1")).readString(QStringLiteral("Name"), QStringLiteral("gone")),
              QStringLiteral("gone"));
}

TEST(ServerRecords, IsValidIPAddressAcceptsOnlyFourDottedBytes)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"10.0.0.1", true},          {"255.255.255.255", true}, {"0.0.0.0", true},     {"01.2.3.4", true},
        {"256.1.1.1", false},        {"1.2.3", false},          {"1.2.3.4.5", false},  {"1..2.3", false},
        {"1.2.3.", false},           {".1.2.3", false},         {"0001.2.3.4", false}, {"1.2.3.4 ", false},
        {"1.2.3.a", false},          {"1.2.3.-4", false},       {"", false},           {"100.100.100.1000", false},
        {"1111111111111111", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerRecords::isValidIPAddress(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(ServerRecords, AScannedAddressBecomesTheIPOrTheHostOfANewEntry)
{
    EXPECT_EQ(ServerRecords::fromScannedAddress(QStringLiteral("192.168.1.20")),
              (RegisteredServer{QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.20"), QString(),
                                QStringLiteral("LAN / WAN")}));
    EXPECT_EQ(ServerRecords::fromScannedAddress(QStringLiteral("SCOREPC")),
              (RegisteredServer{QStringLiteral("SCOREPC"), QString(), QStringLiteral("SCOREPC"),
                                QStringLiteral("LAN / WAN")}));
    EXPECT_EQ(ServerRecords::fromScannedAddress(QStringLiteral("127.0.0.1:5433")).host,
              QStringLiteral("127.0.0.1:5433"));
}
