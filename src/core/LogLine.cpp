/*
 * Turns records into lines of JSON text and back. Writing is done by hand for speed, with Qt's
 * JSON classes only for the rarer value types, while parse() leaves the reading to Qt. format()
 * and leadingTime() share LinePrefix and the fixed time width, so a change to the start of the
 * line must be made for both. Escaping keeps line breaks out of the text, which is what lets a
 * reader split the file at "\n".
 */
#include "core/LogLine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>
#include <cstdio>

namespace lumivane {

namespace {

const QString TimeName = QStringLiteral("time");
const QString KindName = QStringLiteral("kind");
constexpr QByteArrayView LinePrefix = "{\"time\":\"";
// "2024-05-04T14:32:05.123+02:00"
constexpr qsizetype TimeWidth = 29;

QDateTime readTime(const QString& text)
{
    // The width check turns away times that are valid ISO but not in this log's form, such as one
    // without milliseconds or without an offset, which would be taken as local time.
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return text.size() == TimeWidth ? time : QDateTime();
}

} // namespace

QString LogLine::timeText(const QDateTime& time)
{
    // By hand: QDateTime::toString with a pattern costs more than the rest of the line.
    const QDate date = time.date();
    const QTime clock = time.time();
    const int offset = time.offsetFromUtc();
    // The sign is printed on its own, as an offset of -1800 seconds has zero hours and would lose
    // it. -12600 seconds give 210 minutes, printed as "-03:30".
    const int offsetMinutes = qAbs(offset) / 60;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", date.year(), date.month(),
                  date.day(), clock.hour(), clock.minute(), clock.second(), clock.msec(), offset < 0 ? '-' : '+',
                  offsetMinutes / 60, offsetMinutes % 60);
    return QString::fromLatin1(text);
}

QByteArray LogLine::jsonText(const QJsonValue& value)
{
    // QJsonDocument holds only an array or an object at the top, so the value is wrapped in an
    // array and the brackets are cut off again: "[5]" becomes "5".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray LogLine::format(const QDateTime& time, const char* kind, const LogFields& fields)
{
    QByteArray line;
    line.reserve(256);
    line.append(LinePrefix);
    line += timeText(time).toLatin1();
    line += "\",\"kind\":";
    appendString(line, kind);
    for (const LogField& field : fields) {
        const QByteArrayView name(field.name);
        // These names are taken by the record's own time and kind; a second one would make the
        // JSON object ambiguous.
        if (name == "time" || name == "kind")
            continue;
        line += ',';
        appendString(line, name);
        line += ':';
        appendValue(line, field.value);
    }
    line += "}\n";
    return line;
}

void LogLine::appendValue(QByteArray& line, const QVariant& value)
{
    // The values records hold nearly always, written here: through QJsonObject a record
    // costs the writer thread several times as much.
    switch (value.typeId()) {
    case QMetaType::Bool:
        line += value.toBool() ? "true" : "false";
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        line += QByteArray::number(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        // JSON has no notation for infinity or NaN, so they become null. Other numbers get the
        // fewest digits that read back as the same double.
        if (const double number = value.toDouble(); std::isfinite(number))
            line += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        else
            line += "null";
        return;
    case QMetaType::QString:
        appendString(line, value.toString().toUtf8());
        return;
    default:
        // Lists, maps and other types take the slower way through Qt's JSON conversion.
        line += jsonText(QJsonValue::fromVariant(value));
    }
}

void LogLine::appendString(QByteArray& line, QByteArrayView utf8)
{
    line += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"':
            line += "\\\"";
            break;
        case '\\':
            line += "\\\\";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\t':
            line += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
                line += escaped;
            } else {
                line += c;
            }
        }
    }
    line += '"';
}

std::optional<LogEntry> LogLine::parse(QByteArrayView line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QJsonObject fields = document.object();
    LogEntry entry;
    // take() also removes the name, so entry.fields ends up with only the record's own fields.
    entry.time = readTime(fields.take(TimeName).toString());
    entry.kind = fields.take(KindName).toString();
    if (!entry.time.isValid() || entry.kind.isEmpty())
        return std::nullopt;
    entry.fields = std::move(fields);
    entry.line = line.toByteArray();
    return entry;
}

QDateTime LogLine::leadingTime(QByteArrayView line)
{
    // The length is checked first because sliced() must not reach past the end. An invalid result
    // says nothing about the rest of the line; only parse() can tell whether it is damaged.
    if (!line.startsWith(LinePrefix) || line.size() < LinePrefix.size() + TimeWidth)
        return {};
    return readTime(QString::fromLatin1(line.sliced(LinePrefix.size(), TimeWidth)));
}

} // namespace lumivane
