// The remapping page reached from a paused race: a binding changed there reaches the car as the
// page is left, without restarting the race.
#include <gtest/gtest.h>

#include "TrackSceneFixture.h"

#include "engine/testing/TestRuntime.h"
#include "engine/ui/EventSystem.h"
#include "platform/racingkit/PlayerDriver.h"
#include "platform/racingkit/VehicleController.h"
#include "race/DifficultyManager.h"
#include "scenes/RaceSetup.h"
#include "scenes/tracks/TrackData.h"
#include "scenes/tracks/TrackScenes.h"

namespace {

using engine::Key;

TEST(PauseControls, RebindingAccelerationInAPausedRaceReachesTheCarOnLeavingThePage) {
    engine::testing::TestRuntime tr(1, 1.0f / 60.0f);
    tr.log().SetEcho(false);
    engine::Runtime& rt = tr.runtime();
    tracktest::LoadFirstTrack(rt, "TimeTrial", 1);
    // A fatal assertion inside the loading helper ends only the helper, so the test has to ask
    // here whether to go on.
    ASSERT_FALSE(HasFatalFailure());

    engine::SceneObject* canvas = rt.Find("Canvas_Pause");
    ASSERT_NE(canvas, nullptr);
    engine::Transform* pausePage = canvas->transform()->Find("Page_Pause");
    engine::Transform* controlsPage = canvas->transform()->Find("Page_Pause_Controls");
    ASSERT_TRUE(pausePage && controlsPage);
    // The pause key works once the race page is up (after the countdown's set-up).
    ASSERT_TRUE(tr.StepUntil([&] {
        // Tapped again on each try, because presses made before the race page is up do nothing.
        // The wait ends at the first try that finds the pause page open.
        tr.Tap(Key::Escape);
        return pausePage->object()->live();
    }, 60 * 20));
    tr.Step();

    const platform::PlayerDriver* car = nullptr;
    // More than one object can carry the Car tag, so player 1's is picked by its player number.
    for (engine::SceneObject* o : rt.FindAllTagged("Car"))
        if (auto* vc = o->GetComponent<platform::VehicleController>(); vc && vc->playerNumber == 1)
            car = o->GetComponent<platform::PlayerDriver>();
    ASSERT_NE(car, nullptr);
    // The car must not use K already, or the check at the end would pass without any rebinding.
    ASSERT_NE(car->bindings().keyAcceleration, Key::K);

    auto& events = engine::EventSystem::Of(rt);
    // Presses a button as the keyboard does: select it, then Return. The steps afterwards give the
    // page time to react before the next check.
    auto press = [&](const char* name) {
        engine::SceneObject* b = rt.Find(name);
        ASSERT_NE(b, nullptr) << name;
        events.SetSelected(b);
        tr.Tap(Key::Return);
        tr.Step(3);
    };
    press("Btn_Pause_Controls");
    ASSERT_TRUE(controlsPage->object()->live());
    EXPECT_FALSE(pausePage->object()->live());

    // After this press the page waits for a key, and the next one tapped becomes the binding.
    press("Btn_Acceleration_J1");
    tr.Tap(Key::K);
    tr.Step(2);
    // The new key is stored as text straight away, while the car keeps its old one. The two differ
    // until the page is left.
    EXPECT_EQ(rt.settings().GetString("PP_1_Desktop_Acceleration"), "K");
    EXPECT_NE(car->bindings().keyAcceleration, Key::K) << "the car reads its bindings when the page is left";

    tr.Tap(Key::Escape);  // the pause keys wait while the page is open
    tr.Step(2);
    EXPECT_TRUE(controlsPage->object()->live());

    // Leaving by this button is what makes the car read its bindings again, so the last check has
    // to come after it.
    press("Btn_BackFromControls");
    EXPECT_FALSE(controlsPage->object()->live());
    EXPECT_TRUE(pausePage->object()->live()) << "back on the pause page, the race still paused";
    EXPECT_EQ(car->bindings().keyAcceleration, Key::K);
}

}  // namespace
