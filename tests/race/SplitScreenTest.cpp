// Two players share the window the way its shape suits: side by side when wide, one above the
// other when tall, each with their own figures inside their own view and the timer clear of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TrackSceneFixture.h"

#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/LayoutAudit.h"
#include "engine/ui/LayoutRect.h"

namespace {

using engine::UiRect;

// Degrees across a camera's view.
float AcrossDegrees(const engine::Camera& c) {
    // The field of view is vertical, so its half-angle's tangent is scaled by the aspect ratio to
    // get the horizontal one. A vertical 60 degrees at an aspect of 0.5 gives about 32 degrees
    // across.
    const float half = std::tan(c.usedFieldOfView() * 0.5f * 3.14159265f / 180.0f) * c.aspect();
    return 2.0f * std::atan(half) * 180.0f / 3.14159265f;
}

// A window size and whether the two views are expected one above the other.
struct SplitCase {
    int width, height;
    bool stacked;
};

// Loads a two-player arcade race in a window of the case's size and offers helpers that turn
// cameras and on-screen figures into pixel rectangles, so that the two can be compared directly.
class SplitScreen : public ::testing::TestWithParam<SplitCase> {
protected:
    engine::testing::TestRuntime tr{1, 1.0f / 60.0f};
    // Refers into tr, so it must stay declared after it: members are initialised in order of
    // declaration.
    engine::Runtime& rt = tr.runtime();

    void SetUp() override {
        tr.log().SetEcho(false);
        // The window gets its size before the track loads, so the scene is built for that shape
        // from the start.
        rt.display() = engine::Display{GetParam().width, GetParam().height};
        tracktest::LoadFirstTrack(rt, "Arcade", 2);
        // 300 steps of 1/60 s make 5 seconds of game time.
        tr.Step(300);  // through the set-up and the countdown: the race page shows
    }
    engine::Camera* camera(const char* name) {
        engine::SceneObject* o = rt.Find(name);
        return o ? o->GetComponent<engine::Camera>() : nullptr;
    }
    // The path is relative to the race page. A figure that is missing fails the test and yields an
    // empty rectangle, so the remaining figures are still checked; one that is there but hidden
    // fails too.
    UiRect figure(const std::string& path) {
        engine::SceneObject* canvas = rt.Find("Canvas_MainMenu");
        engine::Transform* t = canvas ? canvas->transform()->Find("Page_Race/" + path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        if (!t) return {};
        EXPECT_TRUE(t->object()->liveInTree()) << path << " shows";
        return t->object()->GetComponent<engine::LayoutRect>()->screenRect();
    }
    // The y axis points up. In a 720 by 1280 window, player 1's upper view runs from 640 to 1280
    // and player 2's from 0 to 640.
    static UiRect Pixels(const engine::Camera& c) {
        return {{c.pixelX(), c.pixelY()}, {c.pixelX() + c.pixelWidth(), c.pixelY() + c.pixelHeight()}};
    }
    // Half a pixel of slack on each side absorbs rounding in the layout.
    static bool Inside(const UiRect& in, const UiRect& out) {
        return in.min.x >= out.min.x - 0.5f && in.min.y >= out.min.y - 0.5f && in.max.x <= out.max.x + 0.5f &&
               in.max.y <= out.max.y + 0.5f;
    }
    // Two rectangles are apart once one axis separates them. Sharing an edge counts as apart.
    static bool Apart(const UiRect& a, const UiRect& b) {
        return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
    }
};

TEST_P(SplitScreen, EachPlayerHasAViewOfTheirOwnWithTheirOwnFigures) {
    const SplitCase c = GetParam();
    engine::Camera* one = camera("Cam_P1");
    engine::Camera* two = camera("Cam_P2");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    ASSERT_TRUE(two->object()->liveInTree()) << "the second player has a view";
    const UiRect v1 = Pixels(*one), v2 = Pixels(*two);
    // Areas are compared, so the same check serves both ways of splitting.
    EXPECT_EQ(v1.size().x * v1.size().y, v2.size().x * v2.size().y) << "the halves are equal";
    if (c.stacked) {
        EXPECT_EQ(v1.size().x, c.width) << "player 1's view spans the width";
        EXPECT_EQ(v1.min.y, v2.max.y) << "player 1 on top, player 2 under it";
    } else {
        EXPECT_EQ(v1.size().y, c.height) << "player 1's view spans the height";
        EXPECT_EQ(v1.max.x, v2.min.x) << "player 1 left, player 2 right of it";
    }
    for (const engine::Camera* cam : {one, two})
        EXPECT_GE(AcrossDegrees(*cam), 60.0f) << cam->object()->name() << ": a tall view is not a slit";
    const UiRect timer = figure("Txt_Timer");
    for (const auto& [tag, view] : {std::pair{"P1", v1}, std::pair{"P2", v2}})
        for (const char* what : {"_PositionLabel", "_Position", "_Lap"}) {
            const std::string path = std::string(tag) + "_Hud/" + tag + what;
            // The large position figure has a minimum height as well, taken from the window's
            // shorter side: 0.06 of 720 is 43.2 pixels for both 1280x720 and 720x1280.
            const UiRect r = figure(path);
            EXPECT_TRUE(Inside(r, view)) << path << " sits in its own view";
            EXPECT_TRUE(Apart(r, timer)) << path << " is clear of the timer";
            // A tall window lays the figures out for its own width, not shrunk to fit a landscape one.
            if (std::string(what) == "_Position")
                EXPECT_GE(r.size().y, 0.06f * static_cast<float>(std::min(c.width, c.height))) << path << " reads large";
        }
    // Each finding of the layout audit becomes a failure of its own, so one run reports them all.
    for (const auto& f : engine::AuditLayout(rt)) ADD_FAILURE() << f.Describe();
}

// The two limits leave a narrow band. At an aspect of 720/1280 = 0.5625, seeing 60 degrees across
// takes a vertical field of about 91.5 degrees, and the upper limit of 100 gives about 68 across.
TEST(TallRaceView, OnePlayerInAPortraitWindowSeesAsWideAsInASquareOne) {
    engine::testing::TestRuntime tr{1, 1.0f / 60.0f};
    engine::Runtime& rt = tr.runtime();
    tr.log().SetEcho(false);
    rt.display() = engine::Display{720, 1280};
    tracktest::LoadFirstTrack(rt, "Arcade", 1);
    tr.Step(60);
    engine::SceneObject* o = rt.Find("Cam_P1");
    ASSERT_NE(o, nullptr);
    const auto* cam = o->GetComponent<engine::Camera>();
    EXPECT_GE(AcrossDegrees(*cam), 60.0f);
    EXPECT_LE(cam->usedFieldOfView(), 100.0f) << "nor a fish-eye";
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, SplitScreen,
                         ::testing::Values(SplitCase{1280, 720, false}, SplitCase{720, 1280, true},
                                           SplitCase{640, 480, false}, SplitCase{480, 800, true}),
                         [](const auto& info) {
                             // Names each case by its size, such as 1280x720. GoogleTest accepts
                             // only letters, digits and underscores here, hence the x as
                             // separator.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
