#pragma once

#include "units/XmlRpcValue.h"

#include <QByteArray>
#include <vector>

namespace lumivane {

// Writes XML-RPC messages in UTF-8. Characters that XML 1.0 cannot carry (control
// characters from a database or a typed file name) are sent as U+FFFD so that the
// message always parses; numbers that are not finite are sent as 0.
class XmlRpcWriter {
public:
    static QByteArray response(const XmlRpcValue& result);
    static QByteArray fault(int code, const QString& message);
    static QByteArray call(const QString& methodName, const std::vector<XmlRpcValue>& params);
};

} // namespace lumivane
