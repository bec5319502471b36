/*
 * Writes a response as XML unless it equals the one written last.
 */
#include "units/XmlReplyCache.h"

#include "units/XmlRpcWriter.h"

namespace lumivane {

const HttpReply& XmlReplyCache::reply(const XmlRpcResponse& response)
{
    if (m_response != response) {
        m_reply =
            UnitRequestRouter::xmlReply(response.isFault ? XmlRpcWriter::fault(response.faultCode, response.faultString)
                                                         : XmlRpcWriter::response(response.result));
        // Stored after the write, so that one that throws is not remembered as done.
        m_response = response;
    }
    return m_reply;
}

} // namespace lumivane
