// The settings page's Ghost toggle: it starts from the stored setting and stores each change.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "platform/StoredKeys.h"
#include "scenes/Scenes.h"

namespace {

TEST(GhostSetting, TheSettingsPageSwitchesTheTimeTrialsGhostOffAndOn) {
    engine::testing::TestRuntime t;
    t.log().SetEcho(false);
    scenes::RegisterAll(t.runtime());
    t.settings().SetInt(platform::keys::kGhostShown, 0);
    t->scenes().LoadNow("RaceMenu");
    t.Step(2);
    engine::EventSystem::Of(t.runtime()).SetSelected(t->Find("Btn_Settings"));
    t.Tap(engine::Key::Return);
    t.Step(3);
    engine::SceneObject* ghost = t->Find("Ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->GetComponent<engine::Toggle>()->isOn()) << "as stored";
    engine::EventSystem::Of(t.runtime()).SetSelected(ghost);
    for (const int stored : {1, 0}) {
        t.Tap(engine::Key::Return);
        t.Step(3);
        EXPECT_EQ(t.settings().GetInt(platform::keys::kGhostShown, -1), stored);
    }
}

}  // namespace
