#pragma once

#include <QJsonObject>
#include <QLoggingCategory>

namespace lumivane {

// One kind of venue-log record: its name in the log ("score.off") and the Qt logging
// category of its area, so that QT_LOGGING_RULES can silence an area
// ("lumivane.scores.info=false"). The kinds are listed in LogKinds.h.
struct LogKind {
    const char* name;
    const QLoggingCategory& (*category)();
};

// Where the program's parts record what happened at the venue: a kind and its fields, the
// time is stamped by the log. Field names are camelCase and never "time" or "kind"; a
// competitor number is "num", a display unit's ID "unit". Recording never blocks and never
// fails, from any thread.
class EventLog {
public:
    virtual ~EventLog() = default;
    virtual void record(const LogKind& kind, QJsonObject fields = {}) = 0;
};

// A log that keeps nothing, for the program's parts where nobody asked for a log (tests of
// other things).
class UnrecordedEventLog final : public EventLog {
public:
    void record(const LogKind&, QJsonObject) override {}
};

} // namespace lumivane
