#pragma once

#include "units/UnitEventHandler.h"

namespace lumivane {

class ConnectedUnitList;
class GeneratorStateView;
class UnitCommandQueue;
class UnitHealthStore;
struct LiveScoreState;
struct OperatorSettings;
struct ScreenRecords;

// Answers the display units on the main thread: keeps the connected-units lines and
// builds each "check" reply from the unit's queued commands and the live scores.
class DisplayUnitDesk : public UnitEventHandler {
public:
    // The shared state the replies are built from.
    struct Sources {
        ConnectedUnitList& connectedUnits;
        UnitCommandQueue& commandQueue;
        const OperatorSettings& settings;
        const ScreenRecords& screens;
        const LiveScoreState& liveScores;
    };

    // `health`, when given, learns of every reply for the operator's previews and panel.
    DisplayUnitDesk(Sources sources, const GeneratorStateView& generator, UnitHealthStore* health = nullptr);

    void connectionOpened(quint64 connection, const QString& address) override;
    void connectionClosed(quint64 connection, const QString& address) override;
    XmlRpcValue check(quint64 connection, const QString& address, const QString& unitId) override;

private:
    bool sendsLiveScoresTo(const QString& unitId) const;

    Sources m_sources;
    const GeneratorStateView& m_generator;
    UnitHealthStore* m_health;
};

} // namespace lumivane
