#pragma once

#include "core/DisplaySlot.h"
#include "generator/ScoreRowText.h"

#include <QString>
#include <array>

namespace lumivane {

// The event group one generator polls: its EventID and its NumEvents as the group row
// holds them (the poller caps the count to the six slots).
struct GeneratorChoice {
    int eventId = 0;
    int numEvents = 0;
};

// What a polling round polls: the meet chosen in the window and each generator's group.
struct PollingSelection {
    int meetId = 0;
    std::array<GeneratorChoice, GeneratorCount> generators{}; // [0] generator 1

    const GeneratorChoice& generator(int generator) const { return generators.at(generator - 1); }
};

// The four session drop-downs of one generator: the primary one, then x, y and z.
using SessionTexts = std::array<QString, 4>;

// The main window as the polling round sees it: the operator's choices it reads at every
// round and the Comp, Score and Waiting boxes it writes. Events and generators count
// from 1.
class PollingView {
public:
    virtual ~PollingView() = default;

    virtual PollingSelection selection() const = 0;
    virtual SessionTexts sessions(int generator) const = 0;
    virtual bool dualEnabled() const = 0;
    virtual bool ncaaMode() const = 0;
    // The row's Display box is ticked.
    virtual bool eventDisplayed(int event, int generator) const = 0;
    // The row's own Pause box is ticked.
    virtual bool eventPaused(int event, int generator) const = 0;

    virtual void showRow(int event, int generator, const ScoreRowText& row) = 0;
};

} // namespace lumivane
