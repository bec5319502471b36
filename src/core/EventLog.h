#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QVariant>

namespace lumivane {

// One kind of venue-log record: its name in the log ("score.off") and the Qt logging
// category of its area, so that QT_LOGGING_RULES can silence an area
// ("lumivane.scores.info=false"). The kinds are listed in LogKinds.h.
struct LogKind {
    const char* name;
    const QLoggingCategory& (*category)();
};

// One field of a record: a name written as a literal, camelCase and never "time" or
// "kind" (a competitor number is "num", a display unit's ID "unit"), and a value that JSON
// can hold: text, number, boolean, a list of texts, a QJsonArray or QJsonObject.
struct LogField {
    const char* name;
    QVariant value;
};
using LogFields = QList<LogField>;

// Where the program's parts record what happened at the venue: a kind and its fields, the
// time is stamped by the log:
//   log.record(LogKinds::UnitLate, {{"unit", unitId}, {"address", address}, {"intervalMs", ms}});
// Recording never blocks and never fails, from any thread.
class EventLog {
public:
    virtual ~EventLog() = default;
    virtual void record(const LogKind& kind, LogFields fields = {}) = 0;
};

// A log that keeps nothing, for the program's parts where nobody asked for a log (tests of
// other things).
class UnrecordedEventLog final : public EventLog {
public:
    void record(const LogKind&, LogFields) override {}
};

} // namespace lumivane
