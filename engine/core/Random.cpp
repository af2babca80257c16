// PCG32 generator with our own range reduction: the same seed gives the same numbers on
// every standard library, which std:: distributions do not promise.
#include "engine/core/Random.h"

namespace eng {

namespace {
uint64_t g_state = 0x853c49e6748fea9bULL;
uint64_t g_seed = 0;
constexpr uint64_t kIncrement = 0xda3e39cb94b95bdbULL;
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
}  // namespace

void Random::seed(uint64_t seed) {
    g_seed = seed;
    g_state = 0;
    next();
    g_state += seed;
    next();
}

uint64_t Random::stateForSeed(uint64_t seed) {
    // The two steps of seed(): one draw from zero, the seed added, one more draw.
    uint64_t s = kIncrement;
    s += seed;
    return s * kMultiplier + kIncrement;
}

uint64_t Random::currentSeed() { return g_seed; }
uint64_t Random::state() { return g_state; }
void Random::setState(uint64_t state) { g_state = state; }

uint32_t Random::next() {
    uint64_t old = g_state;
    g_state = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31u));
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw exactly uniform.
    uint32_t limit = (0u - span) % span;
    uint32_t r = next();
    while (r < limit) r = next();
    return minInclusive + static_cast<int>(r % span);
}

float Random::value() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

float Random::range(float minInclusive, float maxInclusive) {
    float t = static_cast<float>(next() >> 8) * (1.0f / 16777215.0f);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace eng
