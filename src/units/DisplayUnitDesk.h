#pragma once

#include "units/UnitEventHandler.h"

namespace lumivane {

class GeneratorStateView;
struct SharedState;

// Answers the display units on the main thread: keeps the connected-units lines and
// builds each "check" reply from the unit's queued commands and the live scores.
class DisplayUnitDesk : public UnitEventHandler {
public:
    DisplayUnitDesk(SharedState& state, const GeneratorStateView& generator);

    void connectionOpened(const QString& address) override;
    void connectionClosed(const QString& address) override;
    XmlRpcValue check(const QString& address, const QString& unitId) override;

private:
    bool sendsLiveScoresTo(const QString& unitId) const;

    SharedState& m_state;
    const GeneratorStateView& m_generator;
};

} // namespace lumivane
