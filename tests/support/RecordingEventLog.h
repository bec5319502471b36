#pragma once

#include "core/EventLog.h"

#include <QList>
#include <QString>

namespace lumivane::test {

// Keeps what the program's parts record, in order, for tests that read it right back.
class RecordingEventLog : public EventLog {
public:
    struct Record {
        QString kind;
        QJsonObject fields;
    };

    void record(const LogKind& kind, QJsonObject fields) override
    {
        records.append({QString::fromLatin1(kind.name), std::move(fields)});
    }

    QStringList kinds() const
    {
        QStringList names;
        for (const Record& record : records)
            names << record.kind;
        return names;
    }

    QList<Record> records;
};

} // namespace lumivane::test
