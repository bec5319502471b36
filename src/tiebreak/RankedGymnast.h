#pragma once

#include <QString>
#include <array>

namespace lumivane {

// One gymnast in the individual ranking order, with the values the order was decided on.
struct RankedGymnast {
    static constexpr int KeyCount = 18;
    static constexpr int FilledKeys = 8; // keys 9 ... 18 always stay 0

    int Num = -1;
    double AA = 0.0;                     // all-around, three decimals
    double Final = 0.0;                  // event mode: the ranked event's final; 0 for the all-around
    std::array<double, KeyCount> Keys{}; // Keys[0] is key 1
    QString Mark;                        // " ", "T" or "*"
    int Status = 0;                      // tie status -3 ... 3
};

} // namespace lumivane
