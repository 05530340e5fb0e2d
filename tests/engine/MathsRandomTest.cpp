// Maths helpers and the seeded random source.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Maths.h"
#include "engine/core/Random.h"

using namespace engine;
using namespace engine::maths;

namespace {

// Checks the angle and interpolation helpers against worked values, and the random source by its
// repeatability and its ranges. The maths helpers are plain calls, except that SmoothDamp carries
// a velocity from step to step in the caller's variable. Each random test builds its own sources,
// so its draws depend on the seed and the order of calls alone.
TEST(Maths, AnglesTakeTheShorterArc) {
    struct Case {
        // The expected lerp is a plus delta times the clamped t and is not wrapped: 350 plus half
        // of 20 is 360, not 0.
        float a, b, t, lerp, delta;
    } cases[] = {
        {350, 10, 0.5f, 360, 20},  // across 0 the short way
        {10, 350, 0.5f, 0, -20},
        {0, 180, 0.5f, 90, 180},
        {90, 90, 0.3f, 90, 0},
        {0, 270, 1.0f, -90, -90},
        {0, 90, 2.0f, 90, 90},  // t is clamped
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(LerpAngle(c.a, c.b, c.t), c.lerp, 1e-4f) << c.a << "->" << c.b;
        EXPECT_NEAR(DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << "->" << c.b;
    }
}

TEST(Maths, UnsignedAndSignedAngles) {
    EXPECT_NEAR(Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-3f);
    // A zero vector has no direction; the answer is 0 rather than a division by its length.
    EXPECT_EQ(Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
    // Turning from forward (+z) to right (+x) is positive about up.
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(glm::length(FromEuler({0, 90, 0}) * vec3(0, 0, 1) - vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST(Maths, InterpolationAndStepsTowardsATarget) {
    EXPECT_EQ(LerpClamped(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(LerpUnclamped(0, 10, 1.5f), 15.0f);
    // An empty range would divide by zero, so it yields 0.
    EXPECT_EQ(InverseLerp(5, 5, 3), 0.0f);
    EXPECT_EQ(MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    EXPECT_EQ(MoveTowards(0.9f, 1.0f, 0.3f), 1.0f) << "never past the target";
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
}

TEST(Maths, SmoothDampArrivesWithoutOvershooting) {
    float v = 0, x = 0;
    // 200 steps of 0.02 make 4 seconds, eight times the smoothing time of 0.5.
    for (int i = 0; i < 200; ++i) {
        x = SmoothDamp(x, 10.0f, v, 0.5f, 0.02f);
        ASSERT_LE(x, 10.0f) << "smoothing follow overshot";
    }
    EXPECT_NEAR(x, 10.0f, 0.01f);
}

TEST(Random, TheSameSeedGivesTheSameRun) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.IntInclusive(0, 1000);
        ASSERT_EQ(x, b.IntInclusive(0, 1000));
        // Once a difference is found, c is no longer drawn from; one is enough.
        differs = differs || x != c.IntInclusive(0, 1000);
    }
    EXPECT_TRUE(differs) << "another seed, another run";
}

TEST(Random, RangesAreInclusiveOrExclusiveAsNamed) {
    Random a(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(a.IntInclusive(-2, 2));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    seen.clear();
    for (int i = 0; i < 500; ++i) seen.insert(a.IntExclusive(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range gives back its start.
    EXPECT_EQ(a.IntExclusive(4, 4), 4);
    for (int i = 0; i < 1000; ++i) {
        const float f = a.FloatInclusive(-5, 5);
        ASSERT_GE(f, -5.0f);
        ASSERT_LE(f, 5.0f);
        ASSERT_LE(glm::length(a.InsideUnitSphere()), 1.0f);
    }
    EXPECT_EQ(a.FloatInclusive(3, 3), 3.0f);
}

}  // namespace
