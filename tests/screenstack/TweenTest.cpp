// The tween: its ease-out curve, the wall clock it runs on, its finish callback, and a new
// tween on the same coordinate taking over from a running one.
#include "ScreenStackFixture.h"

namespace screenstack_test {
namespace {

using platform::Ease;
using platform::Tween;

// Checks the easing curve by itself, then drives tweens through runtime objects and looks at them
// between advances of a clock the test moves by hand. Each motion test starts a tween with a
// static call, advances the clock, and compares the coordinate with the eased value for the share
// of the duration that has passed. Finish callbacks are counted or collected by lambdas, so a
// missing or repeated call shows up.
TEST(Easing, EaseOutIsOneMinusTheCubeOfWhatIsLeft) {
    struct Case {
        float t, expected;
    };
    // With a quarter of the time gone, 0.75 is left and 1 - 0.75³ = 0.578125. The last two cases
    // lie outside 0..1 and must be clamped to the ends of the curve.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.875f}, Case{1.0f, 1.0f}, Case{0.25f, 0.578125f},
                         Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(platform::Evaluate(Ease::EaseOut, c.t), c.expected) << "t = " << c.t;
    }
    EXPECT_FLOAT_EQ(platform::Evaluate(Ease::Linear, 0.5f), 0.5f);
}

class TweenTest : public Clocked {};

TEST_F(TweenTest, MovesAnOffsetXOverWallClockMillisecondsThenCallsBackOnce) {
    Canvas* canvas = ui::CreateCanvas(rt.runtime(), "Canvas");
    LayoutRect* rect = ui::CreateRect(*canvas->object(), "Panel", ui::Placement::At({0.5f, 0.5f}, {0, 40}, {400, 300}));
    std::vector<SceneObject*> finished;
    Tween::MoveOffsetX(*rect, 1080.0f, 0.0f, 400.0, Ease::EaseOut,
                         [&](SceneObject& moved) { finished.push_back(&moved); });
    EXPECT_FLOAT_EQ(rect->anchorOffset.x, 1080.0f) << "starts at its start value at once";

    rt->time().gameSpeed = 0.0f;  // a paused game does not stop it
    Advance(200.0);
    // 200 of 400 ms is t = 0.5, eased to 0.875, so an eighth of the way is left: 135.
    EXPECT_FLOAT_EQ(rect->anchorOffset.x, 1080.0f * (1.0f - 0.875f));
    EXPECT_FLOAT_EQ(rect->anchorOffset.y, 40.0f) << "only x moves";
    EXPECT_TRUE(finished.empty());

    // This makes 450 ms in all, so the tween passes its end between two looks and must not
    // overshoot.
    Advance(250.0);
    EXPECT_FLOAT_EQ(rect->anchorOffset.x, 0.0f) << "lands exactly on its end value";
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], rect->object()) << "the callback gets the moved object";
    Advance(500.0);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(rect->object()->GetComponent<Tween>(), nullptr) << "a finished tween goes away";
}

TEST_F(TweenTest, MovesAWorldObjectsXAndKeepsItsYAndZ) {
    SceneObject* parent = rt.Create("Parent");
    // The parent's offset separates world x from local x: writing -8 as a local x would put the
    // hill at -3.
    parent->transform()->SetPosition({5, 0, 0});
    SceneObject* hill = rt.Create("Hill", parent->transform());
    hill->transform()->SetPosition({-16, 2, 7});
    Tween::MoveWorldX(*hill->transform(), -16.0f, 0.0f, 100.0, Ease::Linear);
    Advance(50.0);
    EXPECT_NEAR(hill->transform()->position().x, -8.0f, 1e-4f) << "world x, whatever the parent";
    Advance(60.0);
    EXPECT_NEAR(hill->transform()->position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(hill->transform()->position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(hill->transform()->position().z, 7.0f, 1e-5f);
}

TEST_F(TweenTest, ANewTweenOnTheSameCoordinateFinishesTheRunningOneFirst) {
    SceneObject* o = rt.Create("Panel");
    int firstDone = 0, secondDone = 0;
    Tween::MoveWorldX(*o->transform(), 0.0f, 10.0f, 300.0, Ease::EaseOut, [&](SceneObject&) { ++firstDone; });
    Advance(100.0);
    // The first tween has 200 ms to go here, so its callback can only have run inside this call.
    Tween::MoveWorldX(*o->transform(), 10.0f, -10.0f, 300.0, Ease::EaseOut, [&](SceneObject&) { ++secondDone; });
    EXPECT_EQ(firstDone, 1) << "its waiter is not left waiting";
    Advance(150.0);
    // Halfway through its own 300 ms, counted from its own start, the second tween is at -7.5.
    EXPECT_NEAR(o->transform()->position().x, 10.0f - 20.0f * 0.875f, 1e-4f) << "the new one drives";
    Advance(200.0);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 1);
    EXPECT_NEAR(o->transform()->position().x, -10.0f, 1e-5f);
}

TEST_F(TweenTest, AZeroDurationLandsOnTheNextFrame) {
    SceneObject* o = rt.Create("Panel");
    int done = 0;
    Tween::MoveWorldX(*o->transform(), 3.0f, 7.0f, 0.0, Ease::EaseOut, [&](SceneObject&) { ++done; });
    EXPECT_EQ(done, 0) << "never inside the call that starts it";
    // No time passes in either call, so the end has to be reached with an elapsed time of zero.
    Advance(0.0);
    Advance(0.0);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(o->transform()->position().x, 7.0f);
}

}  // namespace
}  // namespace screenstack_test
