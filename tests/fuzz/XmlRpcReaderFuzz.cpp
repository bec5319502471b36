// Whole request and response bodies, as a unit or a peer might send them, through the
// XML-RPC reader: anything may be refused with XmlRpcError, nothing may crash or hang.
#include "units/XmlRpcMessage.h"
#include "units/XmlRpcReader.h"
#include "units/XmlRpcWriter.h"

#include <cstddef>
#include <cstdint>
#include <optional>

using namespace lumivane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<XmlRpcCall> call;
    try {
        call = XmlRpcReader::readCall(bytes);
    } catch (const XmlRpcError&) {
    }
    if (call) {
        call->textParameter(QStringLiteral("ID"));
        // What was read writes back as a call the reader takes again (a throw here is a
        // finding, like a crash).
        XmlRpcReader::readCall(XmlRpcWriter::call(call->methodName, call->params));
    }
    try {
        XmlRpcReader::readResponse(bytes);
    } catch (const XmlRpcError&) {
    }
    return 0;
}
