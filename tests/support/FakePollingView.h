#pragma once

#include "generator/PollingView.h"

#include <functional>
#include <vector>

namespace lumivane::test {

// The main window's generator rows as plain fields: every Display box ticked and every
// Pause box cleared unless a test says otherwise; every row written is kept.
class FakePollingView : public PollingView {
public:
    struct Written {
        int event = 0;
        int generator = 0;
        ScoreRowText row;
    };

    PollingSelection selected;
    std::array<SessionTexts, GeneratorCount> sessionTexts{};
    bool dual = false;
    bool ncaa = false;
    PerEventAndGenerator<bool> hidden; // Display box cleared
    PerEventAndGenerator<bool> paused; // Pause box ticked
    PerEventAndGenerator<ScoreRowText> rows;
    std::vector<Written> written;
    // Runs when the round asks whether an event is displayed, after that event's poll.
    std::function<void(int event, int generator)> whileAsked;

    PollingSelection selection() const override { return selected; }
    SessionTexts sessions(int generator) const override { return sessionTexts.at(generator - 1); }
    bool dualEnabled() const override { return dual; }
    bool ncaaMode() const override { return ncaa; }
    bool eventDisplayed(int event, int generator) const override
    {
        if (whileAsked)
            whileAsked(event, generator);
        return !hidden.at(event, generator);
    }
    bool eventPaused(int event, int generator) const override { return paused.at(event, generator); }
    void showRow(int event, int generator, const ScoreRowText& row) override
    {
        rows.at(event, generator) = row;
        written.push_back({event, generator, row});
    }
};

} // namespace lumivane::test
