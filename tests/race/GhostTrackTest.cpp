// The kept run of a time trial: read back as written, the pose between samples, and text that
// is no ghost refused.
#include <gtest/gtest.h>

#include "race/GhostTrack.h"

namespace {

// The fixture for both tests: two samples 2 s apart, the second moved and turned 90 degrees about
// the y axis. The blank in the car's name matters, as it comes back from the text as an
// underscore.
race::GhostTrack TwoSamples() {
    race::GhostTrack g;
    g.finishSeconds = 12.3456789f;
    g.car = "Red Comet";
    g.samples = {{0.0f, {0, 0, 0}, {1, 0, 0, 0}},
                 {2.0f, {10, 2, -4}, glm::angleAxis(glm::radians(90.0f), engine::vec3(0, 1, 0))}};
    return g;
}

TEST(GhostTrack, ReadsBackAsWrittenAndPosesBetweenItsSamples) {
    const auto back = race::GhostTrack::Decode(TwoSamples().Encode());
    ASSERT_TRUE(back);
    // Compared with no tolerance, so Encode has to write enough digits for a float to survive the
    // trip through text.
    EXPECT_EQ(back->finishSeconds, 12.3456789f) << "the finishing time exactly, to the millisecond and below";
    EXPECT_EQ(back->car, "Red_Comet");
    ASSERT_EQ(back->samples.size(), 2u);
    // One second is halfway between the samples at 0 and 2 s, so half of each change is expected:
    // x 10 gives 5, z -4 gives -2, and the turn of 90 degrees gives 45.
    const auto half = back->At(1.0f);
    EXPECT_NEAR(half.position.x, 5.0f, 1e-3f);
    EXPECT_NEAR(half.position.z, -2.0f, 1e-3f);
    EXPECT_NEAR(glm::degrees(glm::angle(half.rotation)), 45.0f, 0.1f);
    EXPECT_EQ(back->At(-1.0f).position, back->samples.front().position) << "before the start: at the start";
    EXPECT_EQ(back->At(99.0f).position, back->samples.back().position) << "after the finish: at the line";
}

TEST(GhostTrack, TextThatIsNoGhostIsRefused) {
    const std::string good = TwoSamples().Encode();
    // The second text differs from an accepted header in its first number, 2 instead of 1, and the
    // third has a negative finishing time. Each sample row holds eight numbers: time, three for
    // position, four for rotation.
    for (const std::string& bad : {std::string(), std::string("ghost 2 1 car\n0 0 0 0 1 0 0 0\n"),
                                   std::string("ghost 1 -5 car\n0 0 0 0 1 0 0 0\n"),
                                   std::string("ghost 1 5 car\n"),                        // no samples
                                   std::string("ghost 1 5 car\n0 0 0 0 0 0 0 0\n"),       // no rotation
                                   std::string("ghost 1 5 car\n0 nan 0 0 1 0 0 0\n"),
                                   std::string("ghost 1 5 car\n2 0 0 0 1 0 0 0\n1 0 0 0 1 0 0 0\n"),  // backwards
                                   good.substr(0, good.size() - 16)})                    // cut in a sample
        EXPECT_FALSE(race::GhostTrack::Decode(bad)) << bad;
}

}  // namespace
