#include "generator/RoundMarks.h"

#include "generator/ScoreQueueStatements.h"

namespace lumivane {

void RoundMarks::mark(qint64 dataId)
{
    if (!m_transaction)
        m_transaction.emplace(m_db);
    m_db.exec(ScoreQueueStatements::mark(dataId));
}

void RoundMarks::commit()
{
    if (m_transaction)
        m_transaction->commit();
}

} // namespace lumivane
