#include "core/DbError.h"

namespace lumivane {

DbError::DbError(int code, QString message)
    : m_code(code), m_message(std::move(message)), m_what(m_message.toStdString())
{
}

} // namespace lumivane
