#pragma once

#include "units/XmlRpcMessage.h"

#include <QByteArray>

namespace lumivane {

// Reads XML-RPC messages from untrusted bytes. Document type declarations (and with them
// every entity but the five predefined ones) are refused, values may nest only so deep,
// and anything that is not a well-formed message throws XmlRpcError.
class XmlRpcReader {
public:
    static constexpr int MaxNesting = 32;

    static XmlRpcCall readCall(const QByteArray& xml);
    static XmlRpcResponse readResponse(const QByteArray& xml);
};

} // namespace lumivane
