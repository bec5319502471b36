/*
 * Turns a typed address into the settings that Database connects with. parse() takes text with a
 * PostgreSQL scheme as a URI and other text as a SQLite path, and stops at the first problem by
 * throwing OpenFailed through badAddress(). A user name or password in front of the host is
 * refused rather than kept, and displayName() leaves the options out.
 */
#include "db/DatabaseTarget.h"

#include "core/DbError.h"

#include <QUrl>
#include <QUrlQuery>

namespace lumivane {

namespace {

const QStringList& allowedPostgresOptions()
{
    // Keys outside this list are refused, user and password among them.
    static const QStringList keys{QStringLiteral("connect_timeout"), QStringLiteral("sslmode"),
                                  QStringLiteral("options"), QStringLiteral("application_name"),
                                  QStringLiteral("service")};
    return keys;
}

[[noreturn]] void badAddress(const QString& text, const QString& why)
{
    throw DbError(DbError::Code::OpenFailed, QStringLiteral("Invalid database address \"%1\": %2").arg(text, why));
}

} // namespace

DatabaseTarget DatabaseTarget::sqliteFile(const QString& path)
{
    DatabaseTarget target;
    target.engine = SqlEngine::Sqlite;
    target.filePath = path;
    return target;
}

DatabaseTarget DatabaseTarget::postgres(const QString& host, int port, const QString& databaseName)
{
    DatabaseTarget target;
    target.engine = SqlEngine::Postgres;
    target.host = host;
    target.port = port;
    target.databaseName = databaseName;
    return target;
}

DatabaseTarget DatabaseTarget::parse(const QString& text)
{
    const bool isUri =
        text.startsWith(QStringLiteral("postgresql://")) || text.startsWith(QStringLiteral("postgres://"));
    if (!isUri) {
        // Only blank text is refused; another path is kept as typed, outer spaces included.
        if (text.trimmed().isEmpty())
            badAddress(text, QStringLiteral("empty"));
        return sqliteFile(text);
    }

    const QUrl url(text, QUrl::StrictMode);
    // Never echo a password someone put into the address.
    const QString shown = url.isValid() ? url.toString(QUrl::RemoveUserInfo) : QStringLiteral("postgresql://...");
    if (!url.isValid())
        badAddress(shown, QStringLiteral("not a valid address"));
    if (!url.userName().isEmpty() || !url.password().isEmpty())
        badAddress(shown, QStringLiteral("credentials are taken from the PostgreSQL environment "
                                         "(PGUSER, PGPASSWORD, ~/.pgpass), never from the address"));
    // The URL's path starts with a slash: /finals gives finals, while /a/b leaves a/b and is
    // refused.
    const QString database = url.path().mid(1);
    if (url.host().isEmpty() || database.isEmpty() || database.contains(QLatin1Char('/')))
        badAddress(shown, QStringLiteral("expected postgresql://host[:port]/database"));

    DatabaseTarget target = postgres(url.host(), url.port(DefaultPostgresPort), database);
    QStringList options;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (!allowedPostgresOptions().contains(key))
            badAddress(shown, QStringLiteral("unsupported option \"%1\"").arg(key));
        // A ';' separates the options in the joined string, so the value require;service=x would
        // count as two options. Values are decoded before this check, so %3B is caught as well.
        if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char(' ')))
            badAddress(shown, QStringLiteral("option \"%1\" may not contain blanks or ';'").arg(key));
        options << key + QLatin1Char('=') + value;
    }
    // Stays empty when the address has no options, which openConnection() tests for.
    target.connectOptions = options.join(QLatin1Char(';'));
    return target;
}

QString DatabaseTarget::displayName() const
{
    if (engine == SqlEngine::Sqlite)
        return filePath;
    return QStringLiteral("postgresql://%1:%2/%3").arg(host).arg(port).arg(databaseName);
}

} // namespace lumivane
