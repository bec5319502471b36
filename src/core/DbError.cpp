/*
 * Holds the message twice, so what() can return a pointer that stays valid as long as the
 * exception.
 */
#include "core/DbError.h"

namespace lumivane {

DbError::DbError(Code code, QString message)
    : m_code(code), m_message(std::move(message)), m_what(m_message.toStdString())
{
}

} // namespace lumivane
