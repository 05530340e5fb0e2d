/*
 * Draws integers, floats and points from one seeded generator. Repeating a run therefore takes the
 * same calls in the same order, not just the same seed.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Random::IntInclusive(int min, int max) {
    if (min > max) std::swap(min, max);
    std::uniform_int_distribution<int> d(min, max);
    return d(rng_);
}

int Random::IntExclusive(int min, int max) {
    if (max <= min) return min;
    // Here max is greater than min, so max - 1 cannot overflow.
    return IntInclusive(min, max - 1);
}

float Random::FloatInclusive(float min, float max) {
    if (min > max) std::swap(min, max);
    // 2^24 + 1 evenly spaced values so that both ends can come out.
    constexpr std::uint32_t steps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> d(0, steps);
    const double t = static_cast<double>(d(rng_)) / steps;
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Draws from the enclosing cube until a point falls inside, so the number of draws varies
        // per call.
        glm::vec3 p(FloatInclusive(-1, 1), FloatInclusive(-1, 1), FloatInclusive(-1, 1));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace engine
