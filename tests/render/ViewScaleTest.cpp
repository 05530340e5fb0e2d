// Dynamic resolution's governor: late frames bring the 3D views' scale down, as far as half
// size and no further; cheap frames bring it back; a lone slow frame, bad figures or a scene's
// first frames change nothing; the stored choice and the command line switch it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/ViewScale.h"
#include "engine/settings/SettingsStore.h"

namespace {

using engine::ViewScaleGovernor;

constexpr double kBudget = 1000.0 / 60.0;

// Feeds `frames` frames whose working time is `fullMs` at full scale and goes with the pixels.
float Frames(ViewScaleGovernor& g, double fullMs, int frames) {
    for (int i = 0; i < frames; ++i) g.Update(fullMs * g.scale() * g.scale(), kBudget);
    return g.scale();
}

TEST(ViewScale, FollowsTheFrameTimeBetweenHalfAndFullSize) {
    struct Case {
        const char* what;
        double fullMs;
        float low, high;  // where the scale settles
        bool fits;        // then within the budget
    } cases[] = {
        {"cheap frames stay at full size", 8.0, 1.0f, 1.0f, true},
        {"a frame near the budget is no reason to change", 14.5, 1.0f, 1.0f, true},
        {"twice the budget: about 0.6 of each side", 33.0, 0.5f, 0.7f, true},
        {"ten times the budget: half size, no less", 170.0, 0.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        ViewScaleGovernor g;
        Frames(g, c.fullMs, 600);
        EXPECT_GE(g.scale(), c.low) << c.what;
        EXPECT_LE(g.scale(), c.high) << c.what;
        if (c.fits) EXPECT_LT(c.fullMs * g.scale() * g.scale(), kBudget) << c.what << ": fits the budget";
    }
}

TEST(ViewScale, ComesBackUpWhenFramesGetCheapAndDoesNotSwing) {
    ViewScaleGovernor g;
    EXPECT_FLOAT_EQ(Frames(g, 60.0, 120), 0.5f) << "late at once: down within two seconds";
    EXPECT_FLOAT_EQ(Frames(g, 6.0, 600), 1.0f) << "cheap again: back to full size";
    Frames(g, 30.0, 300);
    std::vector<float> seen;
    for (int i = 0; i < 300; ++i) seen.push_back(Frames(g, 30.0, 1));
    int changes = 0;
    for (std::size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[i - 1];
    EXPECT_LE(changes, 2) << "a steady load settles on one scale";
}

TEST(ViewScale, AFrameNotBoundByItsPixelsKeepsThemAll) {
    ViewScaleGovernor g;
    int full = 0;
    for (int i = 0; i < 1200; ++i) {
        g.Update(30.0, kBudget);  // as slow at any scale
        full += g.scale() == 1.0f;
    }
    EXPECT_GE(full, 1100) << "stepping down is tried now and then, and undone";
    EXPECT_FLOAT_EQ(g.scale(), 1.0f);

    // Each try costs a frame: over minutes they grow rare, but do not stop.
    int tries = 0;
    for (int i = 0; i < 60 * 60 * 6; ++i) {
        const float before = g.scale();
        g.Update(30.0, kBudget);
        tries += g.scale() < before;
    }
    EXPECT_GE(tries, 2);
    EXPECT_LE(tries, 5);

    // Frames that become bound by their pixels are followed again once the hold is over.
    EXPECT_LT(Frames(g, 40.0, 16 * 600 + 120), 0.7f);
}

TEST(ViewScale, TheFirstHalfSecondIsNotJudged) {
    ViewScaleGovernor g;  // a scene's first frames build its programs: slow, whatever the scale
    EXPECT_FLOAT_EQ(Frames(g, 170.0, 30), 1.0f);
    EXPECT_LT(Frames(g, 170.0, 30), 1.0f) << "late frames after it still count";
}

TEST(ViewScale, OneSlowFrameOrBadFiguresChangeNothing) {
    ViewScaleGovernor g;
    Frames(g, 8.0, 30);
    g.Update(200.0, kBudget);
    EXPECT_FLOAT_EQ(Frames(g, 8.0, 30), 1.0f) << "one frame of a fifth of a second";
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), -5.0, std::numeric_limits<double>::infinity()})
        for (int i = 0; i < 50; ++i) g.Update(bad, kBudget);
    EXPECT_FLOAT_EQ(g.scale(), 1.0f);
    for (int i = 0; i < 50; ++i) g.Update(100.0, 0.0);
    EXPECT_FLOAT_EQ(g.scale(), 1.0f) << "no budget";
}

}  // namespace

namespace {

// The stored choice decides unless the command line made one for this run.
TEST(ViewScale, TheCommandLineWinsOverTheStoredChoiceWhichIsOnUnlessSwitchedOff) {
    engine::SettingsStore settings;
    EXPECT_TRUE(engine::DynamicResolutionOn(std::nullopt, settings)) << "on when nothing is stored";
    settings.SetInt(engine::kDynamicResolutionKey, 0);
    EXPECT_FALSE(engine::DynamicResolutionOn(std::nullopt, settings));
    EXPECT_TRUE(engine::DynamicResolutionOn(true, settings)) << "--resolution dynamic";
    settings.SetInt(engine::kDynamicResolutionKey, 1);
    EXPECT_FALSE(engine::DynamicResolutionOn(false, settings)) << "--resolution full";
}

}  // namespace
