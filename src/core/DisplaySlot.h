#pragma once

#include <QDateTime>
#include <QString>
#include <array>

namespace lumivane {

// The live score shown for one event of one generator, and how long it holds.
struct DisplaySlot {
    enum class State {
        Empty,    // nothing to show
        Holding,  // shows its score until holdUntil; not polled
        HeldOver, // hold time over: still shown, polled again
    };

    int Num = 0;
    QString FName;
    QString LName;
    QString Level;
    QString Session;
    int EventID = 0;
    int Event = 0;
    double Score = 0.0;
    std::array<double, 7> Judge{}; // Judge1 ... Judge7
    double Adjust = 0.0;
    double Start = 0.0;
    double BScore = 0.0;
    bool Changed = false;
    QDateTime DT = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    State state = State::Empty;
    qint64 holdUntil = 0; // while Holding: the monotonic clock reading (ms) at which the hold ends
};

// Heading and event names of one generator, captured at Start.
struct GeneratorHeading {
    QString Title;
    int NumEvents = 0;
    std::array<QString, 6> EventNames; // Event1 ... Event6
};

// The team last shown on one event of one generator (NCAA mode).
struct EventTeam {
    int GymID = -1;
    int Count = 0;
};

constexpr int MaxEvents = 6;
constexpr int GeneratorCount = 2;

// An event group's NumEvents as far as the generator uses it: a group may claim more
// events than the six slots and screen rows (or a negative count) and is then taken as
// six (or none).
constexpr int capEventCount(int numEvents)
{
    return numEvents < 0 ? 0 : (numEvents > MaxEvents ? MaxEvents : numEvents);
}

// Per event 1..6 and generator 1..2, indexed from 1 as the operator counts them.
template <typename T>
class PerEventAndGenerator {
public:
    T& at(int event, int generator) { return m_items.at(event - 1).at(generator - 1); }
    const T& at(int event, int generator) const { return m_items.at(event - 1).at(generator - 1); }

private:
    std::array<std::array<T, GeneratorCount>, MaxEvents> m_items{};
};

} // namespace lumivane
