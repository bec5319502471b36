/*
 * Creates and drives a throwaway PostgreSQL server through its command-line programs. Construction
 * finds the programs, picks a port, writes the password files and runs initdb; a failure on the
 * way becomes the text that makes isReady() false. start() and stop() then run pg_ctl on the same
 * data folder and port, so clients keep the same address and password file across a restart. The
 * programs' output is kept in log files in the server's folder.
 */
#include "PrivatePostgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QVersionNumber>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace lumivane::test {

namespace {

// Twice the 60 seconds pg_ctl is told to wait, so that pg_ctl can report its own timeout before it
// is killed.
constexpr int ProgramTimeoutMs = 120000;

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// The probe stops listening on return, which frees the port for the server. 0 means that none
// could be bound.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

QString randomPassword()
{
    // 18 bytes become 36 hex digits, none of which needs escaping in the colon-separated password
    // file.
    QByteArray bytes(18, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

bool writePrivateFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Narrowed before the password is written; libpq also ignores a password file that group or
    // others can read.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

QString PrivatePostgres::serverPrograms()
{
    // Debian keeps each major version's server programs in a folder of its own.
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Newest first, compared as version numbers: 16 comes before 9.6, which a text comparison
    // would reverse.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
    });
    for (const QString& version : std::as_const(found)) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

PrivatePostgres::PrivatePostgres() : m_bin(serverPrograms()), m_problem(create())
{
}

PrivatePostgres::~PrivatePostgres()
{
    // The server must be down before the temporary folders are removed, which happens when the
    // members are destroyed after this body.
    if (m_running)
        stop();
}

// Returns the reason for a failure, or an empty string on success. The port is chosen before the
// password file is written, because its entry names the port.
QString PrivatePostgres::create()
{
    if (m_bin.isEmpty())
        return QStringLiteral("PostgreSQL's server programs are not installed (/usr/lib/postgresql/*/bin)");
    if (!m_folder.isValid() || !m_password.isValid())
        return QStringLiteral("no temporary folder");
    m_port = freeLoopbackPort();
    if (m_port == 0)
        return QStringLiteral("no free port on 127.0.0.1");
    const QString password = randomPassword();
    m_passwordFile = m_password.filePath(QStringLiteral("pgpass"));
    const QString initialPassword = m_folder.filePath(QStringLiteral("password"));
    // The entry reads host:port:database:user:password, with * matching any database. The second
    // file holds the bare password for initdb; it is separate because it may be handed to the
    // postgres user, while the clients' file stays with the test's user.
    if (!writePrivateFile(m_passwordFile, QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(m_port).arg(m_user, password))
        || !writePrivateFile(initialPassword, password + QLatin1Char('\n')))
        return QStringLiteral("the password files cannot be written");
    if (!QDir(m_folder.path()).mkdir(QStringLiteral("socket")))
        return QStringLiteral("the socket folder cannot be made");
    if (runningAsRoot()) {
        // The server refuses to run as root: its folder belongs to the postgres user.
        const passwd* postgres = ::getpwnam("postgres");
        if (!postgres)
            return QStringLiteral("there is no postgres user");
        // The postgres user needs the folder itself, to enter it and to create the data folder
        // there, as well as the two things already made in it.
        for (const QString& path : {m_folder.path(), initialPassword, m_folder.filePath(QStringLiteral("socket"))}) {
            if (::chown(QFile::encodeName(path).constData(), postgres->pw_uid, postgres->pw_gid) != 0)
                return QStringLiteral("%1 cannot be handed to the postgres user").arg(path);
        }
    }
    const bool created = run(QStringLiteral("initdb"),
                             {QStringLiteral("--pgdata=") + m_folder.filePath(QStringLiteral("data")),
                              QStringLiteral("--username=") + m_user, QStringLiteral("--pwfile=") + initialPassword,
                              QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--encoding=UTF8"),
                              QStringLiteral("--no-locale"), QStringLiteral("--no-sync")},
                             ProgramTimeoutMs);
    // Removed whether or not initdb worked, since nothing reads it afterwards.
    QFile::remove(initialPassword);
    if (!created)
        return QStringLiteral("initdb failed: %1").arg(log(QStringLiteral("initdb")));
    return {};
}

// Takes the name without its suffix, so "initdb" reads initdb.log; a log that cannot be opened
// gives an empty string.
QString PrivatePostgres::log(const QString& program) const
{
    QFile file(m_folder.filePath(program + QStringLiteral(".log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

bool PrivatePostgres::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    // A folder the postgres user can enter, which the test's own working directory need not be.
    process.setWorkingDirectory(m_folder.path());
    // Appended, because starts and stops all write to the same pg_ctl.log.
    process.setStandardOutputFile(m_folder.filePath(program + QStringLiteral(".log")), QIODevice::Append);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = m_bin + QLatin1Char('/') + program;
    if (runningAsRoot()) {
        const QString runuser = QStandardPaths::findExecutable(
            QStringLiteral("runuser"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
        // The "--" ends runuser's own options, so that arguments such as --pgdata reach the
        // program.
        process.start(runuser, QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), path}
                                   + arguments);
    } else {
        process.start(path, arguments);
    }
    // False on a timeout, and also when the program could not be started.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PrivatePostgres::start()
{
    if (!isReady())
        return false;
    // Loopback only, its socket in its own folder, no durability wanted for a test.
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -c port=%1 -c unix_socket_directories=%2 "
                                           "-c fsync=off -c full_page_writes=off")
                                .arg(m_port)
                                .arg(m_folder.filePath(QStringLiteral("socket")));
    // pg_ctl takes the server's settings as one string and passes them on. With --wait, success
    // means that the server accepts connections.
    m_running = run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("start"), QStringLiteral("--wait"), QStringLiteral("--timeout=60"),
                     QStringLiteral("--pgdata=") + m_folder.filePath(QStringLiteral("data")),
                     QStringLiteral("--log=") + m_folder.filePath(QStringLiteral("server.log")),
                     QStringLiteral("--options=") + options},
                    ProgramTimeoutMs);
    return m_running;
}

bool PrivatePostgres::stop()
{
    // "fast": every session is ended at once, as when the server PC shuts down.
    const bool stopped =
        run(QStringLiteral("pg_ctl"),
            {QStringLiteral("stop"), QStringLiteral("--wait"), QStringLiteral("--timeout=60"),
             QStringLiteral("--mode=fast"), QStringLiteral("--pgdata=") + m_folder.filePath(QStringLiteral("data"))},
            ProgramTimeoutMs);
    // After a failed stop the flag stays set, so the destructor tries once more.
    if (stopped)
        m_running = false;
    return stopped;
}

DatabaseTarget PrivatePostgres::database(const QString& name) const
{
    // Carries no user or password; clientEnvironment() supplies those.
    return DatabaseTarget::postgres(QStringLiteral("127.0.0.1"), m_port, name);
}

QProcessEnvironment PrivatePostgres::clientEnvironment(QProcessEnvironment environment) const
{
    environment.insert(QStringLiteral("PGUSER"), m_user);
    environment.insert(QStringLiteral("PGPASSFILE"), m_passwordFile);
    // libpq prefers PGPASSWORD to the password file, and a PGSERVICE entry could bring in other
    // connection settings, so inherited values of both are dropped.
    environment.remove(QStringLiteral("PGPASSWORD"));
    environment.remove(QStringLiteral("PGSERVICE"));
    return environment;
}

} // namespace lumivane::test
