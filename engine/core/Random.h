// One seedable random generator for the whole game, so a seed replays a run exactly.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    static void seed(uint64_t seed);
    static uint64_t currentSeed();
    // The generator's whole state: a replay restores it to draw the same numbers again.
    static uint64_t state();
    static void setState(uint64_t state);
    // The state seed(seed) would give, without touching the generator: a course that must
    // be the same everywhere (the day's run) starts from it.
    static uint64_t stateForSeed(uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1).
    static float value();

private:
    static uint32_t next();
};

}  // namespace eng
