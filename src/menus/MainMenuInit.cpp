/*
 * Turns two stored settings into the menu's opening state: the on-track flag picks the page and
 * the selected widget together, and the race mode shows one group of objects while hiding the
 * other.
 */
#include "menus/MainMenuInit.h"

#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/MenuPageManager.h"
#include "platform/racingkit/ModeChooser.h"

namespace menus {

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (auto* p = o.get()) p->SetLive(on);
}
}  // namespace

void MainMenuInit::OnCreate() {
    const bool afterRace = settings().GetInt(platform::keys::kOnTrack) == 1;
    if (auto* m = menuManager.get()) m->GoToPage(afterRace ? 2 : 0);
    if (auto* es = eventSystem.get())
        es->SetSelected(afterRace ? Case01_FirstSelectedWidget.get() : Case02_FirstSelectedWidget.get());
    // Cleared only after it has been read, so opening the menu again without a race in between
    // leads to page 0.
    settings().SetInt(platform::keys::kOnTrack, 0);
    ShowModeFurniture();
}

void MainMenuInit::ShowModeFurniture() {
    const bool timeTrial = platform::StoredRaceMode(settings()) == platform::RaceMode::TimeTrial;
    Show(leaderboard, timeTrial);
    Show(leaderboardShadow, timeTrial);
    for (auto* d : {&difficulty_01, &difficulty_02, &difficulty_03, &difficulty_04}) Show(*d, !timeTrial);
}

}  // namespace menus
