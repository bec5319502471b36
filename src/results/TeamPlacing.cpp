/*
 * Numbers teams in a single pass, comparing each with the one before, so place() must be called
 * once per team in ranked order.
 */
#include "results/TeamPlacing.h"

namespace lumivane {

TeamPlacing::TeamPlacing(TieBreakRule rule, int placesToShow) : m_rule(rule), m_placesToShow(placesToShow)
{
}

std::optional<int> TeamPlacing::place(double total, bool unbroken, int status)
{
    ++m_index;
    if (!m_previousTotal || total != *m_previousTotal) {
        // After two teams sharing place 1, a lower third gets 2 under SharedFollowing, otherwise
        // its index, 3.
        m_place = m_rule == TieBreakRule::SharedFollowing ? m_place + 1 : m_index;
    } else if (m_rule == TieBreakRule::OwnPlaces
               || (m_rule == TieBreakRule::UnbrokenShared && !(unbroken && m_previousStatus == 2))) {
        m_place = m_index;
    }
    m_previousStatus = status;
    // m_place never falls, so once one team is past the limit every later one is too.
    if (m_placesToShow > 0 && m_place > m_placesToShow)
        return std::nullopt;
    m_previousTotal = total;
    return m_place;
}

} // namespace lumivane
