/*
 * Fits the track into the widget once, lays the ring of track dots, then moves the car dots on
 * each late frame. Fit sets the centre and span that MapPoint uses to turn world positions into
 * anchor fractions, so it has to run before a dot is placed. Car dots are built lazily from the
 * race manager's list and rebuilt when the number of live cars changes. The ghost's dot is handled
 * separately, after the cars.
 */
#include "race/Minimap.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiBuild.h"
#include "platform/racingkit/TrackCircuit.h"
#include "platform/racingkit/VehicleController.h"
#include "race/Game_Manager.h"
#include "race/GhostCar.h"

namespace race {

namespace {

namespace ui = engine::ui;

// A round dot of `size` centred at the parent's (0.5, 0.5) until it is moved; dots of one size
// share their picture.
engine::UiImage* Dot(engine::SceneObject& parent, const std::string& name, float size, engine::Color color) {
    // Keyed by the exact size. The map holds a shared reference, so a picture outlives the dots
    // that use it and is not made again when the car dots are rebuilt.
    static thread_local std::map<float, std::shared_ptr<const engine::Image>> pictures;
    auto& picture = pictures[size];
    if (!picture) picture = engine::RoundedBoxPicture(size * 0.5f);
    return ui::CreateImage(parent, name, ui::Placement::At({0.5f, 0.5f}, {0, 0}, {size, size}), color, picture,
                           size * 0.5f + 1.0f);
}

// Both anchors go to the same point, so the rectangle keeps its own size and only its position
// follows the fraction.
void MoveTo(engine::LayoutRect& r, engine::vec2 at) {
    r.anchorMin = at;
    r.anchorMax = at;
}

}  // namespace

// Example: with a centre x of 50 and a span of 200, world x 150 gives 0.5 + 100 / 200 * 0.9 =
// 0.95. World z becomes the vertical fraction, as centre_.y holds a z value.
engine::vec2 Minimap::MapPoint(const engine::vec3& world) const {
    // The track keeps its shape: one scale both ways, the longer side filling 90 % of the widget.
    return {0.5f + (world.x - centre_.x) / span_ * 0.9f, 0.5f + (world.z - centre_.y) / span_ * 0.9f};
}

void Minimap::Fit() {
    const platform::TrackCircuit* c = circuit.get();
    // Without a circuit or points the default centre 0 and span 1 stay in force, so MapPoint still
    // never divides by zero.
    if (!c || c->pointCount() == 0) return;
    engine::vec2 lo(c->points().front().x, c->points().front().z), hi = lo;
    for (const engine::vec3& p : c->points()) {
        lo = glm::min(lo, engine::vec2(p.x, p.z));
        hi = glm::max(hi, engine::vec2(p.x, p.z));
    }
    centre_ = (lo + hi) * 0.5f;
    // The floor of 1 keeps the division in MapPoint valid when all the points coincide.
    span_ = std::max({hi.x - lo.x, hi.y - lo.y, 1.0f});
}

void Minimap::OnFirstFrame() {
    Fit();
    const platform::TrackCircuit* c = circuit.get();
    if (c && c->lapLength() > 0.0f && trackDots > 0) {
        for (int i = 0; i < trackDots; ++i) {
            // Divides by the number of dots, not one less, because the track is a loop: on a lap
            // of 720 with 72 dots the last one sits at 710 and does not cover the first at 0.
            const float d = c->lapLength() * static_cast<float>(i) / static_cast<float>(trackDots);
            engine::UiImage* dot = Dot(*object(), "TrackDot" + std::to_string(i), trackDotSize,
                                       i == 0 ? engine::Color::White() : engine::Color(0.85f, 0.88f, 0.92f, 0.75f));
            MoveTo(*dot->object()->GetComponent<engine::LayoutRect>(), MapPoint(c->PointAt(d)));
        }
    }
    // Cars above the track: a later sibling draws over the earlier ones.
    carLayer_ = ui::CreateRect(*object(), "Cars", ui::Placement::Fill())->object();
}

void Minimap::BuildCarDots(const Game_Manager& race) {
    const auto& cars = race.list_Cars;
    for (CarDot& d : cars_)
        if (d.dot) runtime().Destroy(d.dot->object());
    cars_.clear();
    // cars_ is already empty here, so its size still differs from the live count and OnLateFrame
    // tries again on the next frame.
    if (!carLayer_) return;
    // People's cars last, so they are never hidden under a rival.
    for (const bool people : {false, true}) {
        for (const auto& ref : cars) {
            platform::VehicleController* car = ref.get();
            if (!car || race.DrivenByPerson(*car) != people) continue;
            const float size = people ? personDotSize : carDotSize;
            engine::SceneObject* holder =
                ui::CreateRect(*carLayer_, "Car_" + car->object()->name(), ui::Placement::At({0.5f, 0.5f}, {0, 0}, {size, size}))
                    ->object();
            Dot(*holder, "Ring", size, people ? engine::Color::White() : engine::Color(0.05f, 0.05f, 0.08f, 0.9f));
            // Five units smaller than the ring, which leaves a rim of 2.5 on each side: a 13-unit
            // dot has 8 units of paint.
            Dot(*holder, "Paint", size - 5.0f, car->paint);
            cars_.push_back({ref, holder->GetComponent<engine::LayoutRect>()});
        }
    }
}

void Minimap::OnLateFrame() {
    Game_Manager* gm = Game_Manager::instance(runtime());
    if (!gm) return;
    std::size_t live = 0;
    for (const auto& car : gm->list_Cars) live += car ? 1 : 0;
    if (live != cars_.size()) BuildCarDots(*gm);
    for (CarDot& d : cars_) {
        // Either reference can go empty between rebuilds, so both are checked before use.
        if (!d.car || !d.dot) continue;
        // The clamp holds a car that has left the mapped area at the widget's edge.
        MoveTo(*d.dot, glm::clamp(MapPoint(d.car->transform()->position()), engine::vec2(0.0f), engine::vec2(1.0f)));
    }
    MoveGhostDot();
}

// The time trial's ghost: a see-through dot in its colour, over the cars' layer.
void Minimap::MoveGhostDot() {
    // The ghost comes with the race's cars: look once they are there.
    if (!ghostLooked_ && !cars_.empty()) {
        // Set whether or not a ghost is found, so a race without one does not search the runtime
        // on every frame.
        ghostLooked_ = true;
        ghost_ = runtime().FindComponent<GhostCar>();
    }
    const GhostCar* ghost = ghost_.get();
    if (!ghost || !ghost->shown() || !carLayer_) return;
    if (!ghostDot_) {
        engine::SceneObject* holder =
            ui::CreateRect(*object(), "Ghost", ui::Placement::At({0.5f, 0.5f}, {0, 0}, {carDotSize, carDotSize}))->object();
        const engine::Color c = GhostCar::kColor;
        Dot(*holder, "Paint", carDotSize, engine::Color(c.r, c.g, c.b, 0.7f));
        ghostDot_ = holder->GetComponent<engine::LayoutRect>();
    }
    MoveTo(*ghostDot_, glm::clamp(MapPoint(ghost->position()), engine::vec2(0.0f), engine::vec2(1.0f)));
}

}  // namespace race
