/*
 * Gives std::runtime_error a UTF-8 copy and keeps the QString for message().
 */
#include "results/ResultRequestError.h"

namespace lumivane {

ResultRequestError::ResultRequestError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

} // namespace lumivane
