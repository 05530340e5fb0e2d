/*
 * Assembles a playable race on a track that has already been built: cameras, HUD and menu pages,
 * countdown, race manager, pause handling, touch buttons and end-of-race services.
 * BuildRaceObjects is the entry point, and the builders before it each make one group of objects
 * and return pointers that are wired into the later groups. Order matters: cameras come before the
 * HUD that frames itself to them, pages and lights before the race manager that copies pointers to
 * them, and touch buttons before the pause page that hides them. At run time the pause page is the
 * shared meeting point, since keys, pad, on-screen buttons and stepping away all end in its
 * Toggle. Click and event callbacks hold engine::Ref handles and test them before use.
 */
#include "scenes/RaceSetup.h"

#include <cstdint>
#include <string>

#include "controls/DefaultInputsValues.h"
#include "controls/InitMobileInputs.h"
#include "controls/MobileButtons.h"
#include "controls/MobileInitAfterPause.h"
#include "controls/RemappingMenu.h"
#include "controls/TouchDriving.h"
#include "controls/UpdateCarSettingInUI.h"
#include "engine/app/PlayScreen.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEntries.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/ViewFrame.h"
#include "platform/AdvertDisplayer.h"
#include "platform/PromotionAdvert.h"
#include "platform/RatingRequester.h"
#include "platform/ScreenshotSharer.h"
#include "platform/StoreAndSocial.h"
#include "platform/racingkit/InputChecker.h"
#include "platform/racingkit/MenuPageManager.h"
#include "platform/racingkit/SceneLoader.h"
#include "platform/racingkit/TrackCircuit.h"
#include "race/Cam_Follow.h"
#include "race/Countdown.h"
#include "race/Game_Manager.h"
#include "race/InventoryCar.h"
#include "race/LapCounter.h"
#include "race/Minimap.h"
#include "race/PauseManager.h"
#include "race/PauseWhenAway.h"
#include "race/RaceEndListeners.h"
#include "race/SplitScreenLayout.h"
#include "race/StuckHint.h"
#include "scenes/ControlsPage.h"
#include "scenes/FocusRing.h"
#include "scenes/MenuWidgets.h"
#include "scenes/RunManagers.h"
#include "scenes/Palette.h"
#include "scenes/RaceSetupParts.h"
#include "scenes/SaveReplay.h"
#include "scenes/tracks/CarCatalog.h"

namespace scenes {

namespace {

using namespace raceparts;
namespace ui = engine::ui;
using engine::vec2;
using ui::Placement;

// The page numbers serve both as indices into the page manager's list and as values compared with
// its current page, so both uses have to come from the same enum.
constexpr int kPageRace = static_cast<int>(race::RacePage::Racing);
constexpr int kPageResults = static_cast<int>(race::RacePage::Results);
constexpr int kPageSetUp = static_cast<int>(race::RacePage::SettingUp);
constexpr int kPageNameEntry = static_cast<int>(race::RacePage::NameEntry);
constexpr int kPageCongratulation = static_cast<int>(race::RacePage::Congratulation);

constexpr engine::Color kGold = palette::raceui::kGold;
constexpr engine::Color kDim = palette::raceui::kDim;

// The pause page: opened and closed by the pause button, the keyboard's Escape or P, and a
// pad's stored Pause binding (through the gamepad checker); opened when the player steps away
// (race::PauseWhenAway). Not while the race is being set up or once it is over.
class PausePage : public engine::Component {
public:
    // BuildPausePage and BuildPauseControls fill these in after the component is added. The
    // methods test the ones they cannot do without, so a partly wired page ignores a request
    // instead of following a null reference.
    engine::Ref<race::PauseManager> pauser;
    engine::Ref<engine::SceneObject> page;
    engine::Ref<engine::SceneObject> mobileButtons;
    engine::Ref<controls::MobileInitAfterPause> restoreButtons;
    engine::Ref<platform::MenuPageManager> pages;
    engine::Ref<engine::SceneObject> resumeButton;
    // The remapping page over the paused race; the pause keys wait while it is open, so a key
    // being captured does not also resume the race.
    engine::Ref<engine::SceneObject> controlsPage;
    // The row that gets the selection when the remapping page opens, so a pad or keyboard has
    // somewhere to start from.
    engine::Ref<engine::SceneObject> controlsFocus;
    engine::Ref<controls::RemappingMenu> remap;
    // Handed to CloseControlsPage together with the remapping menu when the player leaves the
    // controls.
    engine::Ref<controls::UpdateCarSettingInUI> carInputs;

    // Swaps the pause card for the remapping page without touching the pauser, so the race stays
    // paused throughout. It does nothing unless the card is showing, which keeps the controls from
    // opening over a running race.
    void OpenControls() {
        if (!page || !page->live() || !controlsPage || !remap) return;
        page->SetLive(false);
        controlsPage->SetLive(true);
        OpenControlsPage(*remap);
        engine::EventSystem::Of(runtime()).SetSelected(controlsFocus.get());
    }
    // The way back from OpenControls: the page is closed through CloseControlsPage while it is
    // still live, then hidden, and the selection returns to Resume. A call while the controls are
    // not showing returns at once.
    void CloseControls() {
        if (!controlsPage || !controlsPage->live()) return;
        if (remap) CloseControlsPage(*remap, carInputs.get());
        controlsPage->SetLive(false);
        if (page) page->SetLive(true);
        engine::EventSystem::Of(runtime()).SetSelected(resumeButton.get());
    }
    bool controlsOpen() const { return controlsPage && controlsPage->live(); }

    // Opens or closes the pause card depending on whether it is live now. PauseGame is the one
    // call for both directions, so the card's visibility and the pauser have to change together,
    // and here is where that happens.
    void Toggle() {
        // The controls check is needed because the card is hidden while remapping. Without it the
        // card would look closed, and a pause key would call PauseGame again and bring the card up
        // over the controls.
        if (!pauser || !page || controlsOpen()) return;
        const bool open = !page->live();
        // Opening needs the page manager to be on the Racing page, so set-up, results and name
        // entry cannot be paused. Closing skips this test, so a card that is already up can be
        // dismissed whatever page is current.
        if (open && (!pages || pages->currentPage() != kPageRace)) return;
        pauser->PauseGame();
        page->SetLive(open);
        if (open) {
            // Opening hides the touch buttons outright, while closing leaves it to restoreButtons
            // to bring them back instead of setting them live here.
            if (mobileButtons) mobileButtons->SetLive(false);
            engine::EventSystem::Of(runtime()).SetSelected(resumeButton.get());
        } else if (restoreButtons) {
            restoreButtons->ActivateMobileInput();
        }
    }

protected:
    void OnFrame() override {
        // Both keys share one condition, so pressing Escape and P in the same frame toggles once;
        // two toggles would open and close the card again.
        if (input().KeyWentDown(engine::Key::Escape) || input().KeyWentDown(engine::Key::P)) Toggle();
    }
};

// Makes one player's camera with its follower and returns the follower; callers reach the camera
// through the follower's object. The rectangle is in fractions of the window, so {0.5, 0, 0.5, 1}
// is the right half at full height.
race::Cam_Follow* ChaseCamera(engine::Runtime& rt, const std::string& name, const TrackBuild& build,
                              engine::ViewportRect rect, float depth) {
    race::Cam_Follow* follow = nullptr;
    engine::SceneObject* o = rt.CreateObject(name);
    o->SetTag("CarCamera");
    auto* cam = o->AddComponent<engine::Camera>();
    cam->fieldOfView = 62.0f;
    cam->keepWidthOfAspect = 1.0f;  // a view taller than wide (a tall window) sees across what a square one does
    cam->farPlane = 2000.0f;
    cam->clearWith = engine::CameraClear::Sky;
    cam->skyMaterial = build.skyMaterial;
    cam->rect = rect;
    cam->depth = depth;
    follow = o->AddComponent<race::Cam_Follow>();
    // Distance and height are set before the starting position is worked out below, because that
    // calculation reads them back.
    follow->distance = 8.5f;
    follow->height = 3.6f;
    follow->rotationDamping = 3.5f;
    follow->heightDamping = 2.5f;
    // A track without a usable first spawn point is accepted: the camera then keeps the position
    // its new object was created with.
    if (build.spawnPoints.size() > 0 && build.spawnPoints[0]) {
        // Start behind the grid, so the first frames do not swing in from the origin.
        const engine::Transform* s = build.spawnPoints[0]->transform();
        // With a spawn point at (0, 0, 0) whose forward is (0, 0, 1), the camera starts at (0,
        // 3.6, -8.5). LookAt has to follow, as the direction is taken from the new position.
        o->transform()->SetPosition(s->position() - s->forward() * follow->distance + engine::vec3(0, follow->height, 0));
        o->transform()->LookAt(s->position());
    }
    return follow;
}

// Borrowed pointers to the HUD's parts, handed out in two ways: the race manager receives the
// scene objects and the lap counter receives the texts it writes. A position's object and its text
// belong to the same label.
struct Displays {
    engine::SceneObject *p1Pos = nullptr, *p1PosLabel = nullptr, *p2Pos = nullptr, *p2PosLabel = nullptr;
    engine::Text *p1PosText = nullptr, *p2PosText = nullptr, *p1Lap = nullptr, *p2Lap = nullptr, *timer = nullptr;
    engine::LayoutRect* timerPanel = nullptr;
    engine::SceneObject *p1Hud = nullptr, *p2Hud = nullptr;  // each player's figures, inside their view
};

// Builds both players' figures and the shared clock on the race page. The lambda writes its
// results through reference parameters, so one layout serves both players, with side 0 for the
// left edge and 1 for the right.
Displays RaceDisplay(engine::SceneObject& page, engine::Camera* view1, engine::Camera* view2) {
    Displays d;
    // Each player's figures sit near the outer top corner of their own view (player 1 left,
    // player 2 right), clear of the shared timer wherever the split puts it.
    auto player = [&](float side, const char* tag, engine::Camera* view, engine::SceneObject*& hud,
                      engine::SceneObject*& pos, engine::SceneObject*& label, engine::Text*& posText, engine::Text*& lap) {
        engine::LayoutRect* hudRect = ui::CreateRect(page, std::string(tag) + "_Hud", Placement::Fill());
        hudRect->keepSafeMargin = true;
        hud = hudRect->object();
        // Ties this rectangle to the player's camera, so everything placed under it is laid out
        // against that view and not the whole window.
        hud->AddComponent<engine::ViewFrame>()->view = view;
        // Measured between centres, player 2's 200-wide figures at -228 and the 84-wide pause
        // button at -60 are 168 apart. Their half widths take 100 + 42 = 142 of that, leaving a
        // gap of 26.
        const float x = side == 0.0f ? 128.0f : -228.0f;  // player 2 clear of the pause button
        label = Label(*hud, std::string(tag) + "_PositionLabel", Placement::At({side, 1.0f}, {x, -26}, {200, 36}),
                      "POSITION", 28.0f, engine::TextAnchor::MiddleCenter, kDim)
                    ->object();
        // The texts here are starting values. The lap counter receives these labels, so on a track
        // without a start line nothing in the set-up connects them to a counter.
        posText = Label(*hud, std::string(tag) + "_Position", Placement::At({side, 1.0f}, {x, -78}, {200, 64}), "4/4", 58.0f);
        pos = posText->object();
        lap = Label(*hud, std::string(tag) + "_Lap", Placement::At({side, 1.0f}, {x, -128}, {200, 34}), "Lap 1/3", 26.0f,
                    engine::TextAnchor::MiddleCenter, kGold);
    };
    player(0.0f, "P1", view1, d.p1Hud, d.p1Pos, d.p1PosLabel, d.p1PosText, d.p1Lap);
    // Built for one-player races too, so the manager has objects to show later. The hiding that
    // follows acts on the three figures and not on their parent, so other things placed in player
    // 2's HUD are not hidden by it.
    player(1.0f, "P2", view2, d.p2Hud, d.p2Pos, d.p2PosLabel, d.p2PosText, d.p2Lap);
    // Player 2's figures wait for a two-player race to show them (the tuning zone never does).
    for (engine::SceneObject* o : {d.p2Pos, d.p2PosLabel, d.p2Lap->object()}) o->SetLive(false);
    // The clock's panel and its text are siblings on the page, not parent and child, so moving one
    // leaves the other behind. That is why the split-screen layout is given both rectangles.
    d.timerPanel = ui::CreatePanel(page, "TimerPanel", Placement::At({0.5f, 1.0f}, {0, -40}, {220, 56}))->rectTransform();
    d.timer = Label(page, "Txt_Timer", Placement::At({0.5f, 1.0f}, {0, -40}, {210, 50}), "00:000", 34.0f);
    // Over bright sand or grass: a dark outline and a heavy shadow on every figure.
    for (engine::SceneObject* o : {d.p1Pos, d.p1PosLabel, d.p2Pos, d.p2PosLabel, d.p1Lap->object(), d.p2Lap->object(),
                                   d.timer->object()})
        if (auto* t = o->GetComponent<engine::Text>()) {
            t->shadowColor = palette::raceui::kFigureShadow;
            t->shadowOffset = {3.0f, -3.0f};
            t->outlineColor = palette::raceui::kFigureShadow;
            t->outlineWidth = 1.5f;
        }
    return d;
}

// The lap counter on the start line, which also times the race; none without a start line.
race::LapCounter* FitStartLine(engine::Runtime& rt, const TrackBuild& build, const RaceSetupOptions& options,
                               const std::shared_ptr<const race::InventoryCar>& inventory) {
    // A missing start line is logged and tolerated. The null result makes BuildRaceObjects skip
    // the lap wiring, and it is passed on as it is to the results page.
    if (!build.startLine) {
        rt.log().Warning("Race set-up: the track has no start line; laps are not counted");
        return nullptr;
    }
    race::LapCounter* lap = build.startLine->GetComponent<race::LapCounter>();
    // A counter already on the start line is reused, since a second one on the same object would
    // mean two components counting the same laps.
    if (!lap) lap = build.startLine->AddComponent<race::LapCounter>();
    lap->lapNumber = options.laps;
    lap->inventoryItemCar = inventory;
    return lap;
}

// The race's pages on "Canvas_MainMenu": only "setting up" shows at first.
struct RacePages {
    // Borrowed pointers to the menu canvas, its pages and the texts on them, gathered so that
    // later builders can attach to them.
    engine::SceneObject* canvas = nullptr;
    platform::MenuPageManager* manager = nullptr;
    engine::SceneObject *race = nullptr, *results = nullptr, *setUp = nullptr, *entry = nullptr, *congrats = nullptr;
    engine::Text *finishHeadline = nullptr, *finishDetail = nullptr;  // the finish card's lines
    Displays display;
};

RacePages BuildRacePages(engine::Runtime& rt, engine::Camera* view1, engine::Camera* view2) {
    RacePages p;
    // The last argument orders the canvases: divider 5, touch buttons 8, these pages 10, countdown
    // 20, pause 30.
    engine::Canvas* canvas = ui::CreateCanvas(rt, "Canvas_MainMenu", 10);
    // A portrait window sizes the race's figures for its own width; the pages between races
    // keep their landscape look.
    canvas->tallReference = {720.0f, 1280.0f};
    p.canvas = canvas->object();
    p.manager = p.canvas->AddComponent<platform::MenuPageManager>();
    // The list is indexed by RacePage value, so it must be longer than the highest page number
    // used below. Slots with no page assigned here stay empty.
    p.manager->pages.resize(11);
    p.race = Page(*p.canvas, "Page_Race");
    p.results = Page(*p.canvas, "Page_Results");
    p.setUp = Page(*p.canvas, "Page_SettingUp");
    p.entry = Page(*p.canvas, "Page_NameEntry");
    p.congrats = Page(*p.canvas, "Page_Congratulation");
    p.manager->pages[kPageRace] = p.race;
    p.manager->pages[kPageResults] = p.results;
    p.manager->pages[kPageSetUp] = p.setUp;
    p.manager->pages[kPageNameEntry] = p.entry;
    p.manager->pages[kPageCongratulation] = p.congrats;
    // The set-up page is left out of this list, which is what keeps it visible while the rest are
    // hidden. A page added later needs an entry here too, or it would show from the start.
    for (int i : {kPageRace, kPageResults, kPageNameEntry, kPageCongratulation})
        p.manager->pages[static_cast<std::size_t>(i)]->SetLive(false);
    for (engine::SceneObject* page : {p.results, p.setUp, p.entry, p.congrats})
        page->GetComponent<engine::LayoutRect>()->fitReference = {1280.0f, 720.0f};

    Label(*p.setUp, "Txt_SettingUp", Placement::At({0.5f, 0.5f}, {0, 0}, {600, 60}), "Lining up the cars...", 34.0f);
    p.display = RaceDisplay(*p.race, view1, view2);
    ui::CreatePanel(*p.congrats, "CongratulationPanel", Placement::At({0.5f, 0.5f}, {0, 0}, {560, 170}));
    p.finishHeadline = Label(*p.congrats, "Txt_Congratulation", Placement::At({0.5f, 0.5f}, {0, 22}, {540, 80}), "FINISH!",
                             72.0f, engine::TextAnchor::MiddleCenter, kGold);
    p.finishDetail = Label(*p.congrats, "Txt_Congratulation2", Placement::At({0.5f, 0.5f}, {0, -45}, {540, 40}), "", 28.0f);
    return p;
}

// The split-screen divider: two pieces, above and below the centre, shown with two players.
std::pair<engine::SceneObject*, engine::SceneObject*> BuildDivider(engine::Runtime& rt) {
    engine::Canvas* splitCanvas = ui::CreateCanvas(rt, "Canvas_SplitScreen", 5);
    // The vertical anchors run from 0.5 to 1 with no extra height, so the piece stretches over the
    // upper half: on a canvas 720 high it covers 360 to 720. The width is a fixed 6, and the
    // second piece mirrors this below the centre.
    auto* divider1 = ui::CreateImage(*splitCanvas->object(), "LineSplitScreen_Part_01",
                                     Placement{{0.5f, 0.5f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {6, 0}}, engine::Color::Black());
    auto* divider2 = ui::CreateImage(*splitCanvas->object(), "LineSplitScreen_Part_02",
                                     Placement{{0.5f, 0.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {6, 0}}, engine::Color::Black());
    // Both pieces start hidden and are passed to the race manager, while the split-screen layout
    // receives their rectangles.
    divider1->object()->SetLive(false);
    divider2->object()->SetLive(false);
    return {divider1->object(), divider2->object()};
}

// What the race manager is handed besides the options.
struct RaceParts {
    race::Cam_Follow *cam1 = nullptr, *cam2 = nullptr;
    std::pair<engine::SceneObject*, engine::SceneObject*> divider;
    // Points at a local variable of BuildRaceObjects, so this struct is good only during that
    // call. BuildGameManager copies the pointers it needs out of the pages and keeps no reference
    // to the struct.
    const RacePages* pages = nullptr;
    engine::Text* countdownText = nullptr;
    std::pair<engine::SceneObject*, std::vector<engine::UiImage*>> lights;  // the housing and its lamps
    engine::EventSystem* events = nullptr;
};

// Three start lamps in a dark housing under the race clock, hidden until the count runs.
std::pair<engine::SceneObject*, std::vector<engine::UiImage*>> BuildStartLights(engine::SceneObject& canvas) {
    ui::Theme housing;
    housing.panel = palette::raceui::kLightsHousing;
    housing.cornerRadius = 22.0f;
    // Centred 82 below the clock's own centre. Half the clock panel (28) and half this housing
    // (42) use 70 of that, so 12 remains between them.
    engine::SceneObject* frame = ui::CreatePanel(canvas, "StartLights", Placement::At({0.5f, 1.0f}, {0, -122}, {270, 84}), housing)->object();
    std::vector<engine::UiImage*> lamps;
    // The lamps sit at -82, 0 and 82. Each is 62 wide, which leaves 20 between neighbours, and the
    // outer edges at 113 stay inside the housing's half width of 135. A corner radius of 31 is
    // half the size, so the box is drawn as a circle.
    for (int i = 0; i < 3; ++i)
        lamps.push_back(ui::CreateImage(*frame, "Lamp" + std::to_string(i + 1), Placement::At({0.5f, 0.5f}, {(i - 1) * 82.0f, 0}, {62, 62}),
                                        engine::Color::Black(), engine::RoundedBoxPicture(31), 32));
    frame->SetLive(false);
    return {frame, lamps};
}

// "Game_Manager": race manager and countdown (and whatever the options add).
race::Game_Manager* BuildGameManager(engine::Runtime& rt, const TrackBuild& build, const RaceSetupOptions& options,
                                     const std::shared_ptr<const race::InventoryCar>& inventory, const RaceParts& parts) {
    // The manager, the countdown and the audio source share one object, which is also what the
    // options' hook receives.
    engine::SceneObject* gmObj = rt.CreateObject("Game_Manager");
    gmObj->AddComponent<engine::AudioSource>();  // the countdown's voice
    auto* countdown = gmObj->AddComponent<race::Countdown>();
    // The words, colours and sounds are matched by position: the first three steps are white with
    // a beep, and the fourth is \"GO!\" with its own colour and clip. A step added to one list has
    // to be added to all three.
    countdown->list_Txt = {"3", "2", "1", "GO!"};
    countdown->list_Color = {engine::Color::White(), engine::Color::White(), engine::Color::White(), palette::raceui::kGo};
    engine::AudioClipLibrary& clips = engine::AudioService::Of(rt).clips();
    countdown->list_Audio = {clips.Get("countdown_beep"), clips.Get("countdown_beep"), clips.Get("countdown_beep"),
                             clips.Get("countdown_go")};
    countdown->txt_Countdown = parts.countdownText;
    countdown->lightsFrame = parts.lights.first;
    // The lamps are added in left-to-right order, so index 0 is the leftmost.
    for (engine::UiImage* lamp : parts.lights.second) countdown->lights.emplace_back(lamp);
    auto* gm = gmObj->AddComponent<race::Game_Manager>();
    gm->inventoryItemCar = inventory;
    gm->b_TuningZone = build.tuningZone;
    gm->defaultInputsValues = options.defaultInputs;
    gm->cam_P1 = parts.cam1;
    gm->cam_P2 = parts.cam2;
    gm->obj_LineSplitScreen_Part_01 = parts.divider.first;
    gm->obj_LineSplitScreen_Part_02 = parts.divider.second;
    gm->canvas_MainMenu = parts.pages->manager;
    gm->txt_FinishHeadline = parts.pages->finishHeadline;
    gm->txt_FinishDetail = parts.pages->finishDetail;
    // The event system fills both roles, so these two fields refer to the same object.
    gm->eventSystem = parts.events;
    gm->inputModule = parts.events;
    const Displays& d = parts.pages->display;
    // The manager gets objects here, not texts, because it decides what is shown while the lap
    // counter fills in the words.
    gm->Player1Position = d.p1Pos;
    gm->Player1PositionPart2 = d.p1PosLabel;
    gm->Player2Position = d.p2Pos;
    gm->Player2PositionPart2 = d.p2PosLabel;
    gm->Player1LapCounter = d.p1Lap->object();
    gm->Player2LapCounter = d.p2Lap->object();
    // The hook is optional and runs after the fields above are set, so it can read or replace
    // them. The touch canvas is assigned to the manager later, in BuildRaceObjects, and is not
    // there yet at this point.
    if (options.furnishGameManager) options.furnishGameManager(*gmObj);
    return gm;
}

// One player's on-screen buttons, hidden until that player drives by touch; they are placed in
// an area the touch switch narrows to the player's half in split screen.
controls::TouchDriving::Group BuildMobileButtons(engine::Runtime& rt, const std::string& name, int player) {
    engine::Canvas* mobile = ui::CreateCanvas(rt, name, 8);
    auto* group = mobile->object()->AddComponent<controls::InitMobileInputs>();
    group->playerNumber = player;
    // The buttons hang under this one rectangle and not directly on the canvas, so narrowing it
    // moves the whole set into half the screen. It is returned beside the button group for that
    // purpose.
    engine::LayoutRect* area = ui::CreateRect(*mobile->object(), "Area", Placement::Fill());
    struct PedalButton {
        const char* name;
        const char* label;
        vec2 anchor, pos;
        int action;
    };
    // Steering is anchored to the bottom left corner and the rest to the bottom right, so the two
    // clusters keep their distance from the edges at any width. The last number selects the flag
    // set in the loop below.
    const PedalButton pedals[] = {{"Btn_Mobile_Left", "<", {0, 0}, {100, 100}, 0},
                                  {"Btn_Mobile_Right", ">", {0, 0}, {240, 100}, 1},
                                  {"Btn_Mobile_Accelerate", "GO", {1, 0}, {-100, 110}, 2},
                                  {"Btn_Mobile_Break", "BRAKE", {1, 0}, {-240, 90}, 3},
                                  {"Btn_Mobile_Respawn", "BACK", {1, 0}, {-100, 250}, 4}};
    for (const PedalButton& s : pedals) {
        engine::Button* b = ui::CreateButton(*area->object(), s.name, Placement::At(s.anchor, s.pos, {120, 120}), s.label);
        b->object()->AddComponent<engine::PointerEntries>();
        auto* mb = b->object()->AddComponent<controls::MobileButtons>();
        mb->grpInputs = group;
        // Exactly one of the five flags comes out true for each button: action 2, for example,
        // sets btn_Accelerate and leaves the others false. An action number outside 0 to 4 would
        // give a button with no role.
        mb->btn_Left = s.action == 0;
        mb->btn_Right = s.action == 1;
        mb->btn_Accelerate = s.action == 2;
        mb->btn_Break = s.action == 3;
        mb->btn_Respawn = s.action == 4;
    }
    mobile->object()->SetLive(false);
    return {group, area};
}

// The remapping page over the paused race, hidden.
void BuildPauseControls(engine::Runtime& rt, engine::SceneObject& pauseCanvas, PausePage& pausePage,
                        const RaceSetupOptions& options) {
    engine::Ref<PausePage> pp(&pausePage);
    engine::SceneObject* controlsPanel = Page(pauseCanvas, "Page_Pause_Controls");
    controlsPanel->GetComponent<engine::LayoutRect>()->fitReference = {1280.0f, 720.0f};  // laid out for landscape
    ui::CreateImage(*controlsPanel, "Shade", Placement::Fill(), palette::raceui::kControlsShade);
    // The remapping menu lives on an object of its own, so hiding the controls page does not
    // switch it off. Its default inputs are assigned before the page is built from it.
    auto* remap = rt.CreateObject("InputMenu")->AddComponent<controls::RemappingMenu>();
    remap->defaultInputsValues = options.defaultInputs;
    const ControlsPageParts controlsParts = BuildControlsPage(*controlsPanel, *remap);
    controlsParts.back->onClick.Add(&pausePage, std::function<void()>([pp] { if (pp) pp->CloseControls(); }));
    controlsPanel->SetLive(false);
    // These four links complete what OpenControls and CloseControls need; until they are set, the
    // Controls button has no effect.
    pausePage.controlsPage = controlsPanel;
    pausePage.controlsFocus = controlsParts.firstRow;
    pausePage.remap = remap;
    pausePage.carInputs = remap->object()->AddComponent<controls::UpdateCarSettingInUI>();
}

// The pause page (Resume, Controls, Menu) and the pause button that opens it.
PausePage* BuildPausePage(engine::Runtime& rt, const RacePages& pages, engine::SceneObject* mobile,
                          platform::SceneLoader& loader, const RaceSetupOptions& options) {
    engine::Ref<platform::SceneLoader> load(&loader);
    engine::SceneObject* pauseObj = rt.CreateObject("PauseManager");
    auto* pauser = pauseObj->AddComponent<race::PauseManager>();
    auto* restore = pauseObj->AddComponent<controls::MobileInitAfterPause>();
    // The restorer is given the same canvas that Toggle hides, so closing the pause card brings
    // back what opening it took away.
    restore->MobileInputCanvas = mobile;
    auto* pausePage = pauseObj->AddComponent<PausePage>();
    // The callbacks below capture this handle and read the page's fields when they run, not when
    // they are created. That is why they can be attached before the fields are filled in further
    // down.
    engine::Ref<PausePage> pp(pausePage);
    pauseObj->AddComponent<engine::PlayScreen>();  // no screensaver during the race
    // Stepping away (focus lost, the driving pad unplugged) opens the page; it never closes it.
    pauseObj->AddComponent<race::PauseWhenAway>()->onAway.Add(pausePage, std::function<void()>([pp] {
        // The card is also hidden while the player is remapping, so this test passes then as well;
        // Toggle itself turns that case away.
        if (pp && pp->page && !pp->page->live()) pp->Toggle();
    }));
    engine::Canvas* pauseCanvas = ui::CreateCanvas(rt, "Canvas_Pause", 30);
    pauseCanvas->tallReference = {720.0f, 1280.0f};  // the pause card as large as the race's figures
    engine::SceneObject* pausePanel = Page(*pauseCanvas->object(), "Page_Pause");
    AddFocusRing(rt, *pauseCanvas->object());
    ui::CreateImage(*pausePanel, "Shade", Placement::Fill(), palette::raceui::kPauseShade);
    // The panel is centred at -42 and 468 high, so it spans 192 down to -276. The four buttons are
    // 84 apart from 42 to -210, which leaves 20 between them and 34 below the last. One more
    // button needs 84 more height and a centre 42 lower.
    ui::CreatePanel(*pausePanel, "PausePanel", Placement::At({0.5f, 0.5f}, {0, -42}, {460, 468}));
    Label(*pausePanel, "Txt_Paused", Placement::At({0.5f, 0.5f}, {0, 132}, {400, 60}), "PAUSED", 48.0f,
          engine::TextAnchor::MiddleCenter, kGold);
    // The card is live whenever this can be pressed, so Toggle takes its closing branch and
    // resumes the race.
    engine::Button* resume = ActionButton(*pausePanel, "Btn_Resume", Placement::At({0.5f, 0.5f}, {0, 42}, {280, 64}), "Resume",
                                          *pausePage, [pp] { if (pp) pp->Toggle(); });
    ActionButton(*pausePanel, "Btn_Pause_Controls", Placement::At({0.5f, 0.5f}, {0, -42}, {280, 64}), "Controls", *pausePage,
                 [pp] { if (pp) pp->OpenControls(); });
    ActionButton(*pausePanel, "Btn_Pause_Menu", Placement::At({0.5f, 0.5f}, {0, -126}, {280, 64}), "Menu", loader,
                 [load] { if (load) load->LoadMenu(); });
    MakeSaveReplay(*ui::CreateButton(*pausePanel, "Btn_Pause_SaveReplay", Placement::At({0.5f, 0.5f}, {0, -210}, {280, 64}),
                                     "Save replay"),
                   *pausePage);
    pausePanel->SetLive(false);
    BuildPauseControls(rt, *pauseCanvas->object(), *pausePage, options);
    pausePage->pauser = pauser;
    pausePage->page = pausePanel;
    pausePage->mobileButtons = mobile;
    pausePage->restoreButtons = restore;
    pausePage->pages = pages.manager;
    pausePage->resumeButton = resume->object();
    // Placed on the race page and not on the pause canvas, so it disappears with that page when
    // another one takes over.
    ActionButton(*pages.race, "Btn_Pause", Placement::At({1.0f, 1.0f}, {-60, -50}, {84, 64}), "II", *pausePage,
                 [pp] { if (pp) pp->Toggle(); });
    return pausePage;
}

// What the race's end reaches: the screenshot sharer, the game services' score, an interstitial
// advert over the results and the rating request.
void AddRaceEndListeners(engine::Runtime& rt, race::Game_Manager& gm) {
    // The services are components of one object and are linked to each other here, so the listener
    // reaches them through its own fields.
    auto* ends = rt.CreateObject("RaceEndListeners")->AddComponent<race::RaceEndListeners>();
    ends->manager = &gm;
    ends->screenshots = ends->object()->AddComponent<platform::ScreenshotSharer>();
    ends->adverts = ends->object()->AddComponent<platform::AdvertDisplayer>();
    auto* promotion = ends->object()->AddComponent<platform::PromotionAdvert>();
    // The advert displayer works through a provider, and the promotion is plugged in as that
    // provider. BuildPromotion then fits out the promotion itself.
    ends->adverts->provider = promotion;
    BuildPromotion(rt, *promotion);
    ends->rating = ends->object()->AddComponent<platform::RatingRequester>();
    ends->rating->storeAndSocial = ends->object()->AddComponent<platform::StoreAndSocial>();
}

}  // namespace

void BuildRaceObjects(engine::Runtime& rt, const TrackBuild& build, const RaceSetupOptions& options) {
    // A named local, so the scope lasts until the function returns and covers every object made
    // below.
    engine::Runtime::BuildScope scope(rt);
    EnsureRunManagers(rt, kScoreManager | kAchievementUnlocker);  // the races count towards the achievements
    const CarCatalog& catalog = CarCatalog::Of(rt);
    // An empty catalog is logged and the build goes on, giving an inventory with no entries but
    // still a valid pointer.
    if (catalog.empty()) rt.log().Warning("Race set-up: the car catalog is empty; the race has no cars");
    // The lap counter and the race manager share this one read-only inventory, so an index into it
    // means the same car to both.
    const std::shared_ptr<const race::InventoryCar> inventory = CarInventory(catalog);
    RaceParts parts;
    parts.events = &engine::EventSystem::Of(rt);  // before any page

    race::LapCounter* lap = FitStartLine(rt, build, options, inventory);
    // Cameras: player 1 full screen (narrowed to the left half with two players), player 2 right.
    parts.cam1 = ChaseCamera(rt, "Cam_P1", build, {0.0f, 0.0f, 1.0f, 1.0f}, 0.0f);
    // Made even for a single player, then switched off, because the HUD, the split-screen layout
    // and the manager all need a camera to hold. Its depth of 1 sets it after player 1's camera at
    // 0.
    parts.cam2 = ChaseCamera(rt, "Cam_P2", build, {0.5f, 0.0f, 0.5f, 1.0f}, 1.0f);
    parts.cam2->object()->SetLive(false);
    engine::Camera* view1 = parts.cam1->object()->GetComponent<engine::Camera>();
    engine::Camera* view2 = parts.cam2->object()->GetComponent<engine::Camera>();
    const RacePages pages = BuildRacePages(rt, view1, view2);
    parts.pages = &pages;
    parts.divider = BuildDivider(rt);
    // One component receives everything that depends on how the screen is divided: both views,
    // both divider pieces and the clock. A new element that must move with the split belongs in
    // this wiring.
    auto* split = rt.CreateObject("SplitScreenLayout")->AddComponent<race::SplitScreenLayout>();
    split->view1 = view1;
    split->view2 = view2;
    split->dividerFirst = parts.divider.first->GetComponent<engine::LayoutRect>();
    split->dividerSecond = parts.divider.second->GetComponent<engine::LayoutRect>();
    split->timer = {pages.display.timerPanel, pages.display.timer->rectTransform()};
    // The countdown's display, over everything.
    engine::Canvas* countCanvas = ui::CreateCanvas(rt, "Canvas_Countdown", 20);
    countCanvas->tallReference = {720.0f, 1280.0f};  // the lamps stay under the clock, sized alike
    // Big and white with a heavy dark shadow, readable over any car or sky.
    parts.countdownText = Label(*countCanvas->object(), "Txt_Countdown", Placement::At({0.5f, 0.5f}, {0, 60}, {680, 320}),
                                "", 260.0f, engine::TextAnchor::MiddleCenter, engine::Color::White());
    // Tall: above the middle, clear of the second view's figures under a stacked split.
    ui::PlaceWhenTall(*parts.countdownText, Placement::At({0.5f, 0.5f}, {0, 150}, {680, 220}));
    parts.countdownText->shadowColor = palette::raceui::kCountdownShadow;
    parts.countdownText->shadowOffset = {6.0f, -6.0f};
    parts.lights = BuildStartLights(*countCanvas->object());
    // The manager copies its pointers from the parts during this call, so cameras, pages, divider,
    // countdown text and lights must be in place first. Anything changed in the parts afterwards
    // does not reach it.
    race::Game_Manager* gm = BuildGameManager(rt, build, options, inventory, parts);
    if (lap) {
        const Displays& d = pages.display;
        lap->Txt_P1 = d.p1PosText;
        lap->Txt_P2 = d.p2PosText;
        lap->Txt_Timer = d.timer;
        lap->Txt_P1_Lap = d.p1Lap;
        lap->Txt_P2_Lap = d.p2Lap;
    }
    // A person's car that gets nowhere is told of the respawn key (or button).
    race::StuckHint* hints[2] = {};
    for (int p = 1; p <= 2; ++p) {
        // Both hints are components of the race page, so the player number is what tells them
        // apart. Players count from 1 and the array from 0, so player 2 is hints[1].
        auto* stuck = hints[p - 1] = pages.race->AddComponent<race::StuckHint>();
        stuck->player = p;
        engine::SceneObject* hud = p == 1 ? pages.display.p1Hud : pages.display.p2Hud;
        // The label goes into the player's own HUD, near the bottom centre of that view, and
        // starts out empty.
        stuck->hint = Label(*hud, "Txt_P" + std::to_string(p) + "_StuckHint",
                            Placement::At({0.5f, 0.0f}, {0, 160}, {640, 44}), "", 30.0f);
        stuck->hint->shadowColor = palette::raceui::kFigureShadow;
    }
    // The minimap in the top right corner of player 1's view: under the pause button alone, and
    // clear of the timer and player 2's figures in split screen.
    if (build.trackPath) {
        ui::Theme glass;
        glass.panel = palette::raceui::kMinimapPanel;
        // Centred at -112 with a width of 190, the map ends 17 from the right edge. Its top is at
        // -115, while the pause button reaches down to -82, so 33 stays free between them.
        auto* map = ui::CreatePanel(*pages.display.p1Hud, "Minimap", Placement::At({1.0f, 1.0f}, {-112, -210}, {190, 190}), glass)
                        ->object()
                        ->AddComponent<race::Minimap>();
        // Looked up on the track path's object; the field stays null if that object carries no
        // circuit.
        map->circuit = build.trackPath->GetComponent<platform::TrackCircuit>();
    }

    // One scene loader serves the results page, the name entry page and the pause card's Menu
    // button.
    auto* loader = pages.canvas->AddComponent<platform::SceneLoader>();
    // The lap counter is passed as a pointer because it may be null on a track without a start
    // line; the loader and the manager always exist by now and go in as references.
    BuildResultsPage(*pages.results, lap, *loader, *gm);
    BuildNameEntryPage(*pages.entry, *loader, *gm);
    auto* touch = rt.CreateObject("TouchDriving")->AddComponent<controls::TouchDriving>();
    // Group 0 belongs to player 1 and group 1 to player 2. The loop after this relies on that
    // order to pair each group with its hint.
    touch->groups = {BuildMobileButtons(rt, "Canvas_MobileButtons", 1), BuildMobileButtons(rt, "Canvas_MobileButtons_P2", 2)};
    for (int p = 0; p < 2; ++p) hints[p]->touchButtons = touch->groups[static_cast<std::size_t>(p)].buttons->object();
    // The race manager and the pause page are given player 1's canvas, while the touch switch
    // holds both players' groups.
    engine::SceneObject* mobile = touch->groups[0].buttons->object();
    gm->canvasMobileInputs = mobile;
    PausePage* pausePage = BuildPausePage(rt, pages, mobile, *loader, options);
    // The touch switch is finished last because it needs objects from the pause page: the two
    // pages that can lie over the race, and the component that restores the buttons.
    touch->racePage = pages.race;
    touch->pagesOver = {pausePage->page, pausePage->controlsPage};
    touch->restore = pausePage->restoreButtons;
    AddRaceEndListeners(rt, *gm);

    if (!rt.Find("Check_GamepadInputs")) {
        // The gamepad checker is an object of its own, so its callback goes through a handle and
        // tests that the pause page is still there.
        engine::Ref<PausePage> pp(pausePage);
        auto* checker = rt.CreateObject("Check_GamepadInputs")->AddComponent<platform::InputChecker>();
        checker->onPause.Add(pausePage, std::function<void()>([pp] { if (pp) pp->Toggle(); }));
    }
}

// Turns the catalog into the inventory form the race code reads: one item for each slot, in slot
// order. The result is never null, and an empty catalog gives an empty list.
std::shared_ptr<race::InventoryCar> CarInventory(const CarCatalog& catalog) {
    auto inv = std::make_shared<race::InventoryCar>();
    for (const auto& slot : catalog.slots) {
        race::ItemCar item;
        for (const CarDesign& car : slot) {
            // Name and paint are added in pairs, so Cars[j] and Paints[j] describe the same
            // design. A slot with three designs gives two lists of three, and skipping one of the
            // two calls would shift every later paint.
            item.Cars.push_back({car.name});
            item.Paints.push_back(car.look.body);
        }
        // An empty slot still adds an item, so item numbers keep matching slot numbers. Moving is
        // fine because each pass of the loop starts with a fresh item.
        inv->inventoryItem.push_back(std::move(item));
    }
    return inv;
}

}  // namespace scenes
