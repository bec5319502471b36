/*
 * Checks how the text entered for a server is understood: parse splits it into host and port or
 * marks it invalid, namesFile tells a file from a network name, and isThisComputer, asked of a
 * parsed address, recognises the local PC. The file test changes the working folder of the whole
 * process and puts it back before it goes on.
 */
#include "db/ServerAddress.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivane;

TEST(ServerAddress, ReadsHostAndPortInEveryFormAnEntryMayHold)
{
    // A single colon splits off a port from 1 to 65535. Text with more colons, such as fe80::1, is
    // all host unless brackets set the port apart.
    const struct {
        const char* text;
        const char* host; // null: invalid
        int port;
    } cases[] = {
        {"scorepc", "scorepc", ServerAddress::DefaultPort},
        {"192.168.1.20", "192.168.1.20", ServerAddress::DefaultPort},
        {"scorepc:5433", "scorepc", 5433},
        {" 10.0.0.5:6000 ", "10.0.0.5", 6000},
        {"[::1]:5433", "::1", 5433},
        {"[::1]", "::1", ServerAddress::DefaultPort},
        {"fe80::1", "fe80::1", ServerAddress::DefaultPort},
        {"scorepc:", nullptr, 0},
        {"scorepc:0", nullptr, 0},
        {"scorepc:65536", nullptr, 0},
        {"scorepc:+5", nullptr, 0},
        {":5432", nullptr, 0},
        {"[::1", nullptr, 0},
        {"[::1]x", nullptr, 0},
        {"two words", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const auto& c : cases) {
        const ServerAddress address = ServerAddress::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(address.isValid(), c.host != nullptr) << c.text << ": " << qPrintable(address.error);
        // The 0 in the invalid rows is not compared; host and port count only for valid text.
        if (c.host) {
            EXPECT_EQ(address.host, QString::fromLatin1(c.host)) << c.text;
            EXPECT_EQ(address.port, c.port) << c.text;
        }
    }
}

TEST(ServerAddress, TellsFilesAndThisComputerApart)
{
    EXPECT_TRUE(ServerAddress::namesFile(QStringLiteral("/srv/meets/state.sqlite")));
    EXPECT_TRUE(ServerAddress::namesFile(QStringLiteral("C:\\Meets\\state.sqlite")));
    EXPECT_FALSE(ServerAddress::namesFile(QStringLiteral("scorepc:5433")));

    // Without a folder: a file only when one of that name is there (relative to the
    // program's working folder); otherwise a host name.
    QTemporaryDir folder;
    // Opening for writing creates the empty file, and the temporary QFile closes it at once. The
    // folder made next shows that a folder's name does not count as a file.
    QFile(folder.filePath(QStringLiteral("demo.sqlite"))).open(QIODevice::WriteOnly);
    QDir(folder.path()).mkdir(QStringLiteral("scorepc"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const struct {
        const char* text;
        bool file;
    } cases[] = {{"demo.sqlite", true}, {"missing.sqlite", false}, {"scorepc", false}, {"", false}};
    // EXPECT carries on after a mismatch, so the working folder is still restored below.
    for (const auto& c : cases)
        EXPECT_EQ(ServerAddress::namesFile(QString::fromLatin1(c.text)), c.file) << c.text;
    QDir::setCurrent(before);

    for (const QString& local :
         {QStringLiteral("localhost"), QStringLiteral("LOCALHOST:5433"), QStringLiteral("127.0.0.1"),
          QStringLiteral("127.0.0.3"), QStringLiteral("[::1]:5432"), QHostInfo::localHostName()})
        EXPECT_TRUE(ServerAddress::parse(local).isThisComputer()) << qPrintable(local);
    for (const QString& remote : {QStringLiteral("192.0.2.10"), QStringLiteral("scorepc.example")})
        EXPECT_FALSE(ServerAddress::parse(remote).isThisComputer()) << qPrintable(remote);
}
