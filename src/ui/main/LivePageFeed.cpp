/*
 * Turns the generator's signals into snapshots and the snapshots into published documents. Each
 * applied round and each state change runs update(), which builds a LiveSnapshot from the
 * generator state and sessions() and ends there if it shows the same as m_last. Otherwise m_last
 * is replaced and the worker is asked for a document, which comes back through documentReady and
 * goes to the store. A failed document clears m_last, as the comparison would otherwise hold back
 * the next attempt.
 */
#include "ui/main/LivePageFeed.h"

#include "core/LiveScoreState.h"
#include "db/Database.h"
#include "generator/QueueFilter.h"
#include "results/TeamOptions.h"
#include "ui/main/LiveScoreGenerator.h"
#include "units/LiveDocumentStore.h"

namespace lumivane {

LivePageFeed::LivePageFeed(Sources sources, LiveDocumentStore& store, QObject* parent)
    : QObject(parent), m_sources(std::move(sources)), m_store(store)
{
    connect(&m_sources.generator, &LiveScoreGenerator::roundApplied, this, &LivePageFeed::update);
    connect(&m_sources.generator, &LiveScoreGenerator::stateChanged, this, &LivePageFeed::update);
    connect(&m_worker, &LiveFeedWorker::documentReady, this,
            [this](const QByteArray& json, const QDateTime& changed) { m_store.publish(json, changed); });
    // Made again at the next round, whether or not anything changes by then.
    connect(&m_worker, &LiveFeedWorker::documentFailed, this, [this] { m_last.reset(); });
    // Takes the state as it stands now, without waiting for a first signal. Before any Start
    // m_scopes is empty, so the snapshot then carries no sessions.
    update();
}

void LivePageFeed::update()
{
    const GeneratorState state = m_sources.generator.control().state();
    // Paused counts as active, so resuming is no new Start and keeps the history.
    const bool active = state != GeneratorState::Stopped;
    // A Start begins the scores shown afresh.
    if (active && !m_wasActive)
        m_history.clear();
    m_wasActive = active;

    // Comes after the bookkeeping above, so a Start made while the page is not served still clears
    // the history.
    if (!m_sources.served())
        return;
    LiveSnapshot snapshot;
    snapshot.generator = state == GeneratorState::Running  ? LiveSnapshot::Generator::Running
                         : state == GeneratorState::Paused ? LiveSnapshot::Generator::Paused
                                                           : LiveSnapshot::Generator::Stopped;
    snapshot.sessions = sessions(active);
    if (m_last && m_last->showsSameAs(snapshot))
        return;
    // Stamped only once a difference is found, so the time is that of the change and not of the
    // latest round.
    snapshot.changed = QDateTime::currentDateTimeUtc();
    m_last = snapshot;
    const Database* db = m_sources.database();
    m_worker.make(db ? std::optional(db->target()) : std::nullopt, TeamOptions::fromSettings(m_sources.teamOptions),
                  snapshot);
}

QList<LiveSession> LivePageFeed::sessions(bool active)
{
    // While stopped this block is skipped and the scopes of the last run stay in use.
    if (active) {
        m_scopes.clear();
        const PollingSelection selection = m_sources.view.selection();
        const int generators = m_sources.generator.dualSession() ? 2 : 1;
        for (int generator = 1; generator <= generators; ++generator) {
            const int eventGroup = selection.generator(generator).eventId;
            LiveSession scope;
            scope.title = m_sources.liveScores.headings.at(std::size_t(generator - 1)).Title;
            scope.meetId = selection.meetId;
            scope.eventGroup = eventGroup;
            scope.sessions =
                QueueFilter::chosen(selection.meetId, eventGroup, m_sources.view.sessions(generator)).sessions;
            m_scopes << scope;
        }
    }
    QList<LiveSession> sessions = m_scopes;
    // Position g belongs to generator g + 1, the order in which the scopes were appended.
    for (qsizetype g = 0; g < sessions.size(); ++g) {
        const int generator = int(g) + 1;
        m_history.observe(m_sources.liveScores, generator);
        sessions[g].events = m_history.events(m_sources.liveScores, generator);
    }
    return sessions;
}

} // namespace lumivane
