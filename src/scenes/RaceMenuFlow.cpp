// The race menu's flow between its pages, and the widgets its pages share.
#include "controls/RemappingMenu.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "menus/CarSelection.h"
#include "menus/MainMenuInit.h"
#include "menus/TrackSelection.h"
#include "platform/racingkit/MenuPageManager.h"
#include "platform/racingkit/ModeChooser.h"
#include "race/UIButtons.h"
#include "scenes/ControlsPage.h"
#include "scenes/RaceMenuParts.h"

namespace scenes::racemenu {

namespace ui = engine::ui;
using engine::TextAnchor;

// --- Widgets ------------------------------------------------------------------------------------

namespace {

ui::Theme ButtonTheme(Color c, float radius = 18.0f) {
    ui::Theme t;
    t.button = c;
    t.cornerRadius = radius;
    return t;
}

}  // namespace

ui::Theme PanelTheme(Color c, float radius) {
    ui::Theme t;
    t.panel = c;
    t.cornerRadius = radius;
    return t;
}

engine::Text* LabelOf(engine::Component* widget) {
    auto* t = widget->object()->transform()->Find("txt");
    return t ? t->object()->GetComponent<engine::Text>() : nullptr;
}

engine::Button* Big(engine::SceneObject& parent, const std::string& name, const Placement& place, const std::string& label,
                    Color color, float fontSize) {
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

engine::Text* Title(engine::SceneObject& page, const std::string& text, const std::string& subtitle) {
    engine::Text* t = ui::CreateText(page, "Title", Placement::At({0.5f, 1}, {0, -58}, {1000, 60}), text, 46.0f);
    t->bold = true;
    if (!subtitle.empty())
        ui::CreateText(page, "Subtitle", Placement::At({0.5f, 1}, {0, -104}, {1000, 32}), subtitle, 22.0f,
                       TextAnchor::MiddleCenter, palette::kMuted);
    return t;
}

void Vertical(engine::Selectable* s, engine::Selectable* up, engine::Selectable* down) {
    s->navigation.mode = engine::NavigationMode::Explicit;
    s->navigation.up = up;
    s->navigation.down = down;
}

// --- The flow between pages -------------------------------------------------------------------------

void RaceMenuFlow::Open(int page) {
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

void RaceMenuFlow::ChoosePlayers(const char* word) {
    if (auto* m = modes.get()) m->ChooseNumberOfPlayers(word);
    // A time trial is one car alone: not offered to two players.
    if (auto* t = timeTrialButton.get()) t->SetLive(settings().GetInt("HowManyPlayers") != 2);
    Open(kMode);
}

void RaceMenuFlow::ChooseMode(const char* word) {
    if (auto* m = modes.get()) m->ChooseGameMode(word);
    if (auto* i = init.get()) i->ShowModeFurniture();
    if (auto* t = trackPage.get()) t->BackFromTrackSelection();  // the car page's furniture
    Open(kCars);
    if (auto* c = cars.get()) c->initCarSelection(settings().GetInt("HowManyPlayers") == 2 ? 2 : 1);
}

void RaceMenuFlow::ToTracks() {
    Open(kTracks);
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
    if (step < 0) b->LastScene();
    else b->NextScene();
    b->UIButtonUpdateLeaderboardSystem();
}

}  // namespace scenes::racemenu
