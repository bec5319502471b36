#pragma once

#include "core/CountdownOutput.h"
#include "core/ScreenRecords.h"

#include <vector>

namespace lumivane::test {

// Keeps TimerInfo as it was at every queueing, and when each beep came.
class RecordingCountdownOutput : public CountdownOutput {
public:
    explicit RecordingCountdownOutput(const CountdownScreen& timerInfo) : m_timerInfo(timerInfo) {}

    void queueCountdown() override { queued.push_back(m_timerInfo); }
    void beep() override { beepedBefore.push_back(queued.size()); }

    std::vector<CountdownScreen> queued;
    // For each beep, how many screens had been queued: the screen queued next is the beep's.
    std::vector<std::size_t> beepedBefore;

private:
    const CountdownScreen& m_timerInfo;
};

} // namespace lumivane::test
