// The respawn hint for a person's car that gets nowhere: shown after its seconds without
// progress, with the player's own key, and gone once the car gets going.
#include <gtest/gtest.h>

#include "AiFixture.h"
#include "engine/ui/Text.h"
#include "platform/racingkit/InputBindings.h"
#include "race/StuckHint.h"

namespace ai_test {
namespace {

// A person's car on the stadium's grid that nobody drives: it stands still.
class StandingPlayer : public ::testing::Test, protected AiScene {
protected:
    Stadium stadium;
    Car car;
    race::StuckHint* hint = nullptr;
    Text* text = nullptr;

    void SetUp() override {
        Track(stadium);
        GameManager(rt, {});
        car = OnGrid(stadium, 1, {.computer = false});
        rt.Build("Hud", [&](SceneObject& o) {
            text = o.AddComponent<Text>();
            hint = o.AddComponent<race::StuckHint>();
            hint->hint = text;
        });
    }
    // Moves the car `ahead` units on along the start straight.
    void Nudge(float ahead) {
        car.root->GetComponent<Body3D>()->Teleport(car.root->transform()->position() + vec3(0, 0, ahead),
                                                   car.root->transform()->rotation());
    }
};

TEST_F(StandingPlayer, SeesTheHintWithItsOwnKeyUntilItGetsGoing) {
    struct Case {
        const char* stored;  // the stored Respawn binding, "" for none
        const char* expected;
    };
    const Case cases[] = {{"J", "Press J to get back on the road"}, {"", "Press H to get back on the road"}};
    const std::string key = platform::BindingKey(1, platform::BindingDevice::Desktop, platform::BindingAction::Respawn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (*c.stored) rt.settings().SetString(key, c.stored);
        else rt.settings().DeleteKey(key);
        Nudge(4.0f);  // progress: the watch starts afresh
        rt.Step();
        rt.StepSeconds(hint->seconds - 0.2);
        EXPECT_FALSE(hint->shown());
        EXPECT_EQ(text->text, "");
        rt.StepSeconds(0.3);
        EXPECT_TRUE(hint->shown());
        EXPECT_EQ(text->text, c.expected);
        Nudge(4.0f);
        rt.Step(2);
        EXPECT_FALSE(hint->shown()) << "hidden once the car moves on";
        EXPECT_EQ(text->text, "");
    }
    EXPECT_EQ(car.controller->respawnCount(), 0) << "a person's car is only told, never respawned";
}

TEST_F(StandingPlayer, WhileTheOnScreenButtonsShowTheHintNamesTheirButton) {
    SceneObject* buttons = rt.Create("Canvas_MobileButtons");
    buttons->SetLive(false);
    hint->touchButtons = buttons;
    rt.StepSeconds(hint->seconds + 0.2);
    ASSERT_TRUE(hint->shown());
    EXPECT_EQ(text->text, "Press H to get back on the road");
    buttons->SetLive(true);  // the player put a finger on the screen
    rt.Step();
    EXPECT_EQ(text->text, "Tap BACK to get back on the road");
    buttons->SetLive(false);  // and went back to the keys
    rt.Step();
    EXPECT_EQ(text->text, "Press H to get back on the road");
}

TEST_F(StandingPlayer, NoHintForACarTheComputerDrivesOrOnTheGrid) {
    car.controller->b_CountdownActivate = true;
    rt.StepSeconds(hint->seconds + 1.0);
    EXPECT_FALSE(hint->shown()) << "held on the grid";
    car.controller->b_CountdownActivate = false;
    car.ai->SetEnabled(true);
    car.ai->noProgressBackUpSeconds = car.ai->noProgressRespawnSeconds = 1e9f;
    Barrier(car.root->transform()->position() + vec3(0, 0, 2.6f), {4.0f, 1.5f, 1.0f});  // it cannot get on
    rt.StepSeconds(hint->seconds + 1.0);
    EXPECT_FALSE(hint->shown()) << "computer-driven";
}

}  // namespace
}  // namespace ai_test
