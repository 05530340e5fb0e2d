/*
 * Turns car tuning into relative bar lengths and shows them on one card per car slot.
 * MakeCarFigures builds a table indexed by slot, then by car; BuildCarFigureCard makes a slot's
 * widgets; OnLateFrame joins the two through the selection's current index. The table, the cards
 * and the selection's list must keep the same slot order, because one index reads all three.
 */
#include "scenes/CarFigures.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "menus/CarSelection.h"
#include "scenes/Palette.h"
#include "scenes/tracks/CarCatalog.h"

namespace scenes {

namespace ui = engine::ui;

CarFigureTable MakeCarFigures(const CarCatalog& catalog) {
    auto raw = [](const CarDesign& c) {
        // The floor of 1 keeps the force / mass division below finite when a mass is zero or
        // negative.
        const float mass = std::max(c.tuning.mass, 1.0f);
        return std::array<float, 4>{c.tuning.maxSpeed, c.force / mass, c.tuning.maxGripAcceleration, mass};
    };
    std::array<float, 4> lo{}, hi{};
    // Extreme starting values let the first car replace both limits.
    lo.fill(1e30f);
    hi.fill(-1e30f);
    for (const auto& slot : catalog.slots)
        for (const CarDesign& c : slot) {
            const auto v = raw(c);
            for (std::size_t k = 0; k < 4; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
        }
    CarFigureTable table;
    for (const auto& slot : catalog.slots) {
        // A slot without cars still gets its row, so row and slot indices stay equal.
        auto& row = table.emplace_back();
        for (const CarDesign& c : slot) {
            CarFigure f{c.name, {}};
            // With top speeds from 40 to 60, a car at 50 gets 0.15 + 0.85 * 0.5 = 0.575. When all
            // cars share a value, 0.6 avoids dividing by zero.
            const auto v = raw(c);
            // Even the smallest figure shows a stub, so no bar reads as missing.
            for (std::size_t k = 0; k < 4; ++k)
                f.bars[k] = hi[k] > lo[k] ? 0.15f + 0.85f * (v[k] - lo[k]) / (hi[k] - lo[k]) : 0.6f;
            row.push_back(std::move(f));
        }
    }
    return table;
}

void CarFigures::OnLateFrame() {
    const menus::CarSelection* selection = cars.get();
    if (!selection) return;
    for (std::size_t i = 0; i < slots.size() && i < selection->ListOfCars.size() && i < figures.size(); ++i) {
        Slot& s = slots[i];
        const int car = selection->ListOfCars[i].currentCarSelection;
        // An index outside the table leaves `shown` unchanged, so the slot is tried again next
        // frame.
        if (car == s.shown || car < 0 || car >= static_cast<int>(figures[i].size())) continue;
        s.shown = car;
        const CarFigure& f = figures[i][static_cast<std::size_t>(car)];
        if (s.name) s.name->text = f.name;
        for (std::size_t k = 0; k < 4; ++k)
            if (s.bars[k]) s.bars[k]->Show(f.bars[k]);
    }
}

CarFigures::Slot BuildCarFigureCard(engine::SceneObject& parent, const ui::Placement& place) {
    CarFigures::Slot s;
    ui::Theme theme;
    theme.panel = palette::menu::kFigureCard;
    theme.cornerRadius = 12.0f;
    engine::SceneObject* card = ui::CreatePanel(parent, "Figures", place, theme)->object();
    s.name = ui::CreateText(*card, "Txt_CarName", ui::Placement::At({0.5f, 1.0f}, {0, -16}, {230, 26}), "", 22.0f);
    s.name->bold = true;
    for (std::size_t k = 0; k < 4; ++k) {
        // Rows step down by 14: -38, -52, -66, -80.
        const float y = -38.0f - 14.0f * static_cast<float>(k);
        ui::CreateText(*card, std::string("Txt_") + kCarFigureNames[k], ui::Placement::At({0.0f, 1.0f}, {58, y}, {104, 14}),
                       kCarFigureNames[k], 13.0f, engine::TextAnchor::MiddleLeft, palette::menu::kFigureLabel);
        s.bars[k] = CreateProgressBar(*card, std::string("Bar_") + kCarFigureNames[k],
                                      ui::Placement::At({1.0f, 1.0f}, {-72, y}, {124, 8}), palette::menu::kFigureBar);
    }
    return s;
}

}  // namespace scenes
