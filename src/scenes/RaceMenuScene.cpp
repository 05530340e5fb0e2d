// The race menu (build number 1): a showroom of four turning cars under a sky, and the menu
// pages over it. Pages of the menu page manager:
//   0 home (solo, two players, the shot game, settings, quit)   1 mode (arcade, time trial)
//   2 track selection (also the page after a race)              3 car selection
//   4 settings (volume, sound, controls, developer panel)       5 controls   10 loading
// Everything is driven by the event system (mouse, touch, arrows, pads) plus the pads'
// Validate through "Check_GamepadInputs". The pages are built in RaceMenuHome.cpp,
// RaceMenuCars.cpp, RaceMenuTracks.cpp and RaceMenuSettings.cpp.
#include <vector>

#include "controls/RemappingMenu.h"
#include "controls/UpdateCarSettingInUI.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"
#include "menus/AudioManager.h"
#include "menus/CarSelection.h"
#include "menus/MainMenuInit.h"
#include "menus/ToggleSoundManager.h"
#include "menus/TrackSelection.h"
#include "platform/AdvertDisplayer.h"
#include "platform/PromotionAdvert.h"
#include "platform/racingkit/InputChecker.h"
#include "platform/racingkit/MenuPageManager.h"
#include "platform/racingkit/ModeChooser.h"
#include "race/LeaderboardSystem.h"
#include "race/MainMenu.h"
#include "race/UIButtons.h"
#include "scenes/FocusRing.h"
#include "scenes/RaceMenuParts.h"
#include "scenes/RaceSetup.h"
#include "scenes/Scenes.h"
#include "scenes/tracks/CarCatalog.h"
#include "scenes/tracks/TrackData.h"

namespace scenes {

namespace {

namespace ui = engine::ui;
using namespace racemenu;
using engine::TextAnchor;

// What the pages' buttons bind to.
struct MenuServices {
    platform::AdvertDisplayer* ads = nullptr;
    platform::PromotionAdvert* promotion = nullptr;
    menus::AudioManager* audio = nullptr;
    menus::ToggleSoundManager* padSound = nullptr;
};

// Services first: the pages' buttons bind to them.
MenuServices AddServices(engine::Runtime& rt) {
    MenuServices s;
    auto* services = rt.CreateObject("Services");
    s.ads = services->AddComponent<platform::AdvertDisplayer>();
    s.promotion = services->AddComponent<platform::PromotionAdvert>();
    s.promotion->rewardCountdown = "Track unlocked in ";  // the race menu's reward opens a track
    s.ads->provider = s.promotion;
    s.audio = rt.CreateObject("AudioManager")->AddComponent<menus::AudioManager>();
    s.padSound = rt.CreateObject("ToggleSoundManager")->AddComponent<menus::ToggleSoundManager>();
    auto* checker = rt.CreateObject("Check_GamepadInputs")->AddComponent<platform::InputChecker>();
    checker->onMuteToggle.Add(s.padSound, [p = s.padSound] { p->GamePadMuteUnMuteSound(); });
    return s;
}

// The choices the pages show and store: modes, the tracks with their boards, the cars.
struct MenuChoices {
    platform::ModeChooser* modes = nullptr;
    race::MainMenu* list = nullptr;
    race::LeaderboardSystem* board = nullptr;
    menus::CarSelection* cars = nullptr;
};

MenuChoices AddChoices(engine::Runtime& rt, const Showroom& room) {
    MenuChoices c;
    c.modes = rt.CreateObject("ModeChooser")->AddComponent<platform::ModeChooser>();
    c.list = rt.CreateObject("ScrollMenu_Manager")->AddComponent<race::MainMenu>();
    FillTrackList(*c.list, TrackCatalog::Of(rt));
    c.board = rt.CreateObject("LeaderboardSystem")->AddComponent<race::LeaderboardSystem>();
    c.cars = rt.CreateObject("CarSelection")->AddComponent<menus::CarSelection>();
    c.cars->inventoryItemCar = CarInventory(CarCatalog::Of(rt));
    for (engine::SceneObject* pivot : room.pivots) c.cars->ListOfCars.push_back({0, pivot});
    return c;
}

// The pages, by number (the gaps stay empty). They are made before the components that show
// them, so their creation sees them.
std::vector<engine::SceneObject*> AddPages(engine::SceneObject& root) {
    std::vector<engine::SceneObject*> page(11, nullptr);
    const char* names[] = {"Page_Home", "Page_Mode", "Page_Tracks", "Page_Cars", "Page_Settings", "Page_Controls"};
    for (int i = 0; i < 6; ++i) page[i] = ui::CreateRect(root, names[i], Placement::Fill())->object();
    page[kLoading] = ui::CreateRect(root, "Page_Loading", Placement::Fill())->object();
    return page;
}

// The components that move between the pages, wired into the flow.
struct PageMovers {
    race::UIButtons* buttons = nullptr;
    menus::TrackSelection* trackPage = nullptr;
    platform::MenuPageManager* manager = nullptr;
    ShowroomPages* mirror = nullptr;
    controls::RemappingMenu* remap = nullptr;
    RaceMenuFlow* flow = nullptr;
    menus::MainMenuInit* init = nullptr;
};

PageMovers AddPageMovers(engine::Runtime& rt, const std::vector<engine::SceneObject*>& page, const Showroom& room,
                         const MenuChoices& choices) {
    PageMovers m;
    auto* trackObj = rt.CreateObject("TrackSelection");
    m.buttons = trackObj->AddComponent<race::UIButtons>();
    m.trackPage = trackObj->AddComponent<menus::TrackSelection>();
    m.manager = rt.CreateObject("MenuManager")->AddComponent<platform::MenuPageManager>();
    for (engine::SceneObject* p : page) m.manager->pages.push_back(p);
    m.buttons->menuManager = m.manager;
    m.mirror = rt.CreateObject("ShowroomPages")->AddComponent<ShowroomPages>();
    m.mirror->showroom = room.root;
    m.mirror->camera = room.camera;
    m.mirror->lowerCamera = room.lowerCamera;
    m.manager->onPageShown.Add(m.mirror, [mirror = m.mirror](int p) { mirror->PageShown(p); });

    m.remap = rt.CreateObject("InputMenu")->AddComponent<controls::RemappingMenu>();
    m.flow = rt.CreateObject("RaceMenuFlow")->AddComponent<RaceMenuFlow>();
    m.flow->pages = m.manager;
    m.flow->modes = choices.modes;
    m.flow->cars = choices.cars;
    m.flow->trackPage = m.trackPage;
    m.flow->buttons = m.buttons;
    m.flow->remap = m.remap;
    m.flow->carInputs = m.remap->object()->AddComponent<controls::UpdateCarSettingInUI>();
    choices.cars->parentMenu = page[kCars];
    m.trackPage->carSelection = choices.cars;
    m.trackPage->J2 = room.displays[1];
    m.trackPage->J3 = room.displays[2];
    m.trackPage->J4 = room.displays[3];

    m.init = rt.CreateObject("MainMenuInit")->AddComponent<menus::MainMenuInit>();
    m.flow->init = m.init;
    return m;
}

// Every page's widgets; the pages start hidden, the menu's start opens the first.
void BuildPages(const std::vector<engine::SceneObject*>& page, const PageMovers& m, const MenuServices& s,
                const MenuChoices& c, const Showroom& room) {
    RaceMenuFlow& flow = *m.flow;
    BuildHome(*page[kHome], flow, *m.buttons);
    BuildMode(*page[kMode], flow);
    m.trackPage->button_Trial = flow.timeTrialButton;
    BuildCars(*page[kCars], flow, *c.cars, *m.trackPage, *m.mirror, room);
    BuildTracks(*page[kTracks], flow, {*m.buttons, *c.list, *m.init, *c.board, *s.ads});
    BuildSettings(*page[kSettings], flow, *s.audio, *s.padSound);
    BuildControls(*page[kControls], flow, *m.remap);
    BuildLoading(*page[kLoading], *m.buttons, *c.list, *m.manager);
    for (engine::SceneObject* p : page)
        if (p) p->SetLive(false);
}

void BuildRaceMenu(engine::Runtime& rt) {
    engine::Runtime::BuildScope scope(rt);
    engine::EventSystem& events = engine::EventSystem::Of(rt);  // the scene's first object
    const Showroom room = BuildShowroom(rt);
    const MenuServices services = AddServices(rt);
    const MenuChoices choices = AddChoices(rt, room);
    engine::Canvas* canvas = ui::CreateCanvas(rt, "Canvas_MainMenu");
    canvas->tallReference = {720.0f, 1280.0f};
    engine::SceneObject& root = *canvas->object();
    const std::vector<engine::SceneObject*> page = AddPages(root);
    const PageMovers movers = AddPageMovers(rt, page, room, choices);
    BuildPages(page, movers, services, choices, room);

    movers.init->menuManager = movers.manager;
    movers.init->eventSystem = &events;
    movers.init->Case01_FirstSelectedWidget = movers.flow->tracksFocus;
    movers.init->Case02_FirstSelectedWidget = movers.flow->homeFocus;
    AddFocusRing(rt, root);
    BuildPromotion(rt, *services.promotion);
}

}  // namespace

void RegisterRaceMenu(engine::Runtime& runtime) { runtime.scenes().Register("RaceMenu", BuildRaceMenu); }

}  // namespace scenes
