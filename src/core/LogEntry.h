#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace lumivane {

// One record of the venue log as it is read back.
struct LogEntry {
    QDateTime time; // with the offset it was written with
    QString kind;
    QJsonObject fields;
    QByteArray line; // the line as written, without its line end

    // The fields as "name=value" pairs for a table, those that tell what and whom first
    // (unit, num, name, event, score, ...), the others by name: texts with a space, a quote
    // or "=" quoted as JSON strings, lists and records as compact JSON.
    QString details() const;
};

} // namespace lumivane
