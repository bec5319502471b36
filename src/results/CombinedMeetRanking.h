#pragma once

#include "core/ScreenRecords.h"
#include "results/TieBreakRule.h"

#include <QList>

namespace lumivane {

class Database;
struct EventResultRequest;

// The individual result of two to four meets combined: each meet's event or all-around score
// weighted and added up, gymnasts matched across the meets by competitor number and ranked
// only when present in every meet. Meet 1's row decides name, gym, citizenship, country and
// the selection. One query on the meet database.
class CombinedMeetRanking {
public:
    CombinedMeetRanking(Database& meet, TieBreakRule rule);

    // Appends the rows in display order to `rows` (which the caller has emptied). Database
    // failures throw DbError, with the rows appended so far left in `rows`.
    void appendRows(const EventResultRequest& request, QList<ResultsRow>& rows);

private:
    Database& m_meet;
    TieBreakRule m_rule;
};

} // namespace lumivane
