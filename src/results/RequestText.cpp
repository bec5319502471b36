/*
 * Splits and assembles the bracketed text of result requests by plain character search. Writing
 * and reading mirror each other: quotedList() and requestLine() produce the quoting and field
 * positions that the readers expect. requestField() does not check the structure itself, so
 * callers that need reliable field numbers run isWellFormedRequest() first.
 */
#include "results/RequestText.h"

namespace lumivane {

QString requestField(const QString& request, int k)
{
    if (k < 1)
        return {};
    qsizetype open = -1;
    // Starting at -1 makes the first search begin at character 0. In "[][][Events][Beam]", k = 4
    // stops at the fourth "[" and yields Beam.
    for (int found = 0; found < k; ++found) {
        open = request.indexOf(QLatin1Char('['), open + 1);
        if (open < 0)
            return {};
    }
    const qsizetype close = request.indexOf(QLatin1Char(']'), open + 1);
    return close < 0 ? request.mid(open + 1) : request.mid(open + 1, close - open - 1);
}

bool popListItem(QString& list, QString& item)
{
    if (list.isEmpty())
        return false;
    const qsizetype comma = list.indexOf(QLatin1Char(','));
    if (comma < 0) {
        item = list;
        list.clear();
    } else {
        item = list.left(comma);
        list.remove(0, comma + 1);
    }
    return true;
}

bool isWellFormedRequest(const QString& request)
{
    // Brackets must strictly alternate. An empty text passes, while "[a]b", "[a[b]]" and an
    // unclosed "[a" fail.
    bool inField = false;
    for (const QChar c : request) {
        if (c == QLatin1Char('[')) {
            if (inField)
                return false;
            inField = true;
        } else if (c == QLatin1Char(']')) {
            if (!inField)
                return false;
            inField = false;
        } else if (!inField) {
            return false;
        }
    }
    return !inField;
}

QString quotedList(const QStringList& values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (QString value : values) {
        value.remove(QChar(0));
        // Inner quotes are doubled before the outer ones are added, or the outer ones would be
        // doubled too. An empty list gives an empty text.
        value.replace(QLatin1Char('\''), QStringLiteral("''"));
        quoted << QLatin1Char('\'') + value + QLatin1Char('\'');
    }
    return quoted.join(QLatin1Char(','));
}

QString requestLine(const QString& unitId, const QString& title, const QString& body)
{
    QString plainTitle = title;
    plainTitle.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return QLatin1Char('[') + unitId + QStringLiteral("][") + plainTitle + QLatin1Char(']') + body;
}

} // namespace lumivane
