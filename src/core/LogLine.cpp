#include "core/LogLine.h"

#include <QJsonDocument>

namespace lumivane {

namespace {

const QString TimeName = QStringLiteral("time");
const QString KindName = QStringLiteral("kind");
constexpr QByteArrayView LinePrefix = "{\"time\":\"";
// "2024-05-04T14:32:05.123+02:00"
constexpr qsizetype TimeWidth = 29;

QDateTime readTime(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return text.size() == TimeWidth ? time : QDateTime();
}

} // namespace

QString LogLine::timeText(const QDateTime& time)
{
    const int offset = time.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"))
           + QStringLiteral("%1%2:%3")
                 .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                 .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                 .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QByteArray LogLine::format(const QDateTime& time, const char* kind, QJsonObject fields)
{
    fields.remove(TimeName);
    fields.remove(KindName);
    QByteArray line = LinePrefix.toByteArray() + timeText(time).toLatin1() + "\",\"kind\":\"" + kind + '"';
    if (!fields.isEmpty()) {
        // The fields' own object without its opening brace: its closing one ends the line.
        line += ',';
        line += QJsonDocument(fields).toJson(QJsonDocument::Compact).mid(1);
    } else {
        line += '}';
    }
    line += '\n';
    return line;
}

std::optional<LogEntry> LogLine::parse(QByteArrayView line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QJsonObject fields = document.object();
    LogEntry entry;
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
    if (!line.startsWith(LinePrefix) || line.size() < LinePrefix.size() + TimeWidth)
        return {};
    return readTime(QString::fromLatin1(line.sliced(LinePrefix.size(), TimeWidth)));
}

} // namespace lumivane
