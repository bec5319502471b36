#pragma once

#include "DeterministicRandom.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace lumivane {

class Database;

struct SimulationOptions {
    std::optional<int> meet; // default: the Host row's last meet
    QString session;         // default: the meet's first session
    quint64 seed = 1;
};

// One score as posted to the score queue.
struct PostedScore {
    qint64 dataId = 0;
    int meet = 0;
    int eventGroup = 0;
    int event = 0;
    QString session;
    int num = 0;
    QString level;
    QString firstName;
    QString lastName;
    double score = 0.0;
    bool changed = false;
};

// Plays the scoring program for one session: squads rotate through the events, each squad
// works through its running order, and every judged score is written into the gymnast's
// row and posted to ScoreQueue in one transaction. Scores already in the database are left
// alone; once everyone is scored the session is judged again as changed scores.
class ScoringSimulator {
public:
    // Throws DbError when the meet or session does not exist or has nobody to score.
    ScoringSimulator(Database& db, const SimulationOptions& options);

    int meet() const { return m_meet; }
    const QString& session() const { return m_session; }
    int turnsPerPass() const { return int(m_turns.size()); }

    PostedScore postNext();

private:
    struct GroupRules {
        int numEvents = 0;
        int twoScore = 0;
    };
    struct Turn {
        int num = 0;
        int eventGroup = 0;
        int event = 0;
        QString level;
        QString firstName;
        QString lastName;
        bool scored = false;
    };

    void resolveMeetAndSession(const SimulationOptions& options);
    void planTurns();
    QDateTime nextPostingTime();
    double skillOf(int num) const;

    Database& m_db;
    quint64 m_seed;
    DeterministicRandom m_random;
    int m_meet = 0;
    QString m_session;
    QHash<int, GroupRules> m_groups;
    QList<Turn> m_turns;
    qsizetype m_next = 0;
    bool m_rescoring = false;
    QDateTime m_lastPosted;
};

} // namespace lumivane
