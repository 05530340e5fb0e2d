#pragma once
// The time trial's ghost. It records the person's car on the race clock and, when the car
// finishes faster than the kept run (or none is kept), keeps this run in its place. When a run
// is kept and the "GhostShown" setting does not hide it, a see-through copy of that car drives
// the kept run again from the same start: no body, so nothing touches it, in its own colour.
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/GhostTrack.h"

namespace platform {
class VehicleController;
}

namespace race {

class LapCounter;

class GhostCar : public engine::Component {
public:
    // The ghost's colour, see-through.
    static constexpr engine::Color kColor{0.5f, 0.88f, 1.0f, 0.45f};

    // Records `car`'s time trial on the active track and shows the kept run when there is one;
    // the ghost object is built at once (before the countdown).
    static GhostCar* Attach(engine::Runtime& runtime, platform::VehicleController& car, LapCounter& laps);

    // Whether the kept run drives along in this race.
    bool shown() const { return kept_.has_value() && ghost_; }
    // The kept run's finishing time, seconds on the race clock (0 when none is shown).
    float keptSeconds() const { return shown() ? kept_->finishSeconds : 0.0f; }
    // The race clock when the ghost crossed the finish line; negative until it has.
    float finishedAt() const { return finishedAt_; }
    // Where the ghost is (the minimap's dot).
    engine::vec3 position() const;

protected:
    void OnLateFrame() override;

private:
    void BuildGhost(const platform::VehicleController& car);
    void Record(float clock);
    void KeepIfBest(float finish);

    engine::Ref<platform::VehicleController> car_;
    engine::Ref<LapCounter> laps_;
    engine::Ref<engine::SceneObject> ghost_;
    std::string track_;
    std::optional<GhostTrack> kept_;
    GhostTrack run_;
    bool keptDone_ = false;
    float finishedAt_ = -1.0f;
};

}  // namespace race
