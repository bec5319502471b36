#pragma once

#include "units/XmlRpcValue.h"

#include <QString>

namespace lumivane {

// Writes a record as one line of JSON with its fields in the order they arrived, so a
// person can read it and a script can parse it.
class RecordPrinter {
public:
    static QString json(const XmlRpcValue& value);
};

} // namespace lumivane
