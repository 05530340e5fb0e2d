/*
 * Sets up the car page again from the stored race mode and number of players when the player
 * leaves the track page. Separately, each frame with the track page live turns both slots'
 * Left/Right steps into browse events.
 */
#include "menus/TrackSelection.h"

#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "menus/CarSelection.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/ModeChooser.h"

namespace menus {

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (auto* p = o.get()) p->SetLive(on);
}
}  // namespace

void TrackSelection::BackFromTrackSelection() {
    const platform::RaceMode mode = platform::StoredRaceMode(settings());
    // Without a stored mode the three displays stay as they are; a mode other than Arcade hides
    // them.
    if (mode != platform::RaceMode::None)
        for (auto* j : {&J2, &J3, &J4}) Show(*j, mode == platform::RaceMode::Arcade);

    const int players = settings().GetInt(platform::keys::kHowManyPlayers);
    // Other counts leave player 2's furniture unchanged.
    if (players == 1 || players == 2) {
        Show(button_Trial, players == 1);
        if (auto* t = TextPlayer2.get()) t->text = players == 1 ? "CPU" : "P2";
        Show(Buttons_Choose_Car, players == 2);
    }
    if (auto* c = carSelection.get()) c->initCarSelectionFromTrackSelection();
}

void TrackSelection::OnFrame() {
    auto* page = tracksPage.get();
    // Input is not read while the page is hidden, so the stick latches keep their last state.
    if (!page || !page->liveInTree()) return;
    // Either player may browse.
    steps_.Read(input(), settings(), 2, [this](int, int step) { browse.Raise(step); });
}

}  // namespace menus
