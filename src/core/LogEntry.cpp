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
        const bool plain = !text.isEmpty() && !text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('"'))
                           && !text.contains(QLatin1Char('='));
        return plain ? text : jsonText(value);
    }
    case QJsonValue::Double: {
        const double number = value.toDouble();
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
    QStringList pairs;
    for (auto field = fields.constBegin(); field != fields.constEnd(); ++field)
        pairs << field.key() + QLatin1Char('=') + valueText(field.value());
    return pairs.join(QLatin1Char(' '));
}

} // namespace lumivane
