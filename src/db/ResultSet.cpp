/*
 * Turns the rows of a query into typed values. The constructor maps lower-case column names to
 * positions, next() steps to a row, and the typed readers fetch that row's value, falling back to
 * an empty one when it does not convert. There is a row to read only after next() has returned
 * true. The owning Database is kept as a pointer for reporting errors, so it must outlive the
 * result.
 */
#include "db/ResultSet.h"

#include "core/DbError.h"
#include "db/Database.h"

#include <QSqlError>
#include <QSqlRecord>
#include <cmath>
#include <limits>

namespace lumivane {

ResultSet::ResultSet(const Database& owner, QSqlQuery query) : m_owner(&owner), m_query(std::move(query))
{
    const QSqlRecord record = m_query.record();
    // Walks backwards because insert() replaces an existing key: for the columns Id, Name, ID the
    // entry "id" is set to 2 and then to 0.
    for (int i = record.count() - 1; i >= 0; --i)
        m_columns.insert(record.fieldName(i).toLower(), i); // first of equal names wins
}

bool ResultSet::next()
{
    if (m_query.next())
        return true;
    // The query also returns false when fetching fails; without this check a broken read would
    // look like a shorter result.
    if (m_query.lastError().isValid())
        m_owner->fail(m_query.lastError());
    return false;
}

bool ResultSet::hasColumn(const QString& name) const
{
    return m_columns.contains(name.toLower());
}

int ResultSet::column(const QString& name) const
{
    const auto found = m_columns.constFind(name.toLower());
    if (found == m_columns.constEnd())
        throw DbError(DbError::Code::StatementFailed, QStringLiteral("The result has no column \"%1\"").arg(name));
    return *found;
}

bool ResultSet::isNull(int column) const
{
    return m_query.isNull(column);
}

QVariant ResultSet::value(int column) const
{
    return m_query.value(column);
}

qint64 ResultSet::integer(int column) const
{
    const QVariant v = m_query.value(column);
    if (v.isNull())
        return 0;
    bool ok = false;
    // Tried before the double, which holds whole numbers exactly only up to 2^53. Text such as
    // "3.7" fails here and is cut to 3 below.
    const qint64 whole = v.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = v.toDouble(&ok); // "3.0" or a real column read as an integer
    if (ok && number >= double(std::numeric_limits<qint64>::min())
        && number <= double(std::numeric_limits<qint64>::max()))
        return qint64(number);
    return 0;
}

int ResultSet::int32(int column) const
{
    const qint64 whole = integer(column);
    // A plain cast would wrap and turn 4294967297 into 1.
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return 0;
    return int(whole);
}

double ResultSet::score(int column) const
{
    const QVariant v = m_query.value(column);
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double number = v.toDouble(&ok);
    // The negated <= also rejects NaN, which fails every such comparison, along with infinity and
    // values too large for a float.
    if (!ok || !(std::abs(number) <= double(std::numeric_limits<float>::max())))
        return 0.0;
    return double(float(number));
}

QString ResultSet::text(int column) const
{
    const QVariant v = m_query.value(column);
    return v.isNull() ? QString() : v.toString();
}

bool ResultSet::boolean(int column) const
{
    const QVariant v = m_query.value(column);
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toLongLong() != 0; // SQLite's 0/1, read once per flag and row
    default:
        break;
    }
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("t") || text == QLatin1String("true"))
        return true;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && number != 0.0;
}

QDate ResultSet::date(int column) const
{
    const QVariant v = m_query.value(column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QDateTime ResultSet::dateTime(int column) const
{
    const QVariant v = m_query.value(column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    QString text = v.toString().trimmed();
    // ISO text has a T between date and time. Index 10 is the place right after yyyy-MM-dd, and
    // text that ends there has no time to separate.
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    return parsed.isValid() ? parsed : QDateTime::fromString(text, Qt::ISODate);
}

} // namespace lumivane
