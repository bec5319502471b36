#pragma once

#include "units/UnitRequestRouter.h"
#include "units/XmlRpcMessage.h"

#include <optional>

namespace lumivane {

// The HTTP reply of the last "check" answer written. Most units get the same records at
// the same moment (the live scores, or 1001), and writing the XML is by far the dearest
// part of a reply: a run of equal answers is written once. I/O thread only.
class XmlReplyCache {
public:
    const HttpReply& reply(const XmlRpcResponse& response);

private:
    std::optional<XmlRpcResponse> m_response;
    HttpReply m_reply;
};

} // namespace lumivane
