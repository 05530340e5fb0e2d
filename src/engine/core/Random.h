#pragma once
// The game's one seeded random source; a run with the same seed repeats exactly.
#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed) { seed_ = seed; rng_.seed(seed); }
    std::uint64_t SeedValue() const { return seed_; }

    // An integer from `min` to `max`, both included. Swapped bounds are accepted.
    int IntInclusive(int min, int max);
    // An integer from `min` up to but excluding `max`; `min` when the range is empty.
    int IntExclusive(int min, int max);
    // A float from `min` to `max`, both included. Swapped bounds are accepted.
    float FloatInclusive(float min, float max);
    // A float from 0 to 1, both included.
    float Value01() { return FloatInclusive(0.0f, 1.0f); }
    // A point inside the sphere of radius 1 (uniform in volume).
    glm::vec3 InsideUnitSphere();

private:
    std::uint64_t seed_ = 1;
    std::mt19937_64 rng_;
};

}  // namespace engine
