#include <gtest/gtest.h>

#include "controls/InitMobileInputs.h"
#include "controls/MobileButtons.h"
#include "controls/MobileInitAfterPause.h"
#include "engine/testing/TestRuntime.h"
#include "platform/racingkit/PlayerDriver.h"
#include "platform/racingkit/VehicleController.h"

namespace {

enum Action { Left, Right, Accelerate, Brake, Respawn };

// "Canvas_MobileButtons" with one button per action and player 1's car (its player driver takes
// the presses).
struct ButtonScene {
    engine::testing::TestRuntime tr;
    controls::InitMobileInputs* group = nullptr;
    controls::MobileButtons* buttons[5] = {};
    platform::PlayerDriver* driver = nullptr;
    platform::VehicleController* car = nullptr;

    ButtonScene() {
        tr.log().SetEcho(false);
        tr.Build("Canvas_MobileButtons", [&](engine::SceneObject& o) { group = o.AddComponent<controls::InitMobileInputs>(); });
        for (int a = 0; a < 5; ++a)
            tr.Build("Btn" + std::to_string(a), [&](engine::SceneObject& o) {
                o.transform()->SetParent(group->transform());
                auto* b = o.AddComponent<controls::MobileButtons>();
                b->grpInputs = group;
                b->btn_Left = a == Left;
                b->btn_Right = a == Right;
                b->btn_Accelerate = a == Accelerate;
                b->btn_Break = a == Brake;
                b->btn_Respawn = a == Respawn;
                buttons[a] = b;
            });
    }
    void AddCar() {
        tr.Build("Car", [&](engine::SceneObject& o) {
            o.SetTag("Car");
            driver = o.AddComponent<platform::PlayerDriver>();
            car = o.AddComponent<platform::VehicleController>();
        });
    }
    void Send(Action a, engine::PointerEventType type) {
        buttons[a]->object()->GetComponent<engine::PointerEntries>()->Invoke(type, engine::PointerEventData{});
    }
    void Down(Action a) { Send(a, engine::PointerEventType::Down); }
    void Up(Action a) { Send(a, engine::PointerEventType::Up); }
};

TEST(MobileButtons, PressesAndReleasesFollowTheStateTable) {
    ButtonScene s;
    s.AddCar();
    s.tr.Step();  // the car hands itself to the group as its driver refreshes the bindings
    ASSERT_EQ(s.group->driver(), s.driver);
    ASSERT_EQ(s.buttons[Left]->object()->GetComponent<engine::PointerEntries>()->Count(engine::PointerEventType::Down), 1u);

    platform::PlayerDriver& d = *s.driver;
    s.Down(Left);
    s.Down(Right);
    EXPECT_TRUE(d.b_btn_Right);
    EXPECT_FALSE(d.b_btn_Left);
    s.Up(Left);
    EXPECT_TRUE(d.b_btn_Right) << "releasing left leaves right held";
    s.Up(Right);
    EXPECT_FALSE(d.b_btn_Right);

    s.Down(Accelerate);
    s.Down(Brake);
    EXPECT_TRUE(d.b_btn_Acce);
    EXPECT_TRUE(d.b_btn_Break);
    s.Up(Brake);
    EXPECT_FALSE(d.b_btn_Acce) << "releasing the brake lets go of both until accelerate is pressed again";
    EXPECT_FALSE(d.b_btn_Break);
    s.Down(Accelerate);
    EXPECT_TRUE(d.b_btn_Acce);
    s.Down(Brake);
    s.Down(Accelerate);
    EXPECT_FALSE(d.b_btn_Break);
    s.Up(Accelerate);
    EXPECT_FALSE(d.b_btn_Acce);
}

TEST(MobileButtons, RespawnIsRefusedDuringTheCountdownAndItsReleaseCallsNothing) {
    ButtonScene s;
    s.AddCar();
    s.tr.Step();
    s.car->b_CountdownActivate = true;
    s.Down(Respawn);
    s.tr.Step();
    EXPECT_FALSE(s.car->b_CarIsRespawning());
    s.Up(Respawn);
    s.tr.Step();
    EXPECT_FALSE(s.car->b_CarIsRespawning());
    s.car->b_CountdownActivate = false;
    s.Down(Respawn);
    s.tr.Step();
    EXPECT_TRUE(s.car->b_CarIsRespawning());
}

TEST(MobileButtons, EventsBeforeAnyCarDoNothingAndTheNextOneFindsIt) {
    ButtonScene s;
    s.tr.Step();
    s.Down(Accelerate);  // no car yet
    EXPECT_EQ(s.buttons[Accelerate]->driver(), nullptr);
    s.AddCar();
    s.tr.Step();
    s.Down(Accelerate);
    EXPECT_EQ(s.buttons[Accelerate]->driver(), s.driver);
    EXPECT_TRUE(s.driver->b_btn_Acce);
}

TEST(MobileInitAfterPause, ShowsTheGroupAgainOnlyIfItWasShownAtTheStart) {
    for (bool shownAtStart : {true, false}) {
        ButtonScene s;
        controls::MobileInitAfterPause* restore = nullptr;
        s.tr.Build("Restore", [&](engine::SceneObject& o) {
            restore = o.AddComponent<controls::MobileInitAfterPause>();
            restore->MobileInputCanvas = s.group->object();
        });
        s.group->object()->SetLive(shownAtStart);
        s.tr.Step();
        s.group->object()->SetLive(false);  // the pause page hides it
        restore->ActivateMobileInput();
        EXPECT_EQ(s.group->object()->live(), shownAtStart);
    }
    engine::testing::TestRuntime tr;
    auto* lone = tr.Create("Restore")->AddComponent<controls::MobileInitAfterPause>();
    tr.Step();
    lone->ActivateMobileInput();  // no group: nothing to do
    EXPECT_FALSE(lone->b_MobileInputActivated);
}

}  // namespace
