// The player driver: its binding refresh, and the intent it makes of the player's keys, pads,
// on-screen buttons; the car reads nothing else.
#include "KitFixture.h"
#include "engine/settings/SettingsStore.h"
#include "platform/racingkit/InputBindings.h"
#include "platform/racingkit/RaceLinks.h"

namespace racingkit_test {
namespace {

using engine::Key;
using platform::BindingAction;
using platform::BindingDevice;
using platform::BindingKey;

// Stores the names as given, without checking them, so a test can also pass empty or unknown ones.
void StoreKeyboard(engine::SettingsStore& s, int player, const char* left, const char* right, const char* accel,
                   const char* brake, const char* respawn) {
    s.SetString(BindingKey(player, BindingDevice::Desktop, BindingAction::Left), left);
    s.SetString(BindingKey(player, BindingDevice::Desktop, BindingAction::Right), right);
    s.SetString(BindingKey(player, BindingDevice::Desktop, BindingAction::Acceleration), accel);
    s.SetString(BindingKey(player, BindingDevice::Desktop, BindingAction::Break), brake);
    s.SetString(BindingKey(player, BindingDevice::Desktop, BindingAction::Respawn), respawn);
}

// "None", an empty string and an unknown name all end as Key::None, so a bad setting leaves an
// action without a key. Pad bindings are not translated: they stay the stored strings.
TEST_F(Kit, RefreshTurnsKeyboardNamesIntoKeysAndUnknownOnesIntoNone) {
    StoreKeyboard(rt.settings(), 1, "LeftArrow", "None", "", "Nonsense", "H");
    // The pad settings are written under literal names, not through BindingKey, so this also fixes
    // the form of the stored names.
    rt.settings().SetString("PP_1_Pad_Left", "Joystick1Axis1");
    rt.settings().SetString("PP_1_Pad_Respawn", "Joystick1Button19");
    Ground();
    const PlayerDriver* driver = Driver(Car());
    // The bindings are read during the car's first step, so the settings have to be in place
    // before it.
    rt.Step();
    const platform::CarBindings& b = driver->bindings();
    EXPECT_EQ(b.keyLeft, Key::LeftArrow);
    EXPECT_EQ(b.keyRight, Key::None);
    EXPECT_EQ(b.keyAcceleration, Key::None);
    EXPECT_EQ(b.keyBreak, Key::None) << "a name the enumeration does not know";
    EXPECT_EQ(b.keyRespawn, Key::H);
    EXPECT_EQ(b.padLeft, "Joystick1Axis1");
    EXPECT_EQ(b.padRight, "") << "a missing key reads as empty";
    EXPECT_EQ(b.padRespawn, "Joystick1Button19");
}

TEST_F(Kit, EachCarReadsOnlyItsOwnPlayersBindings) {
    platform::WriteDefaultBindings(rt.settings());
    Ground();
    SceneObject* one = Car(1, {-5, 0.75f, 0});
    SceneObject* two = Car(2, {5, 0.75f, 0});
    rt.Step();
    EXPECT_EQ(Driver(one)->bindings().keyAcceleration, Key::UpArrow);
    EXPECT_EQ(Driver(two)->bindings().keyAcceleration, Key::E);
    EXPECT_EQ(Driver(two)->bindings().padAcceleration, "Joystick2Axis6");

    // Player 1's key drives car 1 only.
    rt.Press(Key::UpArrow);
    // Both cars get the same second. Only the one whose player holds the key may gain speed.
    rt.StepSeconds(1.0);
    EXPECT_GT(Controller(one)->localForwardSpeed(), 5.0f);
    EXPECT_NEAR(Controller(two)->localForwardSpeed(), 0.0f, 0.05f);

    // With player 2's keys gone, car 2 keeps nothing of player 1's.
    for (int a = 0; a < platform::kBindingActions; ++a)
        rt.settings().DeleteKey(BindingKey(2, BindingDevice::Desktop, static_cast<BindingAction>(a)));
    // The refresh must overwrite the key read earlier: a deleted setting turns E into None and
    // does not leave the old value standing.
    Driver(two)->RefreshBindings();
    EXPECT_EQ(Driver(two)->bindings().keyAcceleration, Key::None);
    EXPECT_EQ(Driver(two)->bindings().keyLeft, Key::None);
}

// Records the car handed to the on-screen buttons.
class ButtonGroup final : public platform::MobileButtonsHost {
public:
    // Kept in order of the calls, repeats included. The cars belong to the scene, not to this
    // list.
    std::vector<SceneObject*> handed;
    void F_InitMobileButtons(SceneObject* car) override { handed.push_back(car); }
};

TEST_F(Kit, PlayerOnesRefreshHandsTheCarToTheOnScreenButtons) {
    ButtonGroup* group = nullptr;
    // The button group is in the scene before the cars take their first step, because that is when
    // the car is handed over.
    rt.Build("Canvas_MobileButtons", [&](SceneObject& o) { group = o.AddComponent<ButtonGroup>(); });
    Ground();
    SceneObject* car1 = Car(1, {-5, 0.75f, 0});
    SceneObject* car2 = Car(2, {5, 0.75f, 0});
    rt.Step();
    // Two cars have started by now, but only player 1's was handed over.
    ASSERT_EQ(group->handed.size(), 1u);
    EXPECT_EQ(group->handed[0], car1);
    Driver(car2)->RefreshBindings();
    EXPECT_EQ(group->handed.size(), 1u) << "player 2 has no on-screen buttons";
    Driver(car1)->RefreshBindings();
    // Each refresh hands the car over again, so a host must cope with getting the same car twice.
    EXPECT_EQ(group->handed.size(), 2u);
}

TEST_F(Kit, AStartRefreshCanBeSwitchedOff) {
    platform::WriteDefaultBindings(rt.settings());
    Ground();
    // The car is put together by hand here so that the flag is already off when its first step
    // comes.
    SceneObject* car = rt.Build("Quiet", [&](SceneObject& o) {
        o.transform()->SetPosition({0, 0.75f, 0});
        scenes::BuildCar(o, scenes::CarCatalog::Of(rt.runtime()).slots[0][0], 1);
        o.GetComponent<VehicleController>()->b_InitInputWhenGameStart = false;
    });
    rt.Step();
    // Default bindings are stored, so a refresh at the start would have given UpArrow.
    EXPECT_EQ(Driver(car)->bindings().keyAcceleration, Key::None);
}

// Pad values pass through a dead zone of 0.15. What lies beyond is stretched back to the full
// range, so half a trigger gives (0.5 - 0.15) / 0.85, about 0.41, and a stick at 0.1 gives no
// steering.
TEST_F(Kit, PadAxesSteerByTheirSideAndTriggersGiveThrottle) {
    platform::WriteDefaultBindings(rt.settings());
    Ground();
    auto* vc = Controller(Car());
    rt.Step();
    rt.Axis(1, 1, -1.0f);  // stick fully left
    rt.Axis(1, 6, 0.5f);   // right trigger half way
    rt.Step(2);
    EXPECT_FLOAT_EQ(vc->steerInput(), -1.0f);
    EXPECT_NEAR(vc->throttleInput(), (0.5f - 0.15f) / 0.85f, 1e-4f) << "past the dead zone, rescaled";
    rt.Axis(1, 1, 0.1f);  // inside the dead zone
    rt.Step(2);
    EXPECT_FLOAT_EQ(vc->steerInput(), 0.0f);
}

// The car still has a player driver, but that driver stands back while an enabled computer driver
// is present.
TEST_F(Kit, ComputerDrivenCarsIgnoreThePlayersKeys) {
    platform::WriteDefaultBindings(rt.settings());
    Ground();
    SceneObject* car = rt.Build("Robot", [&](SceneObject& o) {
        o.transform()->SetPosition({0, 0.75f, 0});
        scenes::BuildCar(o, scenes::CarCatalog::Of(rt.runtime()).slots[1][0], 2);
        o.AddComponent<platform::ComputerDriver>();
    });
    auto* vc = Controller(car);
    rt.Step();
    EXPECT_FALSE(Driver(car)->drives()) << "its computer driver is enabled";
    // E is player 2's default accelerate key, so an active player driver would have given
    // throttle.
    rt.Press(Key::E);
    rt.StepSeconds(0.5);
    EXPECT_EQ(vc->throttleInput(), 0.0f);
    // Written once and still in force half a second later: the idle player driver must not reset
    // the intent to zero.
    vc->intent.throttle = 1.0f;  // as the computer driver asks
    rt.StepSeconds(0.5);
    EXPECT_EQ(vc->throttleInput(), 1.0f);
    EXPECT_GT(vc->localForwardSpeed(), 2.0f);
}

TEST_F(Kit, APersonsKeysButtonsAndStandInAddUpToTheIntent) {
    platform::WriteDefaultBindings(rt.settings());
    Ground();
    SceneObject* car = Car();
    PlayerDriver* driver = Driver(car);
    const DriveIntent& intent = Controller(car)->intent;
    rt.Step();
    using Op = void (PlayerDriver::*)();
    struct Case {
        const char* what;
        std::vector<Key> keys;
        Op button;  // an on-screen press, or null
        platform::HeldControls standIn;
        float throttle, brake, steer;
    };
    const Case cases[] = {
        {"nothing", {}, nullptr, {}, 0, 0, 0},
        {"accelerate key", {Key::UpArrow}, nullptr, {}, 1, 0, 0},
        {"brake key", {Key::DownArrow}, nullptr, {}, 0, 1, 0},
        {"right key, eased to full lock", {Key::RightArrow}, nullptr, {}, 0, 0, 1},
        {"on-screen left against the right key", {Key::RightArrow}, &PlayerDriver::PressLeft, {}, 0, 0, 0},
        {"on-screen accelerate with the brake key", {Key::DownArrow}, &PlayerDriver::PressAccelerate, {}, 1, 1, 0},
        {"a stand-in's left and accelerate", {}, nullptr, {.left = true, .accelerate = true}, 1, 0, -1},
        {"stand-in and key both right: one full lock", {Key::RightArrow}, nullptr, {.right = true}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Key k : c.keys) rt.Press(k);
        if (c.button) (driver->*c.button)();
        driver->standIn = c.standIn;
        // Half a second is long enough for a steering key to ease to full lock, so the checks can
        // expect whole numbers.
        rt.StepSeconds(0.5);
        EXPECT_EQ(intent.throttle, c.throttle);
        EXPECT_EQ(intent.brake, c.brake);
        EXPECT_FLOAT_EQ(intent.steer, c.steer);
        for (Key k : c.keys) rt.Release(k);
        // The flags are cleared directly, because the release operations also change flags other
        // than their own.
        driver->b_btn_Left = driver->b_btn_Right = driver->b_btn_Acce = driver->b_btn_Break = false;
        driver->standIn = {};
        // Lets the eased steering return to the centre, or the next row would start with what is
        // left of this one.
        rt.StepSeconds(0.5);
    }
}

// keySteerIn and keySteerOut are rates per second: the first moves the steering away from the
// centre, the second brings it back.
TEST_F(Kit, KeyboardSteeringEasesInAndOutStepByStep) {
    platform::WriteDefaultBindings(rt.settings());
    Ground();
    SceneObject* car = Car();
    const PlayerDriver* driver = Driver(car);
    const DriveIntent& intent = Controller(car)->intent;
    rt.Step();
    rt.Press(Key::LeftArrow);
    rt.Step();
    EXPECT_FLOAT_EQ(intent.steer, -driver->keySteerIn * 0.02f) << "one step of 0.02 s";
    // With the step before, the key has been held for 0.22 s, so keySteerIn has to be at least
    // about 4.6 to reach full lock here.
    rt.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(intent.steer, -1.0f);
    rt.Release(Key::LeftArrow);
    rt.Press(Key::RightArrow);
    // Five steps of 0.02 s make the 0.1 s in the check. The formula holds only while the steering
    // is still left of the centre, so a keySteerOut above 10 would not fit it.
    rt.Step(5);
    EXPECT_NEAR(intent.steer, -1.0f + driver->keySteerOut * 0.1f, 1e-5f) << "across: back at the faster rate first";
}

TEST_F(Kit, ACarReadsNothingButItsIntent) {
    platform::WriteDefaultBindings(rt.settings());
    Ground();
    SceneObject* car = Car();
    auto* vc = Controller(car);
    DriveIntent& intent = Intent(car);
    rt.Step();
    Driver(car)->PressAccelerate();
    rt.Press(Key::UpArrow);
    rt.Press(Key::RightArrow);
    rt.Axis(1, 6, 1.0f);
    // One second on the accelerate key alone brings a car above 5 in the test of the two players'
    // bindings. Here key, trigger and on-screen button together must leave it standing.
    rt.StepSeconds(1.0);
    EXPECT_NEAR(vc->localForwardSpeed(), 0.0f, 0.05f) << "keys, pads and buttons reach the car only through its driver";
    EXPECT_EQ(vc->steerInput(), 0.0f);
    // The inputs are still held while the intent is written, so a steering of -0.5 against the
    // right key shows that the intent alone counts.
    intent.throttle = 1.0f;
    intent.steer = -0.5f;
    rt.StepSeconds(1.0);
    EXPECT_GT(vc->localForwardSpeed(), 5.0f);
    EXPECT_EQ(vc->steerInput(), -0.5f);
    EXPECT_EQ(vc->throttleInput(), 1.0f);
}

// The flag is set on the car, and the driver passes it on as rollOut in its next step. The check
// before it rules out an intent that rolls out from the start.
TEST_F(Kit, APersonsCarRollsOutOnceItsRaceIsFinished) {
    Ground();
    SceneObject* car = Car();
    auto* vc = Controller(car);
    rt.Step();
    EXPECT_FALSE(vc->intent.rollOut);
    vc->raceIsFinished = true;
    rt.Step();
    EXPECT_TRUE(vc->intent.rollOut);
}

// The latest direction pressed replaces the other, and releasing the replaced one leaves the new
// one held. The pedals are not symmetric: brake may join accelerate, but accelerate drops brake.
// Releasing brake also clears accelerate, and releasing accelerate also clears brake.
TEST_F(Kit, OnScreenButtonOperationsFollowTheTable) {
    Ground();
    PlayerDriver* driver = Driver(Car());
    using Op = void (PlayerDriver::*)();
    struct Case {
        const char* what;
        std::vector<Op> ops;
        bool left, right, accel, brake;
    };
    const Case cases[] = {
        {"press left", {&PlayerDriver::PressLeft}, true, false, false, false},
        {"right while left held", {&PlayerDriver::PressLeft, &PlayerDriver::PressRight}, false, true, false, false},
        {"left released after right", {&PlayerDriver::PressLeft, &PlayerDriver::PressRight, &PlayerDriver::ReleaseLeft},
         false, true, false, false},
        {"release right", {&PlayerDriver::PressRight, &PlayerDriver::ReleaseRight}, false, false, false, false},
        {"brake keeps accelerate", {&PlayerDriver::PressAccelerate, &PlayerDriver::PressBrake}, false, false, true, true},
        {"accelerate drops brake", {&PlayerDriver::PressBrake, &PlayerDriver::PressAccelerate}, false, false, true, false},
        {"brake released while accelerate held",
         {&PlayerDriver::PressAccelerate, &PlayerDriver::PressBrake, &PlayerDriver::ReleaseBrake}, false, false,
         false, false},
        {"accelerate released", {&PlayerDriver::PressBrake, &PlayerDriver::ReleaseAccelerate}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows use the same driver, so each has to begin with nothing held.
        driver->b_btn_Left = driver->b_btn_Right = driver->b_btn_Acce = driver->b_btn_Break = false;
        // The operations run in the listed order with no step between them, so the flags show
        // their effect alone.
        for (Op op : c.ops) (driver->*op)();
        EXPECT_EQ(driver->b_btn_Left, c.left);
        EXPECT_EQ(driver->b_btn_Right, c.right);
        EXPECT_EQ(driver->b_btn_Acce, c.accel);
        EXPECT_EQ(driver->b_btn_Break, c.brake);
    }
}

}  // namespace
}  // namespace racingkit_test
