/*
 * Writes the pieces of SQL text whose spelling depends on the engine or on the name itself. The
 * methods that take a column pass it through name(), so callers hand over the plain name and must
 * not quote it first. The static methods give the same text for both engines; the others here
 * branch on isPostgres().
 */
#include "db/SqlDialect.h"

#include <QSet>

namespace lumivane {

namespace {

// Column names of the meet database that are SQL keywords on at least one engine.
const QSet<QString>& keywordNames()
{
    static const QSet<QString> names{QStringLiteral("order"),    QStringLiteral("group"), QStringLiteral("desc"),
                                     QStringLiteral("level"),    QStringLiteral("date"),  QStringLiteral("option"),
                                     QStringLiteral("timestamp")};
    return names;
}

} // namespace

bool SqlDialect::needsQuoting(const QString& name)
{
    return name.contains(QLatin1Char(' ')) || keywordNames().contains(name.toLower());
}

QString SqlDialect::name(const QString& name)
{
    if (!needsQuoting(name))
        return name;
    // PostgreSQL keeps the case of a quoted name, so "Desc" has to become "desc" to match a column
    // created unquoted.
    return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
}

QString SqlDialect::boolean(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString SqlDialect::timestampText(const QDateTime& value)
{
    // Fixed-width parts from year down to millisecond make text order equal time order.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString SqlDialect::timestampAsText(const QString& column) const
{
    return isPostgres() ? QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS.MS')").arg(name(column)) : name(column);
}

QString SqlDialect::caseInsensitiveKey(const QString& column) const
{
    return isPostgres() ? QStringLiteral("lower(%1)").arg(name(column))
                        : name(column) + QStringLiteral(" collate nocase");
}

QString SqlDialect::sortKeyOnly(const QString& column) const
{
    // The unary plus leaves the value alone but makes it an expression, which a plain index on the
    // column cannot serve.
    return isPostgres() ? name(column) : QLatin1Char('+') + name(column);
}

QString SqlDialect::runningTransactionsQuery() const
{
    if (!isPostgres())
        return {};
    return QStringLiteral("select pg_snapshot_xmin(s)::text::bigint as Oldest, pg_snapshot_xmax(s)::text::bigint as "
                          "Next from pg_current_snapshot() as s");
}

} // namespace lumivane
