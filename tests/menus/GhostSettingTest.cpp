// The settings page's toggles (the time trial's ghost, dynamic resolution): each starts from its
// stored setting and stores each change.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "platform/StoredKeys.h"
#include "scenes/Scenes.h"

namespace {

// Each toggle starts from its stored setting, stored off here, and stores each change.
TEST(SettingsToggles, TheGhostAndDynamicResolutionStartAsStoredAndStoreEachChange) {
    const struct {
        const char* object;
        const char* key;
    } toggles[] = {{"Ghost", platform::keys::kGhostShown}, {"DynamicResolution", platform::keys::kDynamicResolution}};
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(toggle.object);
        engine::testing::TestRuntime t;
        t.log().SetEcho(false);
        scenes::RegisterAll(t.runtime());
        t.settings().SetInt(toggle.key, 0);
        t->scenes().LoadNow("RaceMenu");
        t.Step(2);
        engine::EventSystem::Of(t.runtime()).SetSelected(t->Find("Btn_Settings"));
        t.Tap(engine::Key::Return);
        t.Step(3);
        engine::SceneObject* object = t->Find(toggle.object);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->GetComponent<engine::Toggle>()->isOn()) << "as stored";
        engine::EventSystem::Of(t.runtime()).SetSelected(object);
        for (const int stored : {1, 0}) {
            t.Tap(engine::Key::Return);
            t.Step(3);
            EXPECT_EQ(t.settings().GetInt(toggle.key, -1), stored);
        }
    }
}

}  // namespace
