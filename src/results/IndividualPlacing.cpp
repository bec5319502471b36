/*
 * Derives each gymnast's place from the entry before, so entries must come in ranking order with
 * equal scores together. m_count advances by gymnast, m_place is what is handed out, and the rule
 * decides how one follows the other.
 */
#include "results/IndividualPlacing.h"

namespace lumivane {

IndividualPlacing::IndividualPlacing(TieBreakRule rule, bool faCannotPlace, int placesToShow)
    : m_rule(rule), m_faCannotPlace(faCannotPlace), m_placesToShow(placesToShow)
{
}

std::optional<int> IndividualPlacing::place(const Entry& entry)
{
    const bool countsOn = m_previousCitizen || !m_faCannotPlace;
    if (countsOn)
        ++m_count;
    // Citizens scoring 9.5, 9.5 and 9.2 get 1, 1, 2 under SharedFollowing and 1, 2, 3 under
    // OwnPlaces.
    if (!m_previousScore || entry.score != *m_previousScore) {
        if (m_rule != TieBreakRule::SharedFollowing)
            m_place = m_count;
        else if (m_previousCitizen || m_tieCitizen || !m_faCannotPlace)
            ++m_place;
        // The cut is tested only where the score changes: whoever ties the last place shown
        // is shown too.
        if (m_placesToShow > 0 && m_place > m_placesToShow)
            return std::nullopt;
        m_tieCitizen = false;
    } else if (m_rule == TieBreakRule::OwnPlaces
               || (m_rule == TieBreakRule::UnbrokenShared && !(entry.unbroken && m_previousStatus == 2))) {
        m_place = m_count;
    }
    m_previousStatus = entry.status;
    if (entry.tied)
        m_tieCitizen = m_tieCitizen || entry.citizen;
    m_previousScore = entry.score;
    m_previousCitizen = entry.citizen;
    return m_place;
}

} // namespace lumivane
