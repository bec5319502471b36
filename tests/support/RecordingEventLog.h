#pragma once

#include "core/EventLog.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <mutex>

namespace lumivane::test {

// A record's fields as JSON, to compare with what a test expects.
inline QJsonObject toJson(const LogFields& fields)
{
    QJsonObject object;
    for (const LogField& field : fields)
        object.insert(QLatin1String(field.name), QJsonValue::fromVariant(field.value));
    return object;
}

// Keeps what the program's parts record, in order, for tests that read it right back. A
// service's I/O thread may record too: read what it recorded once the service has stopped.
class RecordingEventLog : public EventLog {
public:
    struct Record {
        QString kind;
        QJsonObject fields;
    };

    void record(const LogKind& kind, LogFields fields) override
    {
        const std::lock_guard lock(m_mutex);
        records.append({QString::fromLatin1(kind.name), toJson(fields)});
    }

    QStringList kinds() const
    {
        QStringList names;
        for (const Record& record : records)
            names << record.kind;
        return names;
    }

    QList<Record> records;

private:
    std::mutex m_mutex;
};

} // namespace lumivane::test
