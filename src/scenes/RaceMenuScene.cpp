// The race menu (build number 1): a showroom of four turning cars under a sky, and the menu
// pages over it. Pages of the menu page manager:
//   0 home (solo, two players, the shot game, settings, quit)   1 mode (arcade, time trial)
//   2 track selection (also the page after a race)              3 car selection
//   4 settings (volume, sound, controls, developer panel)       10 loading
// Everything is driven by the event system (mouse, touch, arrows, pads) plus the pads'
// Validate through "Check_GamepadInputs".
#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/RemappingMenu.h"
#include "controls/UpdateCarSettingInUI.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/Pictures.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"
#include "menus/AudioManager.h"
#include "menus/CarSelection.h"
#include "menus/MainMenuInit.h"
#include "menus/ToggleSoundManager.h"
#include "menus/TrackPicture.h"
#include "menus/TrackSelection.h"
#include "platform/AdvertDisplayer.h"
#include "platform/PromotionAdvert.h"
#include "platform/racingkit/InputChecker.h"
#include "platform/racingkit/MenuPageManager.h"
#include "platform/racingkit/ModeChooser.h"
#include "race/InventoryCar.h"
#include "race/LeaderboardSystem.h"
#include "race/MainMenu.h"
#include "race/UIButtons.h"
#include "scenes/ControlsPage.h"
#include "scenes/FocusRing.h"
#include "scenes/ProgressBar.h"
#include "scenes/RaceSetup.h"
#include "scenes/Scenes.h"
#include "scenes/tracks/CarCatalog.h"
#include "scenes/tracks/TrackData.h"

namespace scenes {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::TextAnchor;
using engine::vec2;
using engine::vec3;
using ui::Placement;

constexpr Color kSkyTop = Color::Hex(0x1B2A4AFF);
constexpr Color kSkyBottom = Color::Hex(0xF49A6CFF);
constexpr Color kFloor = Color::Hex(0x2A2F45FF);
constexpr Color kPanel = Color::Hex(0x12172AE6);
constexpr Color kCard = Color::Hex(0xFFFFFF14);
constexpr Color kAccent = Color::Hex(0xFF7A3DFF);
constexpr Color kBlue = Color::Hex(0x3B82F6FF);
constexpr Color kGreen = Color::Hex(0x22B573FF);
constexpr Color kMuted = Color(1.0f, 1.0f, 1.0f, 0.68f);
constexpr Color kQuiet = Color(1.0f, 1.0f, 1.0f, 0.16f);
constexpr Color kShade = Color(0.04f, 0.06f, 0.14f, 0.45f);  // quiet buttons over bright pictures

enum Page { kHome = 0, kMode = 1, kTracks = 2, kCars = 3, kSettings = 4, kControls = 5, kLoading = 10 };

ui::Theme ButtonTheme(Color c, float radius = 18.0f) {
    ui::Theme t;
    t.button = c;
    t.cornerRadius = radius;
    return t;
}

ui::Theme PanelTheme(Color c = kPanel, float radius = 24.0f) {
    ui::Theme t;
    t.panel = c;
    t.cornerRadius = radius;
    return t;
}

engine::Text* LabelOf(engine::Component* widget) {
    auto* t = widget->object()->transform()->Find("txt");
    return t ? t->object()->GetComponent<engine::Text>() : nullptr;
}

template <class F>
engine::Button* MenuButton(engine::SceneObject& parent, const std::string& name, const Placement& place,
                           const std::string& label, Color color, engine::Component& owner, F action,
                           float fontSize = 28.0f) {
    engine::Button* b = ui::CreateButton(parent, name, place, label, ButtonTheme(color));
    if (engine::Text* t = LabelOf(b)) {
        t->fontSize = fontSize;
        t->bold = true;
    }
    b->onClick.Add(&owner, std::function<void()>(std::move(action)));
    return b;
}

engine::Text* Title(engine::SceneObject& page, const std::string& text, const std::string& subtitle) {
    engine::Text* t = ui::CreateText(page, "Title", Placement::At({0.5f, 1}, {0, -58}, {1000, 60}), text, 46.0f);
    t->bold = true;
    if (!subtitle.empty())
        ui::CreateText(page, "Subtitle", Placement::At({0.5f, 1}, {0, -104}, {1000, 32}), subtitle, 22.0f,
                       TextAnchor::MiddleCenter, kMuted);
    return t;
}

engine::SceneObject* NewPage(engine::SceneObject& canvas, const char* name) {
    return ui::CreateRect(canvas, name, Placement::Fill())->object();
}

// Up/down only: left and right belong to the page (car stepping), not to the selection.
void Vertical(engine::Selectable* s, engine::Selectable* up, engine::Selectable* down) {
    s->navigation.mode = engine::NavigationMode::Explicit;
    s->navigation.up = up;
    s->navigation.down = down;
}

// Turns a display pivot, so the car on it shows every side.
class Turntable final : public engine::Component {
public:
    float degreesPerSecond = 24.0f;

protected:
    void OnFrame() override { transform()->Rotate({0.0f, degreesPerSecond * time().realFrameSeconds, 0.0f}, true); }
};

// Shows the showroom's cars only on the car page, and keeps each slot's caption beside its
// display (a hidden opponent hides its caption too).
class ShowroomPages final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> showroom;
    std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Ref<engine::SceneObject>>> mirrors;  // display, caption

    void PageShown(int page) {
        if (auto* s = showroom.get()) s->SetLive(page == kCars);
    }

protected:
    void OnLateFrame() override {
        for (auto& [display, caption] : mirrors)
            if (display && caption && caption->live() != display->live()) caption->SetLive(display->live());
    }
};

// The track page centres its strip and buttons when the time-trial board is hidden (arcade)
// and moves them left to make room for it.
class TrackPageLayout final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> board;
    std::vector<engine::Ref<engine::LayoutRect>> shifted;  // moved together
    float shift = -180.0f;  // canvas units, with the board shown

protected:
    void OnLateFrame() override {
        const float want = board && board->live() ? shift : 0.0f;
        if (want == applied_) return;
        for (auto& r : shifted)
            if (r) r->anchorOffset.x += want - applied_;
        applied_ = want;
    }

private:
    float applied_ = 0.0f;
};


// --- Data ------------------------------------------------------------------------------------

// The track list from the catalog: names, scenes, start unlocks, pictures drawn from each
// track's centre line and colours, and a modest initial board to beat.
void FillTrackList(race::MainMenu& list, const TrackCatalog& catalog) {
    static const char* const kNames[] = {"ACE", "MAX", "LOU", "ZED", "KIM"};
    for (const TrackData& t : catalog.tracks) {
        list.TableName.push_back(t.name);
        list.SceneName.push_back(t.scene);
        list.UnlockOrLock.push_back(t.unlockedFromStart);
        std::vector<vec2> loop;
        for (const TrackControlPoint& p : t.points) loop.push_back({p.x, p.z});
        menus::TrackPictureStyle style;
        style.groundBottom = t.look.ground;
        style.groundTop = t.look.groundVariation;
        style.road = t.look.road;
        style.edge = t.look.kerbA;
        style.start = Color::White();
        list.TableSpriteList.push_back(menus::DrawTrackPicture(loop, 320, 200, style));
        list.TableBackgroundSpriteList.push_back(menus::DrawGradient(128, 72, t.look.skyBottom, t.look.skyTop));
        list.TableVector2SpriteList.push_back({10.0f, 10.0f});
        race::_LeadName lead;
        const int base = static_cast<int>(t.points.size()) * 900 + 60000;  // longer tracks, slower times
        for (int i = 0; i < 5; ++i) {
            lead.Names.push_back(kNames[i]);
            lead.Score.push_back(base + i * 2350);
        }
        list.LeadName.push_back(std::move(lead));
    }
}

// --- The showroom ----------------------------------------------------------------------------

struct Showroom {
    engine::SceneObject* root = nullptr;
    std::vector<engine::SceneObject*> displays;  // J1..J4
    std::vector<engine::SceneObject*> pivots;    // where the cars hang
};

Showroom BuildShowroom(engine::Runtime& rt) {
    auto* camObj = rt.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    // Low and nearly level: the horizon's glow runs behind the cars, under the page titles.
    camObj->transform()->SetPosition({0.0f, 3.0f, -21.0f});
    camObj->transform()->LookAt({0.0f, 0.7f, 0.0f});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->fieldOfView = 34.0f;
    cam->clearWith = engine::CameraClear::Sky;
    cam->skyMaterial = engine::Material::Create(engine::Shading::SkyGradient, kSkyBottom);
    cam->skyMaterial->SetColor("_Color2", kSkyTop);

    auto* sun = rt.CreateObject("Light");
    sun->transform()->SetAngles({48.0f, -30.0f, 0.0f});
    auto* light = sun->AddComponent<engine::Light>();
    light->ambient = Color(0.45f, 0.45f, 0.55f);

    auto* floor = rt.CreateObject("Floor");
    auto mesh = floor->AddComponent<engine::MeshHolder>()->mesh;
    const vec3 corners[] = {{-120, 0, -30}, {-120, 0, 220}, {120, 0, 220}, {120, 0, -30}};
    const Color shades[] = {kFloor, kSkyBottom, kSkyBottom, kFloor};
    const int quad[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners);
    mesh->SetColors(shades);
    mesh->SetTriangles(std::span<const int>(quad));
    mesh->RecalculateBounds();
    floor->AddComponent<engine::MeshDrawer>()->material = engine::Material::Create(engine::Shading::VertexColor);

    Showroom s;
    s.root = rt.CreateObject("Showroom");
    const Color rim[] = {kAccent, kBlue, Color::Hex(0x9CA3AFFF), Color::Hex(0x9CA3AFFF)};
    for (int i = 0; i < 4; ++i) {
        auto* display = rt.CreateObject("J" + std::to_string(i + 1), s.root->transform());
        display->transform()->SetPosition({(i - 1.5f) * 5.4f, 0.0f, 0.0f});  // slot 1 on the left of the view
        auto* disc = rt.CreateObject("Podium", display->transform());
        disc->transform()->SetLocalPosition({0.0f, 0.03f, 0.0f});  // clear of the floor
        disc->transform()->SetLocalAngles({0.0f, 0.0f, 90.0f});  // the mesh's axis is x
        *disc->AddComponent<engine::MeshHolder>()->mesh = engine::Mesh::Cylinder(2.45f, 0.12f, 48);
        disc->AddComponent<engine::MeshDrawer>()->material = engine::Material::Create(engine::Shading::Lit, rim[i]);
        auto* pivot = rt.CreateObject("Pivot_J" + std::to_string(i + 1), display->transform());
        pivot->transform()->SetLocalAngles({0.0f, 150.0f + 25.0f * i, 0.0f});
        pivot->AddComponent<Turntable>();
        s.displays.push_back(display);
        s.pivots.push_back(pivot);
    }
    return s;
}

// --- The flow between pages ------------------------------------------------------------------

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
    // The widget selected first on each page.
    engine::Ref<engine::SceneObject> homeFocus, modeFocus, carsFocus, tracksFocus, settingsFocus, controlsFocus;
    engine::Ref<controls::RemappingMenu> remap;
    engine::Ref<controls::UpdateCarSettingInUI> carInputs;

    void Open(int page) {
        if (auto* p = pages.get()) p->GoToPage(page);
        engine::SceneObject* focus = nullptr;
        switch (page) {
            case kHome: focus = homeFocus.get(); break;
            case kMode: focus = modeFocus.get(); break;
            case kCars: focus = carsFocus.get(); break;
            case kTracks: focus = tracksFocus.get(); break;
            case kSettings: focus = settingsFocus.get(); break;
            case kControls: focus = controlsFocus.get(); break;
            default: break;
        }
        engine::EventSystem::Of(runtime()).SetSelected(focus);
    }
    void ChoosePlayers(const char* word) {
        if (auto* m = modes.get()) m->ChooseNumberOfPlayers(word);
        // A time trial is one car alone: not offered to two players.
        if (auto* t = timeTrialButton.get()) t->SetLive(settings().GetInt("HowManyPlayers") != 2);
        Open(kMode);
    }
    void ChooseMode(const char* word) {
        if (auto* m = modes.get()) m->ChooseGameMode(word);
        if (auto* i = init.get()) i->ShowModeFurniture();
        if (auto* t = trackPage.get()) t->BackFromTrackSelection();  // the car page's furniture
        Open(kCars);
        if (auto* c = cars.get()) c->initCarSelection(settings().GetInt("HowManyPlayers") == 2 ? 2 : 1);
    }
    void ToTracks() {
        Open(kTracks);
        if (auto* b = buttons.get()) b->UIButtonUpdateLeaderboardSystem();
    }
    void BackToCars() {
        Open(kCars);
        if (auto* t = trackPage.get()) t->BackFromTrackSelection();
    }
    void OpenControls() {
        Open(kControls);
        if (auto* r = remap.get()) OpenControlsPage(*r);
    }
    void CloseControls() {
        // Cars standing in the scene (none on the menu itself) read their new bindings.
        if (auto* r = remap.get()) CloseControlsPage(*r, carInputs.get());
        Open(kSettings);
    }
    void Browse(int step) {
        auto* b = buttons.get();
        if (!b) return;
        if (step < 0) b->LastScene();
        else b->NextScene();
        b->UIButtonUpdateLeaderboardSystem();
    }
};

template <class F>
engine::Button* Bind(engine::Button* b, engine::Component& owner, F action) {
    b->onClick.Add(&owner, std::function<void()>(std::move(action)));
    return b;
}

engine::Button* Big(engine::SceneObject& parent, const std::string& name, const Placement& place, const std::string& label,
                    Color color, float fontSize = 28.0f) {
    engine::Button* b = ui::CreateButton(parent, name, place, label, ButtonTheme(color));
    if (engine::Text* t = LabelOf(b)) {
        t->fontSize = fontSize;
        t->bold = true;
    }
    return b;
}

engine::SceneObject* Card(engine::SceneObject& page, const char* name, const Placement& place) {
    return ui::CreatePanel(page, name, place, PanelTheme())->object();
}

void BuildHome(engine::SceneObject& page, RaceMenuFlow& flow, race::UIButtons& buttons) {
    engine::Text* logo = ui::CreateText(page, "Logo", Placement::At({0.5f, 1}, {0, -118}, {1100, 110}),
                                        "HOLESHOT <color=#FF7A3DFF>RACING</color>", 88.0f);
    logo->bold = true;
    ui::CreateText(page, "Tagline", Placement::At({0.5f, 1}, {0, -184}, {1000, 34}),
                   "Three rivals, hand-built tracks, one more lap.", 24.0f, TextAnchor::MiddleCenter, kMuted);
    auto* card = Card(page, "Card", Placement::At({0.5f, 0.5f}, {0, -100}, {460, 400}));
    auto* solo = Bind(Big(*card, "Btn_Solo", Placement::At({0.5f, 1}, {0, -54}, {380, 64}), "Play solo", kAccent), flow,
                      [f = &flow] { f->ChoosePlayers("Solo"); });
    Bind(Big(*card, "Btn_Multi", Placement::At({0.5f, 1}, {0, -130}, {380, 64}), "Play with two", kBlue), flow,
         [f = &flow] { f->ChoosePlayers("Multi"); });
    Bind(Big(*card, "Btn_ShotGame", Placement::At({0.5f, 1}, {0, -206}, {380, 56}), "The shot game", kQuiet, 24.0f), flow,
         [f = &flow] { f->scenes().Load("Main"); });
    Bind(Big(*card, "Btn_Settings", Placement::At({0.5f, 1}, {0, -274}, {380, 56}), "Settings", kQuiet, 24.0f), flow,
         [f = &flow] { f->Open(kSettings); });
    Bind(Big(*card, "Btn_Quit", Placement::At({0.5f, 1}, {0, -342}, {380, 56}), "Quit", kQuiet, 24.0f), buttons,
         [b = &buttons] { b->F_QuitGame(); });
    flow.homeFocus = solo->object();
}

void BuildMode(engine::SceneObject& page, RaceMenuFlow& flow) {
    Title(page, "Choose a race", "Race three rivals, or chase the clock alone.");
    auto* card = Card(page, "Card", Placement::At({0.5f, 0.5f}, {0, -20}, {820, 330}));
    auto* arcade = Bind(Big(*card, "Btn_Arcade", Placement::At({0.25f, 0.5f}, {10, 30}, {340, 190}), "Arcade", kAccent, 36.0f),
                        flow, [f = &flow] { f->ChooseMode("Arcade"); });
    ui::CreateText(*arcade->object(), "Hint", Placement::At({0.5f, 0}, {0, 30}, {320, 30}), "Four cars, three laps", 20.0f,
                   TextAnchor::MiddleCenter, kMuted);
    auto* trial = Bind(Big(*card, "Btn_TimeTrial", Placement::At({0.75f, 0.5f}, {-10, 30}, {340, 190}), "Time trial", kBlue,
                           36.0f),
                       flow, [f = &flow] { f->ChooseMode("TimeTrial"); });
    ui::CreateText(*trial->object(), "Hint", Placement::At({0.5f, 0}, {0, 30}, {320, 30}), "One car, best time", 20.0f,
                   TextAnchor::MiddleCenter, kMuted);
    Bind(Big(*card, "Btn_Back", Placement::At({0.5f, 0}, {0, 52}, {220, 54}), "Back", kQuiet, 24.0f), flow,
         [f = &flow] { f->Open(kHome); });
    flow.modeFocus = arcade->object();
    flow.timeTrialButton = trial->object();
}

void BuildCars(engine::SceneObject& page, RaceMenuFlow& flow, menus::CarSelection& cars, menus::TrackSelection& back,
               ShowroomPages& mirror, const Showroom& room) {
    Title(page, "Choose your car", "Left and right, your steering keys, a pad's stick or the arrows below each car");
    // One caption per slot, under its display (slot 1 on the left).
    const char* captions[] = {"P1", "CPU", "CPU", "CPU"};
    engine::SceneObject* p2Buttons = nullptr;
    for (int i = 0; i < 4; ++i) {
        const float x = -480.0f + 320.0f * i;
        auto* slot = ui::CreateRect(page, "Slot_" + std::to_string(i + 1), Placement::At({0.5f, 0}, {x, 215}, {260, 70}))->object();
        ui::Theme pill = PanelTheme(Color(0.07f, 0.09f, 0.16f, 0.8f), 30.0f);
        auto* tag = ui::CreatePanel(*slot, "Tag", Placement::At({0.5f, 0.5f}, {0, 0}, {96, 52}), pill)->object();
        engine::Text* label = ui::CreateText(*tag, "txt", Placement::Fill(), captions[i], 26.0f);
        label->bold = true;
        if (i == 1) back.TextPlayer2 = label;
        if (i < 2) {
            auto* arrows = ui::CreateRect(*slot, "Arrows", Placement::Fill())->object();
            auto* prev = Bind(Big(*arrows, "Btn_Prev_J" + std::to_string(i + 1), Placement::At({0, 0.5f}, {32, 0}, {60, 52}),
                                  "<", kQuiet, 30.0f),
                              cars, [c = &cars, i] { c->lastCar(i); });
            auto* next = Bind(Big(*arrows, "Btn_Next_J" + std::to_string(i + 1), Placement::At({1, 0.5f}, {-32, 0}, {60, 52}),
                                  ">", kQuiet, 30.0f),
                              cars, [c = &cars, i] { c->NextCar(i); });
            prev->navigation.mode = engine::NavigationMode::None;
            next->navigation.mode = engine::NavigationMode::None;
            if (i == 1) p2Buttons = arrows;
        }
        if (i > 0) mirror.mirrors.push_back({room.displays[i], slot});
    }
    back.Buttons_Choose_Car = p2Buttons;
    auto* go = Big(page, "Btn_ChooseTrack", Placement::At({0.5f, 0}, {130, 70}, {300, 64}), "Choose a track", kGreen);
    auto* ret = Big(page, "Btn_Back", Placement::At({0.5f, 0}, {-130, 70}, {180, 64}), "Back", kQuiet, 24.0f);
    Bind(go, flow, [f = &flow] { f->ToTracks(); });
    Bind(ret, flow, [f = &flow] { f->Open(kMode); });
    // Left and right step the cars on this page; only up and down move the selection.
    Vertical(go, nullptr, ret);
    Vertical(ret, go, nullptr);
    flow.carsFocus = go->object();
}

void BuildTracks(engine::SceneObject& page, RaceMenuFlow& flow, race::UIButtons& buttons, race::MainMenu& list,
                 menus::MainMenuInit& init, race::LeaderboardSystem& board, platform::AdvertDisplayer& ads) {
    auto* backdrop = ui::CreateImage(page, "Background", Placement::At({0.5f, 0.5f}, {0, 0}, {128, 72}), Color::White());
    backdrop->takesPointer = false;
    list.S_CurrentBackground = backdrop;
    buttons.S_CurrentBackground = backdrop;
    Title(page, "Choose a track", "");

    // The three thumbnails: the current one large, its neighbours small and dimmed.
    auto* strip = ui::CreateRect(page, "Strip", Placement::At({0.5f, 1}, {0, -270}, {900, 260}))->object();
    auto side = [&](const char* name, float x) {
        auto* frame = ui::CreatePanel(*strip, std::string(name) + "_Frame", Placement::At({0.5f, 0.5f}, {x, 0}, {180, 118}),
                                      PanelTheme(kCard, 14.0f));
        auto* img = ui::CreateImage(*frame->object(), name, Placement::Fill(6, 6, 6, 6), Color(1, 1, 1, 0.55f));
        img->preserveAspect = true;
        return img;
    };
    list.S_LastScene = side("S_LastScene", -300);
    list.S_NextScene = side("S_NextScene", 300);
    auto* frame = ui::CreatePanel(*strip, "S_CurrentScene_Frame", Placement::At({0.5f, 0.5f}, {0, 0}, {384, 244}),
                                  PanelTheme(Color(1, 1, 1, 0.9f), 18.0f));
    auto* current = ui::CreateImage(*frame->object(), "S_CurrentScene", Placement::Fill(8, 8, 8, 8), Color::White());
    list.S_CurrentScene = current;

    // The lock over a locked track, with the way to open it.
    auto* lock = ui::CreateImage(*frame->object(), "ButtonLock", Placement::Fill(8, 8, 8, 8), Color(0.05f, 0.06f, 0.1f, 0.78f))->object();
    engine::Text* locked = ui::CreateText(*lock, "Txt_Locked", Placement::At({0.5f, 0.5f}, {0, 48}, {360, 50}), "LOCKED", 40.0f);
    locked->bold = true;
    auto* unlock = Big(*lock, "Btn_Unlock", Placement::At({0.5f, 0.5f}, {0, -30}, {330, 60}), "Watch an advert to unlock",
                       kAccent, 19.0f);
    Bind(unlock, ads, [a = &ads] { a->ShowRewardedAd(); });
    // The unlock button goes with the lock: Play takes the focus.
    ads.rewardedAdCompleted.Add(&buttons, [b = &buttons, f = &flow] {
        b->F_Reward();
        engine::EventSystem::Of(f->runtime()).SetSelected(f->tracksFocus.get());
    });
    list.ButtonLock = lock;

    auto* prev = Bind(Big(*strip, "Btn_LastScene", Placement::At({0.5f, 0.5f}, {-218, -150}, {64, 56}), "<", kShade, 30.0f), flow,
                      [f = &flow] { f->Browse(-1); });
    auto* next = Bind(Big(*strip, "Btn_NextScene", Placement::At({0.5f, 0.5f}, {218, -150}, {64, 56}), ">", kShade, 30.0f), flow,
                      [f = &flow] { f->Browse(1); });
    engine::Text* name = ui::CreateText(*strip, "TextTableName", Placement::At({0.5f, 0.5f}, {0, -150}, {360, 50}), "", 34.0f);
    name->bold = true;
    list.TextTableName = name;
    buttons.TextTableName = name;

    // Difficulty (arcade) and Play, under the strip.
    engine::Text* caption = ui::CreateText(page, "Txt_DifficultyCaption", Placement::At({0.5f, 0}, {-250, 200}, {220, 30}),
                                           "Rivals", 20.0f, TextAnchor::MiddleCenter, kMuted);
    auto* difficulty = Bind(Big(page, "Btn_Difficulty", Placement::At({0.5f, 0}, {-250, 150}, {220, 60}), "Easy", kBlue, 26.0f),
                            buttons, [b = &buttons] { b->chooseDifficulty(); });
    buttons.TextDifficulty = LabelOf(difficulty);
    init.difficulty_01 = difficulty->object();
    init.difficulty_02 = caption->object();
    auto* play = Bind(Big(page, "Btn_Play", Placement::At({0.5f, 0}, {0, 150}, {240, 72}), "Play", kGreen, 34.0f), buttons,
                      [b = &buttons] { b->LoadASceneWhenPlayIsPressed_MainMenu(); });
    auto* ret = Bind(Big(page, "Btn_BackFromTracks", Placement::At({0.5f, 0}, {0, 70}, {200, 56}), "Back", kShade, 24.0f),
                     flow, [f = &flow] { f->BackToCars(); });
    (void)prev;
    (void)next;

    // The time-trial board of the current track.
    auto* shadow = ui::CreatePanel(page, "LeaderboardShadow", Placement::At({1, 0.5f}, {-222, -26}, {380, 520}),
                                   PanelTheme(Color(0, 0, 0, 0.3f), 26.0f));
    auto* panel = ui::CreatePanel(page, "Leaderboard", Placement::At({1, 0.5f}, {-230, -18}, {380, 520}), PanelTheme());
    auto* p = panel->object();
    board.txt_OnLeaderboard_LCD_Name = ui::CreateText(*p, "Txt_Track", Placement::At({0.5f, 1}, {0, -34}, {340, 40}), "", 26.0f);
    board.txt_OnLeaderboard_LCD_Name->bold = true;
    ui::CreateText(*p, "Txt_Best", Placement::At({0.5f, 1}, {0, -64}, {340, 24}), "Best times", 18.0f,
                   TextAnchor::MiddleCenter, kMuted);
    auto column = [&](const char* n, float x, float w, TextAnchor a) {
        engine::Text* t = ui::CreateText(*p, n, Placement::At({0, 1}, {x + w * 0.5f, -290}, {w, 400}), "", 19.0f, a);
        t->alignment = a == TextAnchor::MiddleLeft ? TextAnchor::UpperLeft
                       : a == TextAnchor::MiddleRight ? TextAnchor::UpperRight
                                                      : TextAnchor::UpperCenter;
        t->wrap = false;
        return t;
    };
    board.txt_OnLeaderboard_Position = column("Txt_Position", 22, 40, TextAnchor::MiddleCenter);
    board.txt_OnLeaderboard_Name = column("Txt_Name", 74, 110, TextAnchor::MiddleLeft);
    board.txt_OnLeaderboard_Score = column("Txt_Score", 190, 130, TextAnchor::MiddleRight);
    board.txt_OnLeaderboard_Loop = column("Txt_Loop", 326, 40, TextAnchor::MiddleCenter);
    board.MaxScoreDisplay = 17;  // what fits the panel
    auto* layout = page.AddComponent<TrackPageLayout>();
    layout->board = panel->object();
    for (engine::Component* c : {static_cast<engine::Component*>(strip->GetComponent<engine::LayoutRect>()),
                                 static_cast<engine::Component*>(caption), static_cast<engine::Component*>(difficulty),
                                 static_cast<engine::Component*>(play), static_cast<engine::Component*>(ret)})
        layout->shifted.push_back(c->object()->GetComponent<engine::LayoutRect>());
    init.leaderboard = panel->object();
    init.leaderboardShadow = shadow->object();

    // Play between the arrows' row and Back; the arrows are reached sideways.
    play->navigation.mode = engine::NavigationMode::Explicit;
    play->navigation.left = difficulty;
    play->navigation.up = next;
    play->navigation.down = ret;
    difficulty->navigation.mode = engine::NavigationMode::Explicit;
    difficulty->navigation.right = play;
    flow.tracksFocus = play->object();
}

void BuildSettings(engine::SceneObject& page, RaceMenuFlow& flow, menus::AudioManager& audio,
                   menus::ToggleSoundManager& pad) {
    Title(page, "Settings", "");
    auto* card = Card(page, "Card", Placement::At({0.5f, 0.5f}, {0, -30}, {620, 420}));
    ui::CreateText(*card, "Txt_Volume", Placement::At({0, 1}, {150, -60}, {240, 36}), "Volume", 26.0f, TextAnchor::MiddleLeft);
    engine::Slider* slider = ui::CreateSlider(*card, "Slider_Volume", Placement::At({0.5f, 1}, {60, -60}, {320, 36}), 0, 1, 1);
    slider->onValueChanged.Add(&audio, [a = &audio](float v) { a->ChangeGlobalVolume(v); });
    engine::Toggle* mute = ui::CreateToggle(*card, "Mute", Placement::At({0, 1}, {180, -130}, {300, 44}), "Sound", true);
    mute->onValueChanged.Add(&audio, [a = &audio](bool on) { a->MuteUnmuteAudio(on); });
    audio.tmpSliderVolume = slider;
    audio.tmpToggleEnebleAudio = mute;
    pad.audioListener = &audio;
    pad.toggle = mute;
    auto* dev = Bind(Big(*card, "Btn_Developer", Placement::At({0.5f, 1}, {0, -226}, {420, 56}), "Developer: services test panel",
                         kQuiet, 21.0f),
                     flow, [f = &flow] { f->scenes().Load("ServicesTestPanel"); });
    auto* controlsButton = Bind(Big(*card, "Btn_Controls", Placement::At({0.5f, 1}, {0, -296}, {420, 56}), "Controls", kBlue, 24.0f),
                                flow, [f = &flow] { f->OpenControls(); });
    auto* back = Bind(Big(*card, "Btn_Back", Placement::At({0.5f, 0}, {0, 52}, {220, 56}), "Back", kQuiet, 24.0f), flow,
                      [f = &flow] { f->Open(kHome); });
    // One column top to bottom: the toggle sits to the left, where the nearest-widget rule
    // would pass it over.
    Vertical(slider, nullptr, mute);
    Vertical(mute, slider, dev);
    Vertical(dev, mute, controlsButton);
    Vertical(controlsButton, dev, back);
    Vertical(back, controlsButton, nullptr);
    flow.settingsFocus = slider->object();
}

void BuildControls(engine::SceneObject& page, RaceMenuFlow& flow, controls::RemappingMenu& menu) {
    const ControlsPageParts parts = BuildControlsPage(page, menu);
    Bind(parts.back, flow, [f = &flow] { f->CloseControls(); });
    flow.controlsFocus = parts.firstRow;
}

void BuildLoading(engine::SceneObject& page, race::UIButtons& buttons, race::MainMenu& list, platform::MenuPageManager& pages) {
    auto* card = Card(page, "Card", Placement::At({0.5f, 0.5f}, {0, 0}, {520, 180}));
    engine::Text* name = ui::CreateText(*card, "Txt_Track", Placement::At({0.5f, 1}, {0, -50}, {460, 40}), "Get ready", 30.0f);
    name->bold = true;
    // The card names the track being loaded.
    pages.onPageShown.Add(name, [l = &list, n = name](int shown) {
        if (shown != kLoading) return;
        const int c = l->CurrentScene;
        n->text = c >= 0 && c < static_cast<int>(l->TableName.size()) ? l->TableName[static_cast<std::size_t>(c)] : "Get ready";
    });
    buttons.LoadingText = ui::CreateText(*card, "LoadingText", Placement::At({0.5f, 0}, {0, 62}, {460, 40}), "Loading 0%", 26.0f,
                                         TextAnchor::MiddleCenter, kMuted);
    ProgressBar* bar = CreateProgressBar(*card, "LoadingBar", Placement::At({0.5f, 0}, {0, 34}, {360, 8}), kAccent);
    buttons.loadingProgressShown.Add(bar, [b = bar](float p) { b->Show(p); });
}

void BuildRaceMenu(engine::Runtime& rt) {
    engine::Runtime::BuildScope scope(rt);
    engine::EventSystem& events = engine::EventSystem::Of(rt);
    Showroom room = BuildShowroom(rt);

    // Services first: the pages' buttons bind to them.
    auto* services = rt.CreateObject("Services");
    auto* ads = services->AddComponent<platform::AdvertDisplayer>();
    auto* promotion = services->AddComponent<platform::PromotionAdvert>();
    promotion->rewardCountdown = "Track unlocked in ";  // the race menu's reward opens a track
    ads->provider = promotion;
    auto* audio = rt.CreateObject("AudioManager")->AddComponent<menus::AudioManager>();
    auto* padSound = rt.CreateObject("ToggleSoundManager")->AddComponent<menus::ToggleSoundManager>();
    auto* checker = rt.CreateObject("Check_GamepadInputs")->AddComponent<platform::InputChecker>();
    checker->onMuteToggle.Add(padSound, [p = padSound] { p->GamePadMuteUnMuteSound(); });

    auto* modes = rt.CreateObject("ModeChooser")->AddComponent<platform::ModeChooser>();
    auto* list = rt.CreateObject("ScrollMenu_Manager")->AddComponent<race::MainMenu>();
    FillTrackList(*list, TrackCatalog::Of(rt));
    auto* board = rt.CreateObject("LeaderboardSystem")->AddComponent<race::LeaderboardSystem>();
    auto* carSel = rt.CreateObject("CarSelection")->AddComponent<menus::CarSelection>();
    carSel->inventoryItemCar = CarInventory(CarCatalog::Of(rt));
    for (engine::SceneObject* pivot : room.pivots) carSel->ListOfCars.push_back({0, pivot});

    engine::Canvas* canvas = ui::CreateCanvas(rt, "Canvas_MainMenu");
    engine::SceneObject& root = *canvas->object();
    // The pages are made before the components that show them, so their creation sees them.
    std::vector<engine::SceneObject*> page(11, nullptr);
    const char* names[] = {"Page_Home", "Page_Mode", "Page_Tracks", "Page_Cars", "Page_Settings", "Page_Controls"};
    for (int i = 0; i < 6; ++i) page[i] = NewPage(root, names[i]);
    page[kLoading] = NewPage(root, "Page_Loading");

    auto* trackObj = rt.CreateObject("TrackSelection");
    auto* buttons = trackObj->AddComponent<race::UIButtons>();
    auto* trackPage = trackObj->AddComponent<menus::TrackSelection>();
    auto* manager = rt.CreateObject("MenuManager")->AddComponent<platform::MenuPageManager>();
    for (engine::SceneObject* p : page) manager->pages.push_back(p);
    buttons->menuManager = manager;
    auto* mirror = rt.CreateObject("ShowroomPages")->AddComponent<ShowroomPages>();
    mirror->showroom = room.root;
    manager->onPageShown.Add(mirror, [m = mirror](int p) { m->PageShown(p); });

    auto* remap = rt.CreateObject("InputMenu")->AddComponent<controls::RemappingMenu>();
    auto* flowObj = rt.CreateObject("RaceMenuFlow");
    auto* flow = flowObj->AddComponent<RaceMenuFlow>();
    flow->pages = manager;
    flow->modes = modes;
    flow->cars = carSel;
    flow->trackPage = trackPage;
    flow->buttons = buttons;
    flow->remap = remap;
    flow->carInputs = remap->object()->AddComponent<controls::UpdateCarSettingInUI>();
    carSel->parentMenu = page[kCars];
    trackPage->carSelection = carSel;
    trackPage->J2 = room.displays[1];
    trackPage->J3 = room.displays[2];
    trackPage->J4 = room.displays[3];

    auto* init = rt.CreateObject("MainMenuInit")->AddComponent<menus::MainMenuInit>();
    flow->init = init;
    BuildHome(*page[kHome], *flow, *buttons);
    BuildMode(*page[kMode], *flow);
    trackPage->button_Trial = flow->timeTrialButton;
    BuildCars(*page[kCars], *flow, *carSel, *trackPage, *mirror, room);
    BuildTracks(*page[kTracks], *flow, *buttons, *list, *init, *board, *ads);
    BuildSettings(*page[kSettings], *flow, *audio, *padSound);
    BuildControls(*page[kControls], *flow, *remap);
    BuildLoading(*page[kLoading], *buttons, *list, *manager);
    for (engine::SceneObject* p : page)
        if (p) p->SetLive(false);

    init->menuManager = manager;
    init->eventSystem = &events;
    init->Case01_FirstSelectedWidget = flow->tracksFocus;
    init->Case02_FirstSelectedWidget = flow->homeFocus;

    AddFocusRing(rt, root);

    // The advert's overlay sits above every page.
    engine::Canvas* top = ui::CreateCanvas(rt, "Canvas_Promotion", 100);
    auto* overlay = ui::CreateImage(*top->object(), "Promotion", Placement::Fill(), Color::Hex(0x0D1120F2))->object();
    engine::Text* headline = ui::CreateText(*overlay, "Headline", Placement::At({0.5f, 0.5f}, {0, 60}, {1100, 110}),
                                            "HOLESHOT <color=#FFD23FFF>SHOT</color>", 84.0f);
    headline->bold = true;
    ui::CreateText(*overlay, "Tagline", Placement::At({0.5f, 0.5f}, {0, -20}, {1100, 40}),
                   "Aim, drag, release: the endless holes are waiting.", 28.0f, TextAnchor::MiddleCenter, kMuted);
    promotion->countdownText = ui::CreateText(*overlay, "Countdown", Placement::At({1, 1}, {-330, -44}, {300, 40}), "", 26.0f,
                                              TextAnchor::MiddleRight);
    auto* close = Big(*overlay, "Btn_CloseAdvert", Placement::At({1, 1}, {-96, -44}, {136, 52}), "Skip", kQuiet, 22.0f);
    close->onClick.Add(promotion, [p = promotion] { p->Close(); });
    promotion->closeButton = close;
    promotion->closeLabel = LabelOf(close);
    promotion->overlay = overlay;
    overlay->SetLive(false);
}

}  // namespace

void RegisterRaceMenu(engine::Runtime& runtime) { runtime.scenes().Register("RaceMenu", BuildRaceMenu); }

}  // namespace scenes
