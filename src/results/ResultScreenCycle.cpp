/*
 * Pages through the results of a request queue, one screen per call, and starts over after the
 * last request. Rows are computed when a request comes up and kept until its last screen, so later
 * screens of that request run no new computation. The queue must hold at least one request.
 */
#include "results/ResultScreenCycle.h"

#include "results/RequestFields.h"
#include "results/RequestText.h"

namespace lumivane {

ResultScreenCycle::ResultScreenCycle(Compute compute) : m_compute(std::move(compute))
{
}

// The next fill starts at the first request and computes it afresh.
void ResultScreenCycle::restart()
{
    m_rows.clear();
    m_current = 0;
    m_next = 0;
    m_rowIndex = 0;
    m_advance = true;
}

int ResultScreenCycle::fillNextScreen(const QStringList& queue, ResultsScreen& screen)
{
    if (m_advance) {
        // Computed before anything moves on, so that a failure leaves the cycle as it was.
        const int current = m_next < queue.size() ? m_next : 0;
        m_rows = m_compute(queue.at(current));
        m_current = current;
        m_next = current + 1 < queue.size() ? current + 1 : 0;
        m_rowIndex = 0;
        m_advance = false;
    }
    const QString& request = queue.at(m_current);
    const bool team = requestField(request, RequestField::Kind) == QStringLiteral("Team");
    screen.ResType = team ? 1 : 0;
    screen.Title = requestField(request, RequestField::Title);
    screen.EvName = team ? QString() : requestField(request, EventRequestField::EventName).toUpper();
    for (ResultsRow& row : screen.Rows) {
        // Past the last result the rows are blanked, so nothing from the previous screen remains.
        const ResultsRow shown = m_rowIndex < m_rows.size() ? m_rows.at(m_rowIndex++) : ResultsRow();
        row.Place = shown.Place;
        if (!team)
            row.Name = shown.Name;
        row.Team = shown.Team;
        row.Score = shown.Score;
    }
    // Set as soon as the last row is shown, so a result that exactly fills a screen is not
    // followed by a blank one. An empty result still takes one blank screen.
    if (m_rowIndex >= m_rows.size())
        m_advance = true;
    return m_current;
}

} // namespace lumivane
