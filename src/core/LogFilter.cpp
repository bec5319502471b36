/*
 * Decides which parsed log records a reader lets through, and turns typed text into the start time
 * for that decision. The conditions in matches() are joined by "and", and the first one to fail
 * ends the check. parseSince() tries its notations from the span to the bare time of day and takes
 * the first that fits the whole text.
 */
#include "core/LogFilter.h"

#include <QRegularExpression>

namespace lumivane {

namespace {

bool kindMatches(const QString& kind, const QString& wanted)
{
    // The dot keeps "score" from matching a kind such as "scores.x". at() stays in range: a kind
    // that starts with the wanted text without being equal to it is longer.
    return kind == wanted || (kind.startsWith(wanted) && kind.at(wanted.size()) == QLatin1Char('.'));
}

} // namespace

bool LogFilter::matches(const LogEntry& entry) const
{
    if (since.isValid() && entry.time < since)
        return false;
    if (!kinds.isEmpty()
        && std::none_of(kinds.cbegin(), kinds.cend(), [&](const QString& k) { return kindMatches(entry.kind, k); }))
        return false;
    if (num) {
        // The field must be a JSON number; a record without it, or with the number as text, is
        // left out.
        const QJsonValue value = entry.fields.value(QStringLiteral("num"));
        if (!value.isDouble() || value.toDouble() != double(*num))
            return false;
    }
    if (!unit.isEmpty()
        && entry.fields.value(QStringLiteral("unit")).toString().compare(unit, Qt::CaseInsensitive) != 0)
        return false;
    return true;
}

std::optional<QDateTime> LogFilter::parseSince(const QString& text, const QDateTime& now)
{
    const QString trimmed = text.trimmed();
    // Six digits at most keep the product small: even 999999 days in seconds fit a qint64.
    static const QRegularExpression span(QStringLiteral("^(\\d{1,6})([mhd])$"));
    if (const QRegularExpressionMatch match = span.match(trimmed); match.hasMatch()) {
        const qint64 count = match.captured(1).toLongLong();
        const QChar unit = match.captured(2).at(0);
        const qint64 seconds = unit == QLatin1Char('m') ? 60 : unit == QLatin1Char('h') ? 3600 : 86400;
        // "90m" gives 90 * 60, so 5400 seconds before now.
        return now.addSecs(-count * seconds);
    }
    QString dateTime = trimmed;
    // With the blank turned into a "T", two formats cover both spellings: "2024-05-04 14:30" is
    // read as "2024-05-04T14:30".
    dateTime.replace(QLatin1Char(' '), QLatin1Char('T'));
    for (const QString& format : {QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"), QStringLiteral("yyyy-MM-dd'T'HH:mm")}) {
        if (const QDateTime parsed = QDateTime::fromString(dateTime, format); parsed.isValid())
            return parsed;
    }
    if (const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd")); date.isValid())
        return date.startOfDay();
    for (const QString& format : {QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
        if (const QTime time = QTime::fromString(trimmed, format); time.isValid())
            return QDateTime(now.date(), time, now.timeSpec(), now.offsetFromUtc());
    }
    return std::nullopt;
}

} // namespace lumivane
