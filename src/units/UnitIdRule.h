#pragma once

#include <QString>

namespace lumivane {

// What a unit ID may be, for display units calling "check" and for browser units alike:
// 1 to 100 printable characters, not only spaces. Keeps what the service remembers of a
// unit, and every list that shows it, small and readable.
class UnitIdRule {
public:
    static constexpr int MaxLength = 100;

    static bool isValid(const QString& unitId);
    // Why an ID is refused, for the caller.
    static QString refusal();
};

} // namespace lumivane
