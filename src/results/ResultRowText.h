#pragma once

#include <QString>

namespace lumivane {

// A gymnast as a result row names them: first initial, a blank, last name ("J Smith").
QString gymnastName(const QString& firstName, const QString& lastName);

} // namespace lumivane
