// The race menu's flow between its pages.
#include "controls/RemappingMenu.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "menus/CarSelection.h"
#include "menus/MainMenuInit.h"
#include "menus/TrackSelection.h"
#include "platform/StoredKeys.h"
#include "platform/racingkit/MenuPageManager.h"
#include "platform/racingkit/ModeChooser.h"
#include "race/UIButtons.h"
#include "scenes/ControlsPage.h"
#include "scenes/RaceMenuParts.h"

namespace scenes::racemenu {

// --- The flow between pages -------------------------------------------------------------------------

void RaceMenuFlow::Open(int page) {
    // The page changes before a focus is chosen, since the track page's choice depends on which of
    // its widgets are live.
    if (auto* p = pages.get()) p->GoToPage(page);
    engine::SceneObject* focus = nullptr;
    switch (page) {
        case kHome: focus = homeFocus.get(); break;
        case kMode: focus = modeFocus.get(); break;
        case kCars: focus = carsFocus.get(); break;
        case kTracks:
            FollowTrackLock();
            focus = TrackFocus();
            break;
        case kSettings: focus = settingsFocus.get(); break;
        case kControls: focus = controlsFocus.get(); break;
        // A page without a case, such as kLoading, keeps focus null, which clears the selection.
        default: break;
    }
    engine::EventSystem::Of(runtime()).SetSelected(focus);
}

engine::SceneObject* RaceMenuFlow::TrackFocus() const {
    // Play, or the unlock button that stands in for it on a locked track.
    engine::SceneObject* play = tracksFocus.get();
    // Without an unlock button the answer is Play even when it is not live, and null when there is
    // no Play either.
    return play && !play->live() && unlockFocus ? unlockFocus.get() : play;
}

void RaceMenuFlow::ChoosePlayers(const char* word) {
    if (auto* m = modes.get()) m->ChooseNumberOfPlayers(word);
    // The count is read back from the settings instead of worked out from the word, so the chooser
    // has to run first.
    ShowModesFor(*this, settings().GetInt(platform::keys::kHowManyPlayers));
    Open(kMode);
}

void RaceMenuFlow::ChooseMode(const char* word) {
    if (auto* m = modes.get()) m->ChooseGameMode(word);
    if (auto* i = init.get()) i->ShowModeFurniture();
    if (auto* t = trackPage.get()) t->BackFromTrackSelection();  // the car page's furniture
    Open(kCars);
    // Any stored count other than 2, an unset one included, starts the page for one player.
    if (auto* c = cars.get()) c->initCarSelection(settings().GetInt(platform::keys::kHowManyPlayers) == 2 ? 2 : 1);
}

void RaceMenuFlow::ToTracks() {
    Open(kTracks);
    // The board shown has to match the track shown, so it is refreshed on opening the page and
    // again after each step in Browse.
    if (auto* b = buttons.get()) b->UIButtonUpdateLeaderboardSystem();
}

void RaceMenuFlow::BackToCars() {
    Open(kCars);
    if (auto* t = trackPage.get()) t->BackFromTrackSelection();
}

void RaceMenuFlow::OpenControls() {
    Open(kControls);
    if (auto* r = remap.get()) OpenControlsPage(*r);
}

void RaceMenuFlow::CloseControls() {
    // Cars standing in the scene (none on the menu itself) read their new bindings.
    if (auto* r = remap.get()) CloseControlsPage(*r, carInputs.get());
    Open(kSettings);
}

void RaceMenuFlow::Browse(int step) {
    auto* b = buttons.get();
    if (!b) return;
    // Only a negative step goes back; zero goes forward like a positive one.
    if (step < 0) b->LastScene();
    else b->NextScene();
    b->UIButtonUpdateLeaderboardSystem();
    // The new track may be locked where the last was not, or the other way round, so the focus is
    // worked out again after the step.
    FollowTrackLock();
}

void RaceMenuFlow::FollowTrackLock() {
    engine::SceneObject* focus = TrackFocus();
    if (auto* back = tracksBack.get(); back && focus) back->navigation.up = focus->GetComponent<engine::Button>();
    engine::EventSystem& events = engine::EventSystem::Of(runtime());
    engine::SceneObject* selected = events.currentSelected();
    // A selection that is still live stays where it is, so a player stepping through the tracks
    // with an arrow button keeps that button.
    if (!selected || !selected->liveInTree()) events.SetSelected(focus);
}

}  // namespace scenes::racemenu
