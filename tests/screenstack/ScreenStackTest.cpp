// The screen stack: screens parked at start, forward and back slides, overlays, dropped
// requests while a slide runs, unknown ids, and the hooks screens get.
#include "ScreenStackFixture.h"

namespace screenstack_test {
namespace {

using framework::UIScreen;
using framework::UIScreenController;

// Records the hooks the controller calls.
class RecordingScreen : public UIScreen {
public:
    // Counts the calls, so a test can tell one initialisation from several.
    int initialised = 0;
    // The data string of each showing, in order; a Show without data adds an empty string.
    std::vector<std::string> showings;
    void Initialize() override { ++initialised; }
    void OnShowing(const std::string& data) override { showings.push_back(data); }
};

// One call of OnSwitchingScreens. from is empty for the first screen, which replaces nothing; the
// defaulted comparison lets whole lists be checked at once.
struct Switch {
    std::optional<std::string> from;
    std::string to;
    bool overlay;
    friend bool operator==(const Switch&, const Switch&) = default;
};

// Each test calls Build first and then steps one frame, in which the controller starts, parks the
// screens and shows "main". Changes to the controller's setup belong before that step.
class ScreenStack : public Clocked {
protected:
    // Three screens 1080 units wide: "main", "shop" (with a world object) and "popup".
    void Build() {
        Canvas* canvas = ui::CreateCanvas(rt.runtime(), "Canvas");
        Runtime::BuildScope scope(rt.runtime());
        for (const char* id : {"main", "shop", "popup"}) {
            // Anchored at the centre with no offset, so an anchorOffset.x of 0 is in view and
            // ±1080 is one full width to the side.
            LayoutRect* r = ui::CreateRect(*canvas->object(), std::string("Screen_") + id,
                                              ui::Placement::At({0.5f, 0.5f}, {0, 0}, {1080, 600}));
            auto* s = r->object()->AddComponent<RecordingScreen>();
            s->id = id;
            r->object()->SetLive(false);  // the controller activates them
            screens.push_back(s);
        }
        hill = rt.Create("Hill");
        // An x other than 0 shows that parking sets the position outright: the hill goes from 3 to
        // -16, not to -13, and keeps its y of 1.
        hill->transform()->SetPosition({3, 1, 2});
        screens[1]->worldObjects.push_back(hill);
        controller = rt.Create("Screens")->AddComponent<UIScreenController>();
        // Acts as the slide's length in milliseconds: 200 ms is half way and 450 ms is past the
        // end.
        controller->animationSpeed = 400.0f;
        for (auto* s : screens) controller->uiScreens.push_back(s);
        // Hooked up before the first frame, so the switch to "main" at start is recorded too.
        controller->OnSwitchingScreens = [this](std::optional<std::string> from, const std::string& to, bool overlay) {
            switches.push_back({std::move(from), to, overlay});
        };
    }
    float X(int screen) const { return screens[screen]->RectT()->anchorOffset.x; }

    std::vector<RecordingScreen*> screens;
    SceneObject* hill = nullptr;
    UIScreenController* controller = nullptr;
    std::vector<Switch> switches;
    // 2 × 4.5 × 16/9 = 16, from the camera set in Clocked. World objects move by this much while
    // their screen moves by 1080.
    static constexpr float kWorldWidth = 16.0f;
};

TEST_F(ScreenStack, StartParksEveryScreenToTheLeftAndShowsMainAtOnce) {
    Build();
    rt.Step();
    EXPECT_EQ(controller->CurrentScreenId(), "main");
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FLOAT_EQ(X(1), -1080.0f);
    EXPECT_FLOAT_EQ(X(2), -1080.0f);
    EXPECT_NEAR(hill->transform()->position().x, -kWorldWidth, 1e-4f);
    EXPECT_FLOAT_EQ(hill->transform()->position().y, 1.0f);
    for (auto* s : screens) {
        EXPECT_TRUE(s->object()->live());
        EXPECT_EQ(s->initialised, 1);
    }
    EXPECT_EQ(screens[0]->showings, std::vector<std::string>{""});
    EXPECT_EQ(switches, (std::vector<Switch>{{std::nullopt, "main", false}}));
    EXPECT_FALSE(controller->isAnimating());
}

TEST_F(ScreenStack, ForwardBringsTheNewScreenInFromTheRightAndSendsTheOldOneLeft) {
    Build();
    rt.Step();
    int finished = 0;
    bool animatingInCallback = true;
    // The arguments are the id, back, animate, overlay, the finish callback and the data for
    // OnShowing.
    controller->Show("shop", false, true, false, [&] {
        ++finished;
        animatingInCallback = controller->isAnimating();
    }, "sale");
    // No frame has run yet: Show itself puts the new screen at its starting place and changes the
    // current id.
    EXPECT_FLOAT_EQ(X(1), 1080.0f);
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_NEAR(hill->transform()->position().x, kWorldWidth, 1e-4f);
    EXPECT_TRUE(controller->isAnimating());
    EXPECT_EQ(controller->CurrentScreenId(), "shop");
    EXPECT_EQ(screens[1]->showings.back(), "sale");

    Advance(200.0);
    // Half the time leaves (1 - 0.5)³ = 0.125 of the way, as a cubic ease-out does: the shop is at
    // 135 and main at -945.
    EXPECT_NEAR(X(1), 1080.0f * 0.125f, 1e-3f);
    EXPECT_NEAR(X(0), -1080.0f * 0.875f, 1e-3f);
    EXPECT_NEAR(hill->transform()->position().x, kWorldWidth * 0.125f, 1e-4f);

    // 450 ms in all, 50 past the end, so the slide must stop exactly on its target and not
    // overshoot.
    Advance(250.0);
    EXPECT_FLOAT_EQ(X(1), 0.0f);
    EXPECT_FLOAT_EQ(X(0), -1080.0f);
    EXPECT_NEAR(hill->transform()->position().x, 0.0f, 1e-5f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(animatingInCallback) << "the flag is cleared before the caller hears";
    EXPECT_EQ(switches.back(), (Switch{"main", "shop", false}));
}

TEST_F(ScreenStack, GoingBackSlidesTheOtherWay) {
    Build();
    rt.Step();
    // A jump, so that only the way back slides and the next request isn't dropped.
    controller->Show("shop", false, false);
    controller->Show("main", true, true);
    EXPECT_FLOAT_EQ(X(0), -1080.0f) << "the screen gone back to comes in from the left";
    EXPECT_NEAR(hill->transform()->position().x, 0.0f, 1e-5f);
    Advance(500.0);
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FLOAT_EQ(X(1), 1080.0f) << "the one left goes out to the right";
    EXPECT_NEAR(hill->transform()->position().x, kWorldWidth, 1e-4f);
}

TEST_F(ScreenStack, RequestsWhileASlideRunsAreDroppedSilently) {
    Build();
    rt.Step();
    controller->Show("shop");
    Advance(100.0);
    // The unknown id below would normally be logged. An unchanged count shows that the running
    // slide is checked before the id is looked up.
    const std::size_t lines = rt.log().Lines().size();
    controller->Show("popup");
    controller->Show("no such screen");
    EXPECT_EQ(rt.log().Lines().size(), lines) << "nothing is logged";
    EXPECT_EQ(controller->CurrentScreenId(), "shop");
    EXPECT_FLOAT_EQ(X(2), -1080.0f);

    // 500 ms since the slide began, which is past its 400.
    Advance(400.0);
    controller->Show("popup");
    EXPECT_EQ(controller->CurrentScreenId(), "popup") << "once the slide has ended, requests are heard again";
}

TEST_F(ScreenStack, AnUnknownIdIsLoggedAndChangesNothing) {
    Build();
    rt.Step();
    controller->Show("settings", false, true);
    EXPECT_TRUE(rt.log().Contains("[UIScreenController] No UIScreen exists with the id settings"));
    EXPECT_EQ(controller->CurrentScreenId(), "main");
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FALSE(controller->isAnimating());
    // Just the switch to "main" from the start; a failed request isn't announced.
    EXPECT_EQ(switches.size(), 1u);
}

TEST_F(ScreenStack, WithoutAnimationBothScreensJumpAndTheCallbackNeverRuns) {
    Build();
    rt.Step();
    int finished = 0;
    controller->Show("shop", false, false, false, [&] { ++finished; });
    EXPECT_FLOAT_EQ(X(1), 0.0f);
    EXPECT_FLOAT_EQ(X(0), -1080.0f);
    EXPECT_FALSE(controller->isAnimating());
    // Frames go by to rule out a callback that is merely late. Code that must go on after a jump
    // can't rely on it.
    Advance(1000.0);
    EXPECT_EQ(finished, 0);
}

TEST_F(ScreenStack, AnOverlayLeavesTheCurrentScreenAndHidingItKeepsItCurrent) {
    Build();
    rt.Step();
    controller->Show("popup", false, true, true);
    Advance(500.0);
    EXPECT_FLOAT_EQ(X(0), 0.0f) << "the screen under the overlay stays";
    EXPECT_FLOAT_EQ(X(2), 0.0f);
    EXPECT_EQ(controller->CurrentScreenId(), "popup");
    EXPECT_EQ(switches.back(), (Switch{"main", "popup", true}));

    int hidden = 0;
    controller->HideOverlay("popup", [&] { ++hidden; });
    EXPECT_FALSE(controller->isAnimating()) << "hiding does not hold back other requests";
    Advance(500.0);
    EXPECT_FLOAT_EQ(X(2), -1080.0f) << "out to the left";
    EXPECT_EQ(hidden, 1);
    // Hiding doesn't hand the title back to "main", although that is the screen in view.
    EXPECT_EQ(controller->CurrentScreenId(), "popup");

    controller->HideOverlay("nothing");
    EXPECT_TRUE(rt.log().Contains("No UIScreen exists with the id nothing"));
}

TEST_F(ScreenStack, ShowingTheCurrentScreenAgainLeavesItInView) {
    Build();
    rt.Step();
    // The same screen is both the old and the new one here. If it were also sent out, it would end
    // at -1080.
    controller->Show("main");
    Advance(500.0);
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FALSE(controller->isAnimating());
}

TEST_F(ScreenStack, AJumpEndsTheSlideRunningOnThatScreen) {
    Build();
    rt.Step();
    controller->Show("popup", false, true, true);
    Advance(500.0);
    int hidden = 0;
    controller->HideOverlay("popup", [&] { ++hidden; });
    // A quarter of the way into the hiding slide, so it still has 300 ms to run.
    Advance(100.0);
    // Accepted in mid-slide because hiding doesn't set the animating flag. The jump has to end the
    // old slide first, which runs its callback within this call.
    controller->Show("popup", false, false, true);  // hide, then show at once
    EXPECT_EQ(hidden, 1) << "whoever waited on the slide still hears it end";
    // Goes beyond the time at which the old slide would have ended.
    Advance(500.0);
    EXPECT_FLOAT_EQ(X(2), 0.0f) << "the old slide must not carry the shown screen off";
}

TEST_F(ScreenStack, AShowFromAFinishCallbackStaysOnScreen) {
    Build();
    rt.Step();
    controller->Show("shop", false, false);
    // Back to the shop as soon as main has arrived, while the shop's own slide out still runs.
    controller->Show("main", true, true, false, [&] { controller->Show("shop", false, false); });
    // Small steps rather than one long one: the callback fires in one frame, and the frames after
    // it would expose a leftover slide still moving the shop or its hill.
    for (int i = 0; i < 10; ++i) Advance(100.0);
    EXPECT_EQ(controller->CurrentScreenId(), "shop");
    EXPECT_FLOAT_EQ(X(1), 0.0f);
    EXPECT_FLOAT_EQ(X(0), -1080.0f);
    EXPECT_FLOAT_EQ(hill->transform()->position().x, 0.0f) << "the world objects follow their screen";
}

}  // namespace
}  // namespace screenstack_test
