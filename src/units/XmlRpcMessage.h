#pragma once

#include "units/XmlRpcValue.h"

#include <QString>
#include <stdexcept>
#include <vector>

namespace lumivane {

// A remote function call as a display unit sends it.
struct XmlRpcCall {
    QString methodName;
    std::vector<XmlRpcValue> params;

    // A text parameter in either calling convention: member `name` of a single struct
    // parameter (named parameters), or else the first positional parameter. Numbers are
    // taken as their decimal text; a missing parameter, an array or a struct give "".
    QString textParameter(const QString& name) const;
};

// The answer to a call: a result, or a fault with its code and message.
struct XmlRpcResponse {
    XmlRpcValue result;
    bool isFault = false;
    int faultCode = 0;
    QString faultString;

    bool operator==(const XmlRpcResponse& other) const = default;
};

// A message that is not well-formed XML-RPC; what() says why in one line.
class XmlRpcError : public std::runtime_error {
public:
    explicit XmlRpcError(const QString& reason);
};

} // namespace lumivane
