/*
 * Optionally erases the stored settings, then starts the timed routine, whose own write therefore
 * comes after the erase.
 */
#include "menus/InitPage.h"

#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/settings/SettingsStore.h"
#include "platform/StoredKeys.h"

namespace menus {

void InitPage::OnCreate() {
    if (ForceStoredSettingsInitialization) {
        settings().DeleteAll();
        log().Info("Stored settings erased at start-up.");
    }
    StartRoutine(F_WaitBeforeLaunchingGame());
}

engine::Routine InitPage::F_WaitBeforeLaunchingGame() {
    co_await engine::Seconds(WaitDuration);
    // Stored before the load, so the menu finds 0 when it picks its page.
    settings().SetInt(platform::keys::kOnTrack, 0);
    scenes().Load(menuSceneNumber);
}

}  // namespace menus
