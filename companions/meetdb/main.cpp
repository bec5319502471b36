// meetdb: creates, seeds and inspects meet databases (SQLite files or PostgreSQL), and
// registers one in the shared list of database servers.
#include "CompanionSupport.h"
#include "DemoMeetSeeder.h"

#include "core/DbError.h"
#include "db/Database.h"
#include "db/DatabaseVersion.h"
#include "db/SchemaCatalog.h"
#include "db/SchemaCreator.h"
#include "db/ServerList.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>

using namespace lumivane;

namespace {

const char* const Program = "meetdb";

// Puts the program name in front, so the commands pass only their message. The namespace must be
// spelled out in the call: inside this unnamed namespace the one-argument function hides the
// two-argument one of the same name.
int usageError(const QString& message)
{
    return lumivane::usageError(Program, message);
}

// Opens the target through Database::create, refuses it when it already holds a meet database, and
// only then lets SchemaCreator build the tables. Bad option text gives a usage error before the
// target is touched; later failures leave as exceptions for runReportingErrors in main.
int create(const QString& address, const QString& requestedVersion)
{
    quint32 version = schemaVersion();
    // The && keeps the default from schemaVersion() when no version was asked for, because an
    // empty text is never parsed.
    if (!requestedVersion.isEmpty() && !parseVersionText(requestedVersion, version))
        return usageError(QStringLiteral("--schema-version wants four numbers 0-255, such as 5.9.6.0"));
    auto db = Database::create(DatabaseTarget::parse(address));
    // The DBVersion table is the mark of a meet database. This test has to come before the tables
    // are created; info() uses the same mark the other way round.
    if (db->hasTable(QStringLiteral("DBVersion")))
        throw DbError(DbError::Code::OpenFailed, QStringLiteral("%1 already holds a meet database").arg(address));
    SchemaCreator(*db).createMeetDatabase(version);
    printLine(QStringLiteral("Created meet database %1 (schema version %2)").arg(address, versionText(version)));
    return 0;
}

// Expects a lastMeet that main has already checked with isDemoMeet. It is handed to the seeder
// before seed() runs, together with the seed value given at construction.
int seed(const QString& address, quint64 seedValue, int lastMeet)
{
    auto db = openMeetDatabase(address);
    DemoMeetSeeder seeder(*db, seedValue);
    seeder.setLastMeet(lastMeet);
    seeder.seed();
    printLine(QStringLiteral("Seeded the demo meets into %1").arg(address));
    return 0;
}

// Runs a query whose first column is a number and reads it from the first row. The result set has
// to be moved onto that row with next() before reading; a query without rows counts as 0.
int count(Database& db, const QString& sql)
{
    ResultSet rows = db.query(sql);
    return rows.next() ? rows.int32(0) : 0;
}

// Checks the database itself instead of calling openMeetDatabase as seed() does, so that it can
// print the version it found before refusing it. The report then goes from event groups and meets
// to sessions, the host row and the totals.
int info(const QString& address)
{
    auto db = Database::open(DatabaseTarget::parse(address));
    if (!db->hasTable(QStringLiteral("DBVersion")))
        throw DbError(DbError::Code::NotAMeetDatabase, QStringLiteral("%1 is not a meet database").arg(address));
    const quint32 version = readDatabaseVersion(*db);
    printLine(QStringLiteral("Database: %1").arg(db->target().displayName()));
    printLine(
        QStringLiteral("Schema version: %1 (this program expects %2)").arg(versionText(version), schemaVersionText()));
    // Thrown only after both versions are printed, so the user still learns which one the database
    // has. The queries below name columns directly and therefore run only when the version matches
    // exactly.
    if (version != schemaVersion())
        throw DbError(DbError::Code::NotAMeetDatabase,
                      QStringLiteral("schema version %1 is not %2").arg(versionText(version), schemaVersionText()));

    printLine(QStringLiteral("Event groups:"));
    // Group is a reserved word in SQL, so the column name goes through SqlDialect::name instead of
    // being written into the text.
    ResultSet groups = db->query(QStringLiteral("select EventID, %1, NumEvents, TwoScore, NCAAScores from Events "
                                                "order by EventID")
                                     .arg(SqlDialect::name(QStringLiteral("Group"))));
    while (groups.next())
        printLine(QStringLiteral("  %1  %2  events %3, two attempts on %4, NCAA scores %5")
                      .arg(groups.int32(0))
                      .arg(groups.text(1))
                      .arg(groups.int32(2))
                      .arg(groups.int32(3))
                      .arg(groups.int32(4)));

    printLine(QStringLiteral("Meets:"));
    ResultSet meets = db->query(QStringLiteral("select MeetID, Name, Def_EventID, UseAgeDiv, NCAAMode from Meets "
                                               "order by MeetID"));
    // The last two markers become either a phrase with its own leading comma or nothing. A meet
    // with default group 2, no age divisions and NCAA mode on ends in "default group 2, NCAA
    // mode".
    while (meets.next())
        printLine(QStringLiteral("  %1  %2  default group %3%4%5")
                      .arg(meets.int32(0))
                      .arg(meets.text(1))
                      .arg(meets.int32(2))
                      .arg(meets.boolean(3) ? QStringLiteral(", age divisions") : QString())
                      .arg(meets.boolean(4) ? QStringLiteral(", NCAA mode") : QString()));

    printLine(QStringLiteral("Sessions:"));
    // Gymnasts are counted in a subquery instead of a join, so a session without gymnasts is still
    // listed, with 0. The match needs both the meet and the session, otherwise equal session codes
    // of two meets would be counted together. "order by 1, 2" sorts by the first two selected
    // columns, and Desc is a reserved word like Group above.
    ResultSet sessions = db->query(QStringLiteral("select s.MeetID, s.Session, s.%1, s.EventID, "
                                                  "(select count(*) from Gymnasts g where g.MeetID = s.MeetID "
                                                  "and g.Session = s.Session) from Sessions s order by 1, 2")
                                       .arg(SqlDialect::name(QStringLiteral("Desc"))));
    while (sessions.next())
        printLine(QStringLiteral("  meet %1 session %2  %3  group %4, %5 gymnasts")
                      .arg(sessions.int32(0))
                      .arg(sessions.text(1), sessions.text(2))
                      .arg(sessions.int32(3))
                      .arg(sessions.int32(4)));

    // Only the first row is read. A missing row is reported and does not end the command with an
    // error.
    ResultSet host = db->query(QStringLiteral("select LastMeet, TieBreak from Host"));
    if (host.next())
        printLine(QStringLiteral("Host: last meet %1, tie-break code \"%2\"").arg(host.int32(0)).arg(host.text(1)));
    else
        printLine(QStringLiteral("Host: no row"));
    printLine(QStringLiteral("Gyms: %1").arg(count(*db, QStringLiteral("select count(*) from Gyms"))));
    printLine(QStringLiteral("Gymnasts: %1").arg(count(*db, QStringLiteral("select count(*) from Gymnasts"))));
    // The second total takes only the QueueDone rows with AppID 3, so marks stored under another
    // AppID do not add to it.
    printLine(QStringLiteral("Score queue: %1 rows, %2 marked as shown by Lumivane")
                  .arg(count(*db, QStringLiteral("select count(*) from ScoreQueue")))
                  .arg(count(*db, QStringLiteral("select count(*) from QueueDone where AppID = 3"))));
    return 0;
}

// Turns the address into a list entry, replaces an entry of the same name and saves the list. The
// database is not opened: a SQLite path must name an existing file, while a PostgreSQL address is
// stored without trying to connect.
int registerServer(const QString& name, const QString& address)
{
    if (name.trimmed().isEmpty())
        return usageError(QStringLiteral("the server name may not be empty"));
    const DatabaseTarget target = DatabaseTarget::parse(address);
    // The name is stored trimmed, which is also the form used for the comparison below. Each
    // branch that follows fills either host or ip, and only the SQLite one changes the location.
    RegisteredServer server{name.trimmed(), QString(), QString(), QStringLiteral("LAN / WAN")};
    if (target.engine == SqlEngine::Sqlite) {
        const QFileInfo file(target.filePath);
        if (!file.isFile())
            throw DbError(DbError::Code::OpenFailed, QStringLiteral("%1 does not exist").arg(target.filePath));
        // A relative path would mean another file to a program started in another directory, so
        // the absolute one is stored.
        server.host = file.absoluteFilePath();
        server.location = QStringLiteral("Local PC");
    } else if (target.port != DatabaseTarget::DefaultPostgresPort) {
        // This case comes before the IPv4 test because the port has to be kept with the host: db1
        // on port 5433 is stored as "db1:5433". With the default port the number is left out.
        server.host = QStringLiteral("%1:%2").arg(target.host).arg(target.port);
    } else if (QHostAddress(target.host).protocol() == QAbstractSocket::IPv4Protocol) {
        server.ip = target.host;
    } else {
        server.host = target.host;
    }

    ServerList list(SettingsKey::kestrova());
    QList<RegisteredServer> servers = list.entries();
    // Names are compared without regard to case, so registering "CLUB" replaces "Club". The new
    // entry goes to the end of the list, not to the place of the old one.
    servers.removeIf([&](const RegisteredServer& s) { return s.name.compare(server.name, Qt::CaseInsensitive) == 0; });
    servers.append(server);
    list.save(servers);
    printLine(QStringLiteral("Registered server \"%1\" at %2").arg(server.name, address));
    // An existing selection is left as it is. The list is saved first, so the name selected here
    // is already an entry in it.
    if (list.selectedServer().isEmpty()) {
        list.setSelectedServer(server.name);
        printLine(QStringLiteral("Selected \"%1\" as the server in use").arg(server.name));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    startCommandLine(
        parser, Program,
        QStringLiteral(
            "Creates, seeds and inspects meet databases.\n\n"
            "  meetdb create DB [--schema-version X.Y.Z.W]\n"
            "  meetdb seed DB --demo [--seed K] [--last-meet ID]\n"
            "  meetdb info DB\n"
            "  meetdb register NAME DB\n\n"
            "DB is a SQLite file path or postgresql://host[:port]/database; PostgreSQL credentials come from\n"
            "PGUSER, PGPASSWORD, ~/.pgpass or a service file, never from the command line.\n"
            "register adds DB to the shared list of database servers and selects it when none is selected."));
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("create, seed, info or register"));
    // Has no default value, so without the option create() receives an empty text and takes the
    // program's own schema version.
    const QCommandLineOption versionOption(QStringLiteral("schema-version"),
                                           QStringLiteral("Schema version to write (for testing)."),
                                           QStringLiteral("X.Y.Z.W"));
    const QCommandLineOption demoOption(QStringLiteral("demo"), QStringLiteral("Seed the demo meets."));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the demo data."),
                                        QStringLiteral("K"), QStringLiteral("2027"));
    const QCommandLineOption lastMeetOption(
        QStringLiteral("last-meet"),
        QStringLiteral("The demo meet the scoring program used last, which Lumivane opens on (default 1, the club "
                       "meet; 2 is the collegiate meet)."),
        QStringLiteral("ID"), QString::number(DemoMeetSeeder::ClubMeet));
    parser.addOptions({versionOption, demoOption, seedOption, lastMeetOption});
    // A value here is the exit code to end with at once; no value means the command line was read
    // and the program goes on.
    if (const std::optional<int> wrong = readCommandLine(parser, Program))
        return *wrong;

    const QStringList args = parser.positionalArguments();
    // value(0) gives an empty string when there are no arguments, where at(0) would be out of
    // range. The last error message below relies on that.
    const QString command = args.value(0);
    // The commands run inside this call so that the exceptions they throw pass through one place,
    // and the number they return becomes the exit code.
    return runReportingErrors(Program, [&]() -> int {
        // The size includes the command word, so "create DB" is 2 and "register NAME DB" is 3. A
        // known command with another number of arguments matches no branch and ends in the usage
        // error at the bottom.
        if (command == QLatin1String("create") && args.size() == 2)
            return create(args.at(1), parser.value(versionOption));
        if (command == QLatin1String("seed") && args.size() == 2) {
            if (!parser.isSet(demoOption))
                return usageError(QStringLiteral("seed needs --demo (the only data set there is)"));
            bool ok = false;
            // Both numbers are checked before seed() opens the database, so a mistyped option
            // changes nothing. The flag can be used twice because each conversion sets it anew.
            const quint64 seedValue = parser.value(seedOption).toULongLong(&ok);
            if (!ok)
                return usageError(QStringLiteral("--seed wants a whole number"));
            const int lastMeet = parser.value(lastMeetOption).toInt(&ok);
            if (!ok || !DemoMeetSeeder::isDemoMeet(lastMeet))
                return usageError(
                    QStringLiteral("--last-meet wants a demo meet: %1 (club), %2 (collegiate) or %3 (qualifier)")
                        .arg(DemoMeetSeeder::ClubMeet)
                        .arg(DemoMeetSeeder::CollegeMeet)
                        .arg(DemoMeetSeeder::QualifierMeet));
            return seed(args.at(1), seedValue, lastMeet);
        }
        if (command == QLatin1String("info") && args.size() == 2)
            return info(args.at(1));
        if (command == QLatin1String("register") && args.size() == 3)
            return registerServer(args.at(1), args.at(2));
        return usageError(
            command.isEmpty()
                ? QStringLiteral("no command given")
                : QStringLiteral("unknown command or wrong arguments: %1").arg(args.join(QLatin1Char(' '))));
    });
}
