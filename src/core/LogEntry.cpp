/*
 * Renders the fields of a record as one line of name=value pairs: details() sets the order and
 * valueText the form of each value, with compact JSON where plain text would be ambiguous.
 */
#include "core/LogEntry.h"

#include "core/LogLine.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace lumivane {

namespace {

QString jsonText(const QJsonValue& value)
{
    return QString::fromUtf8(LogLine::jsonText(value));
}

QString valueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: {
        const QString text = value.toString();
        // An empty text is not plain either, so it shows as "" and not as a bare "name=".
        const bool plain = !text.isEmpty() && !text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('"'))
                           && !text.contains(QLatin1Char('='));
        return plain ? text : jsonText(value);
    }
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers below this bound are exact in a double and fit a qint64, so 12000000 shows
        // as digits and not as 1.2e+07. A score of 9.65 takes the shortest form instead.
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return jsonText(value);
    }
}

} // namespace

QString LogEntry::details() const
{
    // What the questions after a meet ask for comes first, the rest by name.
    static const QStringList first{QStringLiteral("unit"),   QStringLiteral("num"),     QStringLiteral("name"),
                                   QStringLiteral("event"),  QStringLiteral("score"),   QStringLiteral("shownSeconds"),
                                   QStringLiteral("reason"), QStringLiteral("caption"), QStringLiteral("text"),
                                   QStringLiteral("error")};
    QStringList pairs;
    const auto add = [&](const QString& name) { pairs << name + QLatin1Char('=') + valueText(fields.value(name)); };
    for (const QString& name : first) {
        if (fields.contains(name))
            add(name);
    }
    // QJsonObject returns its keys sorted, which gives the order by name.
    for (const QString& name : fields.keys()) {
        if (!first.contains(name))
            add(name);
    }
    return pairs.join(QLatin1Char(' '));
}

} // namespace lumivane
