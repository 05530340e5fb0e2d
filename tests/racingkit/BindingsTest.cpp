// The car's binding refresh and the intent it reads: player bindings, on-screen buttons and
// the computer driver's button flags.
#include "KitFixture.h"
#include "engine/settings/SettingsStore.h"
#include "platform/racingkit/InputBindings.h"
#include "platform/racingkit/RaceLinks.h"

namespace racingkit_test {
namespace {

using engine::KeyCode;
using platform::BindingAction;
using platform::BindingDevice;
using platform::BindingKey;

void StoreKeyboard(engine::SettingsStore& s, int player, const char* left, const char* right, const char* accel,
                   const char* brake, const char* respawn) {
    s.SetString(BindingKey(player, BindingDevice::Desktop, BindingAction::Left), left);
    s.SetString(BindingKey(player, BindingDevice::Desktop, BindingAction::Right), right);
    s.SetString(BindingKey(player, BindingDevice::Desktop, BindingAction::Acceleration), accel);
    s.SetString(BindingKey(player, BindingDevice::Desktop, BindingAction::Break), brake);
    s.SetString(BindingKey(player, BindingDevice::Desktop, BindingAction::Respawn), respawn);
}

TEST_F(Kit, RefreshTurnsKeyboardNamesIntoKeysAndUnknownOnesIntoNone) {
    StoreKeyboard(rt.settings(), 1, "LeftArrow", "None", "", "Nonsense", "H");
    rt.settings().SetString("PP_1_Pad_Left", "Joystick1Axis1");
    rt.settings().SetString("PP_1_Pad_Respawn", "Joystick1Button19");
    Ground();
    auto* vc = Controller(Car());
    rt.Step();
    EXPECT_EQ(vc->bindings.keyLeft, KeyCode::LeftArrow);
    EXPECT_EQ(vc->bindings.keyRight, KeyCode::None);
    EXPECT_EQ(vc->bindings.keyAcceleration, KeyCode::None);
    EXPECT_EQ(vc->bindings.keyBreak, KeyCode::None) << "a name the enumeration does not know";
    EXPECT_EQ(vc->bindings.keyRespawn, KeyCode::H);
    EXPECT_EQ(vc->bindings.padLeft, "Joystick1Axis1");
    EXPECT_EQ(vc->bindings.padRight, "") << "a missing key reads as empty";
    EXPECT_EQ(vc->bindings.padRespawn, "Joystick1Button19");
}

TEST_F(Kit, EachCarReadsOnlyItsOwnPlayersBindings) {
    platform::WriteDefaultBindings(rt.settings());
    Ground();
    auto* one = Controller(Car(1, {-5, 0.75f, 0}));
    auto* two = Controller(Car(2, {5, 0.75f, 0}));
    rt.Step();
    EXPECT_EQ(one->bindings.keyAcceleration, KeyCode::UpArrow);
    EXPECT_EQ(two->bindings.keyAcceleration, KeyCode::E);
    EXPECT_EQ(two->bindings.padAcceleration, "Joystick2Axis6");

    // Player 1's key drives car 1 only.
    rt.Press(KeyCode::UpArrow);
    rt.StepSeconds(1.0);
    EXPECT_GT(one->localForwardSpeed(), 5.0f);
    EXPECT_NEAR(two->localForwardSpeed(), 0.0f, 0.05f);

    // With player 2's keys gone, car 2 keeps nothing of player 1's.
    for (int a = 0; a < platform::kBindingActions; ++a)
        rt.settings().DeleteKey(BindingKey(2, BindingDevice::Desktop, static_cast<BindingAction>(a)));
    two->RefreshBindings();
    EXPECT_EQ(two->bindings.keyAcceleration, KeyCode::None);
    EXPECT_EQ(two->bindings.keyLeft, KeyCode::None);
}

// Records the car handed to the on-screen buttons.
class ButtonGroup final : public platform::MobileButtonsHost {
public:
    std::vector<SceneObject*> handed;
    void F_InitMobileButtons(SceneObject* car) override { handed.push_back(car); }
};

TEST_F(Kit, PlayerOnesRefreshHandsTheCarToTheOnScreenButtons) {
    ButtonGroup* group = nullptr;
    rt.Build("Canvas_MobileButtons", [&](SceneObject& o) { group = o.AddComponent<ButtonGroup>(); });
    Ground();
    SceneObject* car1 = Car(1, {-5, 0.75f, 0});
    auto* vc2 = Controller(Car(2, {5, 0.75f, 0}));
    rt.Step();
    ASSERT_EQ(group->handed.size(), 1u);
    EXPECT_EQ(group->handed[0], car1);
    vc2->RefreshBindings();
    EXPECT_EQ(group->handed.size(), 1u) << "player 2 has no on-screen buttons";
    Controller(car1)->RefreshBindings();
    EXPECT_EQ(group->handed.size(), 2u);
}

TEST_F(Kit, AStartRefreshCanBeSwitchedOff) {
    platform::WriteDefaultBindings(rt.settings());
    Ground();
    SceneObject* car = rt.Build("Quiet", [&](SceneObject& o) {
        o.transform()->SetPosition({0, 0.75f, 0});
        scenes::BuildCar(o, scenes::CarCatalog::Of(rt.runtime()).slots[0][0], 1);
        o.GetComponent<VehicleController>()->b_InitInputWhenGameStart = false;
    });
    rt.Step();
    EXPECT_EQ(Controller(car)->bindings.keyAcceleration, KeyCode::None);
}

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
    EXPECT_TRUE(vc->b_AutoAcceleration) << "set on the first frame: its driver is enabled";
    rt.Press(KeyCode::E);
    rt.StepSeconds(0.5);
    EXPECT_EQ(vc->throttleInput(), 0.0f);
    vc->b_btn_Acce = true;
    rt.StepSeconds(0.5);
    EXPECT_EQ(vc->throttleInput(), 1.0f);
    EXPECT_GT(vc->localForwardSpeed(), 2.0f);
}

TEST_F(Kit, OnScreenButtonOperationsFollowTheTable) {
    Ground();
    auto* vc = Controller(Car());
    using Op = void (VehicleController::*)();
    struct Case {
        const char* what;
        std::vector<Op> ops;
        bool left, right, accel, brake;
    };
    const Case cases[] = {
        {"press left", {&VehicleController::PressLeft}, true, false, false, false},
        {"right while left held", {&VehicleController::PressLeft, &VehicleController::PressRight}, false, true, false, false},
        {"left released after right", {&VehicleController::PressLeft, &VehicleController::PressRight, &VehicleController::ReleaseLeft},
         false, true, false, false},
        {"release right", {&VehicleController::PressRight, &VehicleController::ReleaseRight}, false, false, false, false},
        {"brake keeps accelerate", {&VehicleController::PressAccelerate, &VehicleController::PressBrake}, false, false, true, true},
        {"accelerate drops brake", {&VehicleController::PressBrake, &VehicleController::PressAccelerate}, false, false, true, false},
        {"brake released while accelerate held",
         {&VehicleController::PressAccelerate, &VehicleController::PressBrake, &VehicleController::ReleaseBrake}, false, false,
         false, false},
        {"accelerate released", {&VehicleController::PressBrake, &VehicleController::ReleaseAccelerate}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vc->b_btn_Left = vc->b_btn_Right = vc->b_btn_Acce = vc->b_btn_Break = false;
        for (Op op : c.ops) (vc->*op)();
        EXPECT_EQ(vc->b_btn_Left, c.left);
        EXPECT_EQ(vc->b_btn_Right, c.right);
        EXPECT_EQ(vc->b_btn_Acce, c.accel);
        EXPECT_EQ(vc->b_btn_Break, c.brake);
    }
}

}  // namespace
}  // namespace racingkit_test
