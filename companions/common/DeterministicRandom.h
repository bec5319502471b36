#pragma once

#include <cstdint>

namespace lumivane {

// A small seeded generator (splitmix64) whose sequence is the same on every platform and
// compiler, so a seeded demo meet is the same everywhere.
class DeterministicRandom {
public:
    explicit DeterministicRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number from low to high, both included.
    int between(int low, int high) { return low + int(next() % std::uint64_t(high - low + 1)); }

    // A number in [0, 1).
    double unit() { return double(next() >> 11) / double(1ULL << 53); }

    bool chance(double probability) { return unit() < probability; }

private:
    std::uint64_t m_state;
};

} // namespace lumivane
