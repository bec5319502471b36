#pragma once

#include "core/SettingsKey.h"
#include "results/LiveFeedWorker.h"
#include "results/LiveScoreHistory.h"
#include "results/LiveSnapshot.h"

#include <QObject>
#include <functional>
#include <optional>

namespace lumivane {

class Database;
class LiveDocumentStore;
class LiveScoreGenerator;
class PollingView;
struct LiveScoreState;

// Keeps the spectators' live document up to date. After every polling round and every
// Start, Stop and pause it takes what the boards show; when that differs from what it took
// last, the document is made anew on the live page's own thread (standings included) and
// handed to the display-unit service, which serves it from memory. So the document is made
// once per change, never per request, and neither the window nor a board waits for it.
class LivePageFeed : public QObject {
    Q_OBJECT
public:
    // What the feed reads.
    struct Sources {
        const LiveScoreGenerator& generator; // its state, rounds and dual box
        const PollingView& view;             // the meet, event groups and sessions chosen
        const LiveScoreState& liveScores;
        std::function<Database*()> database; // the open meet database, or null
        SettingsKey teamOptions;             // the scoring program's section "Custom"
        std::function<bool()> served;        // the service serves the page (LivePage)
    };

    LivePageFeed(Sources sources, LiveDocumentStore& store, QObject* parent = nullptr);

    // Takes what the boards show now; a change has the document made anew. Nothing is
    // made while the page is not served.
    void update();

private:
    QList<LiveSession> sessions(bool active);

    Sources m_sources;
    LiveDocumentStore& m_store;
    LiveScoreHistory m_history;
    LiveFeedWorker m_worker;
    std::optional<LiveSnapshot> m_last;
    bool m_wasActive = false;
    // What each generator scored when it last ran: kept while stopped, when the choices
    // may change without anything being scored.
    QList<LiveSession> m_scopes;
};

} // namespace lumivane
