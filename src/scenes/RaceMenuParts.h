#pragma once
// Shared by the race menu's builders (RaceMenuScene.cpp and one file per page group): the page
// numbers, the showroom and the flow between the pages.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiBuild.h"
#include "scenes/MenuWidgets.h"
#include "scenes/Palette.h"

namespace controls {
class RemappingMenu;
class UpdateCarSettingInUI;
}  // namespace controls
namespace menus {
class AudioManager;
class CarSelection;
class MainMenuInit;
class ToggleSoundManager;
class TrackSelection;
}  // namespace menus
namespace platform {
class AdvertDisplayer;
class MenuPageManager;
class ModeChooser;
}  // namespace platform
namespace race {
class LeaderboardSystem;
class MainMenu;
class UIButtons;
}  // namespace race

namespace scenes {
class TrackCatalog;
}

namespace scenes::racemenu {

using engine::Color;
using engine::ui::Placement;

// Pages of the menu page manager.
enum Page { kHome = 0, kMode = 1, kTracks = 2, kCars = 3, kSettings = 4, kControls = 5, kLoading = 10 };

// --- The showroom ---------------------------------------------------------------------------------

// The camera, the light, the floor and four podiums with a turning pivot each, where the car
// page shows the chosen cars.
struct Showroom {
    engine::SceneObject* root = nullptr;
    std::vector<engine::SceneObject*> displays;  // J1..J4
    std::vector<engine::SceneObject*> pivots;    // where the cars hang
    engine::Camera* camera = nullptr;            // "Main Camera", over every page
    engine::Camera* lowerCamera = nullptr;       // the second row's view in a tall window
};
Showroom BuildShowroom(engine::Runtime& rt);

// Shows the showroom's cars only on the car page, and keeps each slot's caption beside its
// display (a hidden opponent hides its caption too). A tall window shows the podiums in two
// rows: the main camera frames the first two in the upper half, a second camera the other two
// in the lower half, and each slot's card goes under its podium.
class ShowroomPages final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> showroom;
    std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Ref<engine::SceneObject>>> mirrors;  // display, caption
    engine::Ref<engine::Camera> camera, lowerCamera;
    std::vector<engine::Ref<engine::SceneObject>> displays;  // J1..J4
    std::vector<engine::Ref<engine::LayoutRect>> slots;      // each display's card, in the same order

    void PageShown(int page);

protected:
    void OnLateFrame() override;

private:
    void Frame(bool tall);
    void PlaceSlots();
    bool carPage_ = false;
    bool framedTall_ = false;
};

// --- The flow between pages -------------------------------------------------------------------------

// The menu's glue: what each page's buttons do besides the components' own operations, and
// which widget is selected when a page opens (so arrows, pads and Return always have a focus).
class RaceMenuFlow final : public engine::Component {
public:
    engine::Ref<platform::MenuPageManager> pages;
    engine::Ref<platform::ModeChooser> modes;
    engine::Ref<menus::MainMenuInit> init;
    engine::Ref<menus::CarSelection> cars;
    engine::Ref<menus::TrackSelection> trackPage;
    engine::Ref<race::UIButtons> buttons;
    engine::Ref<engine::SceneObject> timeTrialButton;
    engine::Ref<engine::Button> arcadeButton;
    engine::Ref<engine::Text> modeSubtitle;
    // The widget selected first on each page.
    engine::Ref<engine::SceneObject> homeFocus, modeFocus, carsFocus, tracksFocus, settingsFocus, controlsFocus;
    engine::Ref<engine::SceneObject> unlockFocus;  // the track page's focus while its track is locked
    engine::Ref<engine::Button> tracksBack;
    engine::Ref<controls::RemappingMenu> remap;
    engine::Ref<controls::UpdateCarSettingInUI> carInputs;

    void Open(int page);
    void ChoosePlayers(const char* word);
    void ChooseMode(const char* word);
    void ToTracks();
    void BackToCars();
    void OpenControls();
    void CloseControls();
    void Browse(int step);
    engine::SceneObject* TrackFocus() const;
    // Back leads up to Play or the unlock button, whichever shows; a selection that went with
    // the other moves to it.
    void FollowTrackLock();
};

// --- The pages ------------------------------------------------------------------------------------------

// The track list from the catalog: names, scenes, start unlocks, pictures and starting boards.
void FillTrackList(race::MainMenu& list, const TrackCatalog& catalog);

void BuildHome(engine::SceneObject& page, RaceMenuFlow& flow, race::UIButtons& buttons);
void BuildMode(engine::SceneObject& page, RaceMenuFlow& flow);
// The mode page for one or two players.
void ShowModesFor(RaceMenuFlow& flow, int players);
void BuildCars(engine::SceneObject& page, RaceMenuFlow& flow, menus::CarSelection& cars, menus::TrackSelection& back,
               ShowroomPages& mirror, const Showroom& room);
// What the track page wires to beside the flow.
struct TrackPageServices {
    race::UIButtons& buttons;
    race::MainMenu& list;
    menus::MainMenuInit& init;
    race::LeaderboardSystem& board;
    platform::AdvertDisplayer& ads;
};
void BuildTracks(engine::SceneObject& page, RaceMenuFlow& flow, const TrackPageServices& services);
void BuildSettings(engine::SceneObject& page, RaceMenuFlow& flow, menus::AudioManager& audio, menus::ToggleSoundManager& pad);
void BuildControls(engine::SceneObject& page, RaceMenuFlow& flow, controls::RemappingMenu& menu);
void BuildLoading(engine::SceneObject& page, race::UIButtons& buttons, race::MainMenu& list, platform::MenuPageManager& pages);

}  // namespace scenes::racemenu
