// The race page's figures and the pause page must stay readable over a bright track.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TrackSceneFixture.h"

#include "engine/testing/TestRuntime.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "race/DifficultyManager.h"
#include "scenes/RaceSetup.h"
#include "scenes/tracks/TrackData.h"
#include "scenes/tracks/TrackScenes.h"

namespace {

// Loads the track for two players, so that both players' groups of figures are on the race page.
struct RaceHud : ::testing::Test {
    engine::testing::TestRuntime tr{1, 1.0f / 60.0f};
    engine::Runtime& rt = tr.runtime();

    void SetUp() override {
        tr.log().SetEcho(false);
        tracktest::LoadFirstTrack(rt, "Arcade", 2);
    }

    engine::Text* text(const char* name) {
        // The race page waits hidden through the set-up, so look it up through its canvas.
        engine::SceneObject* canvas = rt.Find("Canvas_MainMenu");
        // A player's figures sit in that player's group ("P1_Hud"), the timer on the page itself.
        const std::string n = name;
        // The prefix decides the path: "P1_Lap" becomes "P1_Hud/P1_Lap", while "Txt_Timer" stays
        // as it is. A name that leads nowhere gives null in the end.
        const std::string path = n.rfind("P1_", 0) == 0 || n.rfind("P2_", 0) == 0 ? n.substr(0, 2) + "_Hud/" + n : n;
        engine::Transform* t = canvas ? canvas->transform()->Find("Page_Race/" + path) : nullptr;
        return t ? t->object()->GetComponent<engine::Text>() : nullptr;
    }
};

TEST_F(RaceHud, FiguresCarryAHeavyShadowAndTheCaptionIsLegible) {
    for (const char* name : {"P1_PositionLabel", "P1_Position", "P1_Lap", "P2_PositionLabel", "P2_Position", "P2_Lap",
                             "Txt_Timer"}) {
        engine::Text* t = text(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_GE(t->shadowColor.a, 0.85f) << name << ": a faint shadow vanishes on sand";
        // Adds the three colour channels, so a tinted shadow passes as long as it is dark overall.
        EXPECT_LT(t->shadowColor.r + t->shadowColor.g + t->shadowColor.b, 0.5f) << name << ": the shadow is dark";
        // The absolute value lets the shadow fall to either side.
        EXPECT_GE(std::abs(t->shadowOffset.x), 3.0f) << name;
        EXPECT_GE(t->outlineWidth, 1.0f) << name << ": outlined on every side";
    }
    // Needs no null check: the loop above has already asserted that this text exists.
    EXPECT_GE(text("P1_PositionLabel")->fontSize, 26.0f) << "the caption reads at a glance";
}

TEST_F(RaceHud, PausePageVeilsTheWholeRaceDarkly) {
    engine::SceneObject* canvas = rt.Find("Canvas_Pause");
    ASSERT_NE(canvas, nullptr);
    engine::Transform* shade = canvas->transform()->Find("Page_Pause/Shade");
    ASSERT_NE(shade, nullptr);
    // Climbs from the shade to just below the canvas. Anchors are relative to the parent, so the
    // shade fills the screen only if each level between also stretches from 0 to 1; one narrower
    // parent would shrink it.
    for (engine::Transform* t = shade; t != canvas->transform(); t = t->parent()) {
        auto* rect = t->object()->GetComponent<engine::LayoutRect>();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->anchorMin, engine::vec2(0.0f)) << t->object()->name() << ": the veil covers the screen";
        EXPECT_EQ(rect->anchorMax, engine::vec2(1.0f)) << t->object()->name();
    }
    auto* veil = shade->object()->GetComponent<engine::UiImage>();
    ASSERT_NE(veil, nullptr);
    // Both halves are needed: nearly black, and opaque enough to dim the race behind it.
    EXPECT_LT(veil->color.r + veil->color.g + veil->color.b, 0.1f);
    EXPECT_GE(veil->color.a, 0.6f) << "the paused race must look clearly set back";
}

}  // namespace
