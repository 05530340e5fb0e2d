#pragma once
// The car page's figures: under each slot the shown car's name and four bars (speed,
// acceleration, grip, mass), each scaled between the smallest and the largest value of all the
// game's cars, so the bars compare cars at a glance. Redrawn when a slot shows another car.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBuild.h"
#include "scenes/ProgressBar.h"

namespace menus {
class CarSelection;
}

namespace scenes {

class CarCatalog;

struct CarFigure {
    std::string name;
    std::array<float, 4> bars{};  // speed, acceleration, grip, mass: 0.15 .. 1
};
// Per slot, per car, in the catalog's order.
using CarFigureTable = std::vector<std::vector<CarFigure>>;
CarFigureTable MakeCarFigures(const CarCatalog& catalog);
inline constexpr const char* kCarFigureNames[4] = {"Speed", "Acceleration", "Grip", "Mass"};

class CarFigures final : public engine::Component {
public:
    struct Slot {
        engine::Ref<engine::Text> name;
        std::array<engine::Ref<ProgressBar>, 4> bars;
        int shown = -1;
    };
    engine::Ref<menus::CarSelection> cars;
    CarFigureTable figures;
    std::vector<Slot> slots;

protected:
    void OnLateFrame() override;
};

// The name and the four labelled bars of one slot, in a card under `parent` at `place`.
CarFigures::Slot BuildCarFigureCard(engine::SceneObject& parent, const engine::ui::Placement& place);

}  // namespace scenes
