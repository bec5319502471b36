/*
 * Finds a call's text parameter and carries the reader's error text as a standard exception.
 */
#include "units/XmlRpcMessage.h"

namespace lumivane {

namespace {

QString scalarOrEmpty(const XmlRpcValue* value)
{
    return value ? value->scalarText() : QString();
}

} // namespace

QString XmlRpcCall::textParameter(const QString& name) const
{
    if (params.empty())
        return {};
    const XmlRpcValue& first = params.front();
    // A struct in first place decides: without the member the answer is "", and later parameters
    // are not tried.
    if (first.isStruct())
        return scalarOrEmpty(first.member(name));
    return first.scalarText();
}

XmlRpcError::XmlRpcError(const QString& reason) : std::runtime_error(reason.toStdString())
{
}

} // namespace lumivane
