/*
 * Keeps the message twice, as the base's narrow string and as the QString.
 */
#include "tiebreak/RankingError.h"

namespace lumivane {

RankingError::RankingError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

} // namespace lumivane
