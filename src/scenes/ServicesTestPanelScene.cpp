// The services test panel: one button per mobile-service operation on a main page, and the
// leaderboard and achievements pages that slide in on the screen stack when the game services
// ask for them, each with its own strip of hills sliding along in the world behind.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Pictures.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"
#include "framework/UIScreen.h"
#include "framework/UIScreenController.h"
#include "platform/AdvertDisplayer.h"
#include "platform/GameServices.h"
#include "platform/PromotionAdvert.h"
#include "platform/StoreAndSocial.h"
#include "platform/ViewQueries.h"
#include "progress/AndroidBackButtonHandler.h"
#include "scenes/FocusRing.h"
#include "scenes/MenuWidgets.h"
#include "scenes/Palette.h"
#include "scenes/RunManagers.h"
#include "scenes/Scenes.h"
#include "testpanel/ServicesPanelPages.h"
#include "testpanel/TestScriptVexo.h"

namespace scenes {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::TextAnchor;
using engine::vec2;
using engine::vec3;
using ui::Placement;

using namespace palette::services;
constexpr float kCameraSize = 5.0f;  // orthographic half height, world units

// Changes just the panel colour and the corner radius of the default theme; the status bar, the
// activity box and the list cards share it, so they look alike.
ui::Theme CardTheme() {
    ui::Theme t;
    t.panel = kCard;
    t.cornerRadius = 22.0f;
    return t;
}

// Fixes the label size at 24 for the buttons of this scene, the advert's "Skip" included.
engine::Button* PanelButton(engine::SceneObject& parent, const std::string& name, const Placement& at,
                            const std::string& label, Color color = kButton) {
    return BoldButton(parent, name, at, label, color, 24.0f);
}

// The view queries the screen stack measures world objects with: the main camera of
// whichever scene is loaded.
void ConnectViewQueries(engine::Runtime& rt) {
    // The queries keep the runtime's address and look up the camera at each call, so they go on
    // working after a scene change. The runtime must outlive them.
    auto& view = platform::ViewQueries::Of(rt);
    engine::Runtime* runtime = &rt;
    // A missing or a perspective camera has no orthographic half height, so the answer is then no
    // value instead of a made-up number.
    view.mainCameraHalfHeight = [runtime]() -> std::optional<float> {
        const engine::Camera* cam = engine::Camera::main(*runtime);
        if (!cam || !cam->orthographic) return std::nullopt;
        return cam->halfHeight;
    };
    // An aspect ratio is always given: without a camera it is that of the display.
    view.mainCameraAspect = [runtime] {
        const engine::Camera* cam = engine::Camera::main(*runtime);
        return cam ? cam->aspect() : runtime->display().aspect();
    };
    view.pointerOverUserInterface = [runtime] { return engine::EventSystem::Of(*runtime).IsPointerOverWidget(); };
}

// The view keeps a landscape window's width: a tall window shows more sky above the hills.
float ViewHalfHeight(engine::Runtime& rt) {
    // Camera and hills both take their height from here; worked out apart, the strips could miss
    // the bottom or the sides of the view.
    return engine::Camera::HalfHeightKeepingWidth(kCameraSize, rt.display().aspect());
}

// The camera stands at z -10 and the hills at z 5, so 15 units lie between them.
void BuildBackdrop(engine::Runtime& rt) {
    auto* camObj = rt.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->halfHeight = ViewHalfHeight(rt);
    cam->clearWith = engine::CameraClear::Sky;
    // The colour given on creation is the lower end of the gradient; the upper end has to be set
    // by its property name.
    cam->skyMaterial = engine::Material::Create(engine::Shading::SkyGradient, kSkyBottom);
    cam->skyMaterial->SetColor("_Color2", kSkyTop);
}

// A strip of hills for one screen, one view wide; it slides with the screen.
engine::SceneObject* Hills(engine::Runtime& rt, const char* name, std::uint32_t seed, Color tint) {
    auto* o = rt.CreateObject(name);
    const float half = ViewHalfHeight(rt);
    // Taking off the extra half height keeps the strip's distance from the bottom edge. With a
    // half height of 5 it sits at -3.4, which is 1.6 above -5; with 8 it sits at -6.4, again 1.6
    // above -8.
    o->transform()->SetPosition({0.0f, -3.4f - (half - kCameraSize), 5.0f});  // as far above the view's bottom
    auto* sr = o->AddComponent<engine::SpriteDrawer>();
    // The view's width turns into pixels per unit: with a half height of 5 and an aspect of 1.6
    // the view is 16 units wide, 1024 / 16 gives 64, and the 1024-pixel picture covers just those
    // 16 units.
    const float viewWidth = 2.0f * half * rt.display().aspect();
    sr->sprite = engine::Sprite::Create(engine::pictures::BackdropHills(1024, 256, seed), 1024.0f / viewWidth);
    sr->color = tint;
    return o;
}

// A full-screen page of the stack.
framework::UIScreen* Page(engine::SceneObject& canvas, const char* name, const char* id) {
    // The rect fills the canvas, so what is built on the page can be placed from the edges of the
    // screen.
    engine::LayoutRect* r = ui::CreateRect(canvas, name, Placement::Fill());
    auto* screen = r->object()->AddComponent<framework::UIScreen>();
    screen->id = id;
    return screen;
}

// The desktop's stand-in for a rewarded advert network.
void BuildPromotion(engine::Runtime& rt, platform::PromotionAdvert& promotion) {
    // The advert has a canvas of its own, so it is no page of the screen stack and does not slide
    // with one.
    engine::Canvas* canvas = ui::CreateCanvas(rt, "Canvas_Promotion", 100);
    engine::SceneObject* root = ui::CreateImage(*canvas->object(), "Promotion", Placement::Fill(), palette::kNight)->object();
    ui::CreateText(*root, "Tag", Placement::At({0, 1}, {90, -40}, {140, 30}), "ADVERT", 18.0f, TextAnchor::MiddleCenter, kMuted)
        ->bold = true;
    engine::Text* headline = ui::CreateText(*root, "Headline", Placement::At({0.5f, 0.5f}, {0, 60}, {1100, 110}),
                                            "HOLESHOT " + palette::Tinted(palette::kAccent, "RACING"), 84.0f);
    headline->bold = true;
    ui::CreateText(*root, "Tagline", Placement::At({0.5f, 0.5f}, {0, -20}, {1100, 40}),
                   "Three rivals, hand-built tracks, one more lap.", 28.0f, TextAnchor::MiddleCenter, kMuted);
    // Left empty here; the promotion gets the text to write its countdown into.
    promotion.countdownText = ui::CreateText(*root, "Countdown", Placement::At({1, 1}, {-330, -44}, {300, 40}), "", 26.0f,
                                             TextAnchor::MiddleRight);
    engine::Button* close = PanelButton(*root, "Btn_CloseAdvert", Placement::At({1, 1}, {-96, -44}, {136, 52}), "Skip", kSkip);
    // The handler holds a bare pointer to the promotion, so the promotion must exist for as long
    // as the button can be clicked.
    close->onClick.Add(&promotion, [p = &promotion] { p->Close(); });
    promotion.closeButton = close;
    promotion.closeLabel = LabelOf(close);
    promotion.overlay = root;
    // Only the overlay is switched off, which hides everything under it; the promotion holds it as
    // the handle to bring the advert up.
    root->SetLive(false);
}

// One row of the button table. The member pointer names the operation without an object, which
// lets one loop build all the buttons and bind them to the panel.
struct Operation {
    const char* name;
    const char* label;
    void (testpanel::TestScriptVexo::*call)();
};

// The main page: status, the grid of operations and the activity lines.
void BuildMainPage(engine::SceneObject& page, testpanel::TestScriptVexo& panel, testpanel::ServicesPanelPages& pages,
                   engine::Runtime& rt) {
    engine::Text* title = ui::CreateText(page, "Title", Placement::At({0.5f, 1}, {0, -54}, {900, 56}), "Services test panel", 44.0f);
    title->bold = true;
    ui::CreateText(page, "Subtitle", Placement::At({0.5f, 1}, {0, -98}, {900, 30}),
                   "Each button calls one of the platform's mobile services directly.", 21.0f, TextAnchor::MiddleCenter,
                   kMuted);

    auto* status = ui::CreatePanel(page, "Status", Placement::At({0.5f, 1}, {0, -152}, {940, 52}), CardTheme())->object();
    // Both status texts start empty and are handed to the pages component. They hang on opposite
    // ends of the bar: 380 wide each in a bar of 940, they cannot run into each other.
    pages.servicesStatus = ui::CreateText(*status, "Txt_Services", Placement::At({0, 0.5f}, {210, 0}, {380, 40}), "", 22.0f,
                                          TextAnchor::MiddleLeft);
    pages.coinsStatus = ui::CreateText(*status, "Txt_Coins", Placement::At({1, 0.5f}, {-210, 0}, {380, 40}), "", 22.0f,
                                       TextAnchor::MiddleRight);

    // The count must match the rows: a ninth row does not compile with 8, and with a row too few
    // the last entry would have null pointers for its name, label and call.
    const std::array<Operation, 8> operations = {{
        {"Btn_Leaderboard", "Leaderboard", &testpanel::TestScriptVexo::ShowLeaderaBoard},
        {"Btn_Achievements", "Achievements", &testpanel::TestScriptVexo::ShowAchievement},
        {"Btn_RateMe", "Rate me", &testpanel::TestScriptVexo::RateMe},
        {"Btn_MoreGames", "More games", &testpanel::TestScriptVexo::MoreGames},
        {"Btn_ShareText", "Share text", &testpanel::TestScriptVexo::ShareText},
        {"Btn_ShareURL", "Share address", &testpanel::TestScriptVexo::ShareURL},
        {"Btn_Social", "Social page", &testpanel::TestScriptVexo::OpenFbURL},
        {"Btn_Rewarded", "Rewarded advert", &testpanel::TestScriptVexo::ShowRewardedAdToEarnCoins},
    }};
    // Three columns: the sign-in first, then the operations in reading order.
    constexpr int kColumns = 3;
    // The index in this list is also the cell number, which the neighbour arithmetic further down
    // relies on.
    std::vector<engine::Button*> grid;
    // Cell 5 is row 1, column 2, so it lies at x -310 + 620 = 310 and y -240 - 78 = -318. The
    // steps of 310 and 78 leave gaps of 20 and 16 between buttons of 290 by 62.
    auto cell = [](int i) {
        const int row = i / kColumns, col = i % kColumns;
        return Placement::At({0.5f, 1}, {-310.0f + 310.0f * col, -240.0f - 78.0f * row}, {290, 62});
    };
    engine::Button* signIn = PanelButton(page, "Btn_SignIn", cell(0), "Sign in", palette::kGreen);
    // Signing in goes straight to the game services, found at the click, and not through a method
    // of the panel.
    signIn->onClick.Add(&panel, [rt = &rt] { platform::GameServices::Of(*rt).Initialise(); });
    grid.push_back(signIn);
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const Operation& op = operations[i];
        // Shifted by one because the sign-in holds cell 0: the eight operations take cells 1 to 8
        // and complete three rows of three.
        engine::Button* b = PanelButton(page, op.name, cell(static_cast<int>(i) + 1), op.label);
        // The member pointer is copied into the handler, since the table it comes from is local
        // and gone by the time of a click.
        b->onClick.Add(&panel, [p = &panel, call = op.call] { (p->*call)(); });
        grid.push_back(b);
    }
    // Explicit neighbours: moves stay on this page even though parked pages hold buttons too.
    const int count = static_cast<int>(grid.size());
    for (int i = 0; i < count; ++i) {
        engine::Navigation& nav = grid[static_cast<std::size_t>(i)]->navigation;
        nav.mode = engine::NavigationMode::Explicit;
        // Gives null for an index outside the grid, so the outer rows get no neighbour there: up
        // from 1 asks for -2, down from 7 asks for 10.
        auto at = [&](int j) { return j >= 0 && j < count ? grid[static_cast<std::size_t>(j)] : nullptr; };
        // The column test stops a move from running on into another row. Button 3 opens the second
        // row, and without the test its left neighbour would be button 2, at the far end of the
        // first.
        nav.left = i % kColumns > 0 ? at(i - 1) : nullptr;
        nav.right = i % kColumns < kColumns - 1 ? at(i + 1) : nullptr;
        nav.up = at(i - kColumns);
        nav.down = at(i + kColumns);
    }

    auto* activity = ui::CreatePanel(page, "Activity", Placement::At({0.5f, 0}, {0, 204}, {940, 148}), CardTheme())->object();
    ui::CreateText(*activity, "Caption", Placement::At({0, 1}, {90, -22}, {140, 26}), "ACTIVITY", 17.0f,
                   TextAnchor::MiddleLeft, kMuted)
        ->bold = true;
    // The inset of 40 at the top clears the caption, whose box ends 35 below the card's upper
    // edge.
    engine::Text* lines = ui::CreateText(*activity, "Txt_Activity", Placement::Fill(20, 12, 20, 40), "", 18.0f,
                                         TextAnchor::UpperLeft, Color::White());
    // Without wrapping a long entry stays on its one line and does not push the next ones down.
    lines->wrap = false;
    lines->text = palette::Tinted(kNote, "Press a button: what the services report shows here.");
    pages.activityText = lines;

    engine::EventSystem& events = engine::EventSystem::Of(rt);
    // The sign-in is both the event system's first choice and the current selection, so keys and
    // gamepad have a starting point in the grid at once.
    events.firstSelected = signIn->object();
    events.SetSelected(signIn->object());
}

// A page that lists what the game services hold, with a way back.
void BuildListPage(engine::SceneObject& page, const char* title, engine::Ref<engine::Text>& body,
                   engine::Ref<engine::Button>& back, testpanel::ServicesPanelPages& pages) {
    engine::Text* heading = ui::CreateText(page, "Title", Placement::At({0.5f, 1}, {0, -60}, {900, 56}), title, 44.0f);
    heading->bold = true;
    auto* card = ui::CreatePanel(page, "Card", Placement::At({0.5f, 0.5f}, {0, 20}, {640, 360}), CardTheme())->object();
    // Body and back are references to fields of the pages component, so these assignments are what
    // connects it to this page; the same builder serves both lists by being given different
    // fields.
    body = ui::CreateText(*card, "Txt_Body", Placement::Fill(40, 30, 40, 30), "", 26.0f, TextAnchor::UpperLeft);
    engine::Button* b = PanelButton(page, "Btn_Back", Placement::At({0.5f, 0}, {0, 150}, {240, 62}), "Back", kBack);
    // This is the page's only button, so directional moves have nowhere to go on it; automatic
    // ones could lead to buttons of the parked pages.
    b->navigation.mode = engine::NavigationMode::None;
    b->onClick.Add(&pages, [p = &pages] { p->Back(); });
    back = b;
}

// Goes from what is called to what calls it: the service components first, then the controller and
// the pages component, then the pages whose buttons are bound to them.
void BuildServicesTestPanel(engine::Runtime& rt) {
    engine::Runtime::BuildScope scope(rt);
    ConnectViewQueries(rt);
    // Either manager may be there from an earlier scene and is then kept; this scene asks for no
    // others.
    EnsureRunManagers(rt, kCoinManager | kSoundManager);
    BuildBackdrop(rt);

    engine::SceneObject* services = rt.CreateObject("Services");
    auto* links = services->AddComponent<platform::StoreAndSocial>();
    auto* ads = services->AddComponent<platform::AdvertDisplayer>();
    auto* promotion = services->AddComponent<platform::PromotionAdvert>();
    // Adverts asked of the displayer are thus played by the promotion built at the end of this
    // function.
    ads->provider = promotion;
    auto* panel = services->AddComponent<testpanel::TestScriptVexo>();
    panel->storeAndSocial = links;
    panel->advertDisplayer = ads;
    services->AddComponent<progress::AndroidBackButtonHandler>();

    engine::Canvas* canvas = ui::CreateCanvas(rt, "Canvas_TestPanel");
    AddFocusRing(rt, *canvas->object());
    auto* controller = rt.CreateObject("Screens")->AddComponent<framework::UIScreenController>();
    controller->animationSpeed = 420.0f;
    auto* pages = controller->object()->AddComponent<testpanel::ServicesPanelPages>();
    pages->screens = controller;
    pages->advertDisplayer = ads;

    // The page ids come from the classes that switch the screens, so a page and the request for it
    // use the same constant.
    framework::UIScreen* main = Page(*canvas->object(), "Page_Main", framework::UIScreenController::MainScreenId);
    framework::UIScreen* board = Page(*canvas->object(), "Page_Leaderboard", testpanel::ServicesPanelPages::LeaderboardScreenId);
    framework::UIScreen* list = Page(*canvas->object(), "Page_Achievements", testpanel::ServicesPanelPages::AchievementsScreenId);
    // The hills are world objects outside the canvas, so the screen must be told of them to take
    // them along. Each strip has its own seed and tint, which sets the pages apart.
    main->worldObjects.push_back(Hills(rt, "Hills_Main", 3, kHillsMain));
    board->worldObjects.push_back(Hills(rt, "Hills_Leaderboard", 7, kHillsLeaderboard));
    list->worldObjects.push_back(Hills(rt, "Hills_Achievements", 11, kHillsAchievements));
    BuildMainPage(*main->object(), *panel, *pages, rt);
    BuildListPage(*board->object(), "Leaderboard", pages->leaderboardText, pages->leaderboardBack, *pages);
    BuildListPage(*list->object(), "Achievements", pages->achievementsText, pages->achievementsBack, *pages);
    // Handed over once the three pages and their hills are complete.
    controller->uiScreens = {main, board, list};

    BuildPromotion(rt, *promotion);
}

}  // namespace

// Passes on the builder by name; the scene's objects are made when it is run, not here.
void RegisterServicesTestPanel(engine::Runtime& runtime) {
    runtime.scenes().Register("ServicesTestPanel", BuildServicesTestPanel);
}

}  // namespace scenes
