// A race pauses itself when the player steps away: the window losing the focus, or the pad that
// drives a car unplugged. The events come as SDL sends them, through the desktop input backend.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>

#include "SdlEvents.h"
#include "TrackSceneFixture.h"

#include "engine/input/SdlInput.h"
#include "engine/testing/TestRuntime.h"
#include "platform/racingkit/MenuPageManager.h"
#include "platform/racingkit/PlayerDriver.h"
#include "race/Game_Manager.h"
#include "race/PauseWhenAway.h"

namespace {

using engine::Key;

using sdltest::WindowEvent;
constexpr auto PadEvent = sdltest::ControllerEvent;

// A race on the first track with three pads plugged in (instances 100, 101, 102: joysticks 1 to
// 3), stepped until the race page is up. The fixture's cars all drive by their players'
// bindings, which name joysticks 1 and 2 (players 1 and 2) and none for players 3 and 4.
struct SteppingAway : ::testing::Test {
    engine::testing::TestRuntime tr{1, 1.0f / 60.0f};
    engine::Runtime& rt = tr.runtime();
    engine::SdlInput desk{&tr.log()};
    engine::SceneObject* pausePage = nullptr;

    void SetUp() override {
        tr.log().SetEcho(false);
        desk.SetControllerOpener([](int index) -> std::optional<engine::SdlInput::OpenedController> {
            return engine::SdlInput::OpenedController{100 + index, "Pad " + std::to_string(index)};
        });
        rt.input().AddSource(&desk);
        desk.HandleEvent(PadEvent(SDL_CONTROLLERDEVICEADDED, 0));
        desk.HandleEvent(PadEvent(SDL_CONTROLLERDEVICEADDED, 1));
        desk.HandleEvent(PadEvent(SDL_CONTROLLERDEVICEADDED, 2));
        tracktest::LoadFirstTrack(rt, "Arcade", 1);
        ASSERT_FALSE(HasFatalFailure());
        engine::SceneObject* canvas = rt.Find("Canvas_Pause");
        ASSERT_NE(canvas, nullptr);
        pausePage = canvas->transform()->Find("Page_Pause")->object();
        auto* pages = rt.FindComponent<platform::MenuPageManager>();
        ASSERT_NE(pages, nullptr);
        ASSERT_TRUE(tr.StepUntil([&] { return pages->currentPage() == static_cast<int>(race::RacePage::Racing); }, 60 * 20));
        tr.Step(5);
        ASSERT_FALSE(pausePage->live());
    }
    void TearDown() override { rt.input().RemoveSource(&desk); }
};

TEST_F(SteppingAway, LosingTheFocusOpensThePausePageOnceAndRegainingItLeavesItOpen) {
    desk.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    tr.Step(3);
    desk.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    tr.Step(30);
    EXPECT_FALSE(pausePage->live()) << "a flicker of focus is not stepping away";

    desk.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    tr.Step(15);  // a quarter of a second
    EXPECT_TRUE(pausePage->live()) << "the race's own pause page";
    tr.Step(10);
    EXPECT_TRUE(pausePage->live()) << "still open: one loss, one pause";
    desk.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    tr.Step(3);
    EXPECT_TRUE(pausePage->live()) << "the player resumes, not the window";

    tr.Tap(Key::Escape);
    tr.Step(2);
    ASSERT_FALSE(pausePage->live());
    desk.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    tr.Step(15);
    EXPECT_TRUE(pausePage->live()) << "every loss of focus pauses again";
}

TEST_F(SteppingAway, UnpluggingThePadThatDrivesPausesAndAnotherPadDoesNot) {
    desk.HandleEvent(PadEvent(SDL_CONTROLLERDEVICEREMOVED, 102));  // joystick 3: nobody's
    tr.Step(3);
    EXPECT_FALSE(pausePage->live()) << "a pad that drives no car is let go";
    desk.HandleEvent(PadEvent(SDL_CONTROLLERDEVICEREMOVED, 100));  // joystick 1: player 1's
    tr.Step();
    EXPECT_TRUE(pausePage->live());
}

TEST(BoundJoystick, ReadsTheJoystickOfEveryBindingShape) {
    const struct {
        const char* binding;
        int joystick;
    } cases[] = {
        {"Joystick1Axis6", 1}, {"Joystick2Button16", 2}, {"Joystick8Axis10", 8}, {"JoystickButton9", 0},
        {"", -1},  {"Space", -1}, {"JoystickAxis1", -1}, {"Joystick0Axis1", -1}, {"Joystick3", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(race::PauseWhenAway::BoundJoystick(c.binding), c.joystick) << c.binding;
}

}  // namespace
