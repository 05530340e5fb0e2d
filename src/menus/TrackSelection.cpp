#include "menus/TrackSelection.h"

#include "engine/core/SceneObject.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "menus/CarSelection.h"

namespace menus {

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (auto* p = o.get()) p->SetLive(on);
}
}  // namespace

void TrackSelection::BackFromTrackSelection() {
    const std::string mode = settings().GetString("Which_GameMode");
    if (mode == "Arcade" || mode == "TimeTrial")
        for (auto* j : {&J2, &J3, &J4}) Show(*j, mode == "Arcade");

    const int players = settings().GetInt("HowManyPlayers");
    if (players == 1 || players == 2) {
        Show(button_Trial, players == 1);
        if (auto* t = TextPlayer2.get()) t->text = players == 1 ? "CPU" : "P2";
        Show(Buttons_Choose_Car, players == 2);
    }
    if (auto* c = carSelection.get()) c->initCarSelectionFromTrackSelection();
}

}  // namespace menus
