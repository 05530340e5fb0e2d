#pragma once
// The race's minimap: the track's centre line seen from above as a ring of small dots, fitted
// into the widget's rectangle (north up: +z up, +x right), and one dot per car in its body
// colour, redrawn every frame. People's cars are larger, ringed in white, and drawn on top.
// The cars are the race manager's; until it has them only the track shows.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"

namespace engine {
class LayoutRect;
}
namespace platform {
class TrackCircuit;
class VehicleController;
}  // namespace platform

namespace race {

class Game_Manager;
class GhostCar;

class Minimap : public engine::Component {
public:
    engine::Ref<platform::TrackCircuit> circuit;
    int trackDots = 72;
    float trackDotSize = 5.0f;  // canvas units
    float carDotSize = 13.0f;
    float personDotSize = 17.0f;

    // Where a world position falls in the widget, as a fraction of its rectangle (0..1 each way
    // for any point of the track).
    engine::vec2 MapPoint(const engine::vec3& world) const;
    int carDotCount() const { return static_cast<int>(cars_.size()); }

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    struct CarDot {
        engine::Ref<platform::VehicleController> car;
        engine::Ref<engine::LayoutRect> dot;
    };
    void Fit();
    void BuildCarDots(const Game_Manager& race);
    void MoveGhostDot();

    engine::vec2 centre_{0.0f};
    float span_ = 1.0f;  // world units across the widget's shorter side
    std::vector<CarDot> cars_;
    engine::Ref<engine::SceneObject> carLayer_;
    engine::Ref<GhostCar> ghost_;
    engine::Ref<engine::LayoutRect> ghostDot_;
    bool ghostLooked_ = false;
};

}  // namespace race
