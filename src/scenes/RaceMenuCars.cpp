// The race menu's car page: a tag and the car's figures under each podium of the showroom, the
// stepping arrows of the players' slots, and the way on to the tracks.
#include <string>

#include "engine/ui/UiBuild.h"
#include "menus/CarSelection.h"
#include "menus/TrackSelection.h"
#include "scenes/CarFigures.h"
#include "scenes/RaceMenuParts.h"
#include "scenes/tracks/CarCatalog.h"

namespace scenes::racemenu {

namespace ui = engine::ui;

namespace {

// The stepping arrows of slot `i` (0 or 1), reached by the pointer only: the keys and pads
// step the cars themselves.
engine::SceneObject* SlotArrows(engine::SceneObject& slot, int i, menus::CarSelection& cars) {
    auto* arrows = ui::CreateRect(slot, "Arrows", Placement::Fill())->object();
    auto* prev = Bind(BoldButton(*arrows, "Btn_Prev_J" + std::to_string(i + 1),
                                 Placement::At({0, 0.5f}, {32, 0}, {60, 52}), "<", palette::kQuiet, 30.0f),
                      cars, [c = &cars, i] { c->lastCar(i); });
    auto* next = Bind(BoldButton(*arrows, "Btn_Next_J" + std::to_string(i + 1),
                                 Placement::At({1, 0.5f}, {-32, 0}, {60, 52}), ">", palette::kQuiet, 30.0f),
                      cars, [c = &cars, i] { c->NextCar(i); });
    prev->navigation.mode = engine::NavigationMode::None;
    next->navigation.mode = engine::NavigationMode::None;
    return arrows;
}

}  // namespace

void BuildCars(engine::SceneObject& page, RaceMenuFlow& flow, menus::CarSelection& cars, menus::TrackSelection& back,
               ShowroomPages& mirror, const Showroom& room) {
    PageTitle(page, "Choose your car",
              "Left and right, your steering keys, a pad's stick or the arrows below each car");
    // One caption per slot, under its display (slot 1 on the left), and the shown car's figures.
    const char* captions[] = {"P1", "CPU", "CPU", "CPU"};
    auto* figures = page.AddComponent<CarFigures>();
    figures->cars = &cars;
    figures->figures = MakeCarFigures(CarCatalog::Of(page.runtime()));
    engine::SceneObject* p2Buttons = nullptr;
    for (int i = 0; i < 4; ++i) {
        const float x = -480.0f + 320.0f * i;
        auto* slot =
            ui::CreateRect(page, "Slot_" + std::to_string(i + 1), Placement::At({0.5f, 0.5f}, {x, -145}, {260, 70}))
                ->object();
        auto* tag = ui::CreatePanel(*slot, "Tag", Placement::At({0.5f, 0.5f}, {0, 0}, {96, 52}),
                                    PanelTheme(palette::menu::kTag, 30.0f))
                        ->object();
        engine::Text* label = ui::CreateText(*tag, "txt", Placement::Fill(), captions[i], 26.0f);
        label->bold = true;
        if (i == 1) back.TextPlayer2 = label;
        if (i < 2) {
            engine::SceneObject* arrows = SlotArrows(*slot, i, cars);
            if (i == 1) p2Buttons = arrows;
        }
        figures->slots.push_back(BuildCarFigureCard(*slot, Placement::At({0.5f, 0.5f}, {0, -77}, {250, 94})));
        if (i > 0) mirror.mirrors.push_back({room.displays[i], slot});
        mirror.slots.push_back(slot->GetComponent<engine::LayoutRect>());
        mirror.displays.push_back(room.displays[i]);
    }
    back.Buttons_Choose_Car = p2Buttons;
    auto* go = BoldButton(page, "Btn_ChooseTrack", Placement::At({0.5f, 0}, {130, 52}, {300, 64}), "Choose a track",
                          palette::menu::kPlay);
    auto* ret =
        BoldButton(page, "Btn_Back", Placement::At({0.5f, 0}, {-130, 52}, {180, 64}), "Back", palette::kQuiet, 24.0f);
    Bind(go, flow, [f = &flow] { f->ToTracks(); });
    Bind(ret, flow, [f = &flow] { f->Open(kMode); });
    // Left and right step the cars on this page; only up and down move the selection.
    Vertical(go, nullptr, ret);
    Vertical(ret, go, nullptr);
    flow.carsFocus = go->object();
}

}  // namespace scenes::racemenu
