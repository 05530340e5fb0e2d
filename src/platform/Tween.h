#pragma once
// Moves one x coordinate from a start to an end value over a duration of wall-clock
// milliseconds, with an easing curve, then calls a finish callback with the moved object.
// Wall clock: pausing the game (time scale 0) does not stop a tween. On a rect transform the
// tween moves the anchored x; on any other object the world x.
//
// A tween is a component on the object it moves, so it ends with that object. A new tween on
// the same object and coordinate ends the running one first, calling its finish callback
// (whoever waits on a slide is never left waiting), then takes over.
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class LayoutRect;
class Runtime;
class SceneObject;
class Transform;
}  // namespace engine

namespace platform {

enum class Ease {
    Linear,   // t
    EaseOut,  // 1 − (1 − t)³: fast start, gentle landing
};

// The curve's value at t (clamped to 0 … 1).
float Evaluate(Ease ease, float t);

class Tween : public engine::Component {
public:
    using Finished = std::function<void(engine::SceneObject& moved)>;
    enum class Coordinate { OffsetX, WorldX };

    // Starts moving the anchored x of `rect` (canvas units) from `from` to `to`.
    static Tween* MoveOffsetX(engine::LayoutRect& rect, float from, float to, double durationMs,
                                Ease ease = Ease::EaseOut, Finished onFinished = {});
    // Starts moving the world x of `transform` (world units) from `from` to `to`.
    static Tween* MoveWorldX(engine::Transform& transform, float from, float to, double durationMs,
                             Ease ease = Ease::EaseOut, Finished onFinished = {});

    // Ends every running tween of `coordinate` on `target` (see Complete): whatever moves that
    // coordinate next starts from a still object.
    static void CompleteRunning(engine::SceneObject& target, Coordinate coordinate);

    // Milliseconds of the runtime's wall clock (the system clock unless a test replaced it).
    static double Now(engine::Runtime& runtime);
    // Replaces the runtime's wall clock; an empty function restores the system clock.
    static void SetClock(engine::Runtime& runtime, std::function<double()> nowMs);

    Coordinate coordinate() const { return coordinate_; }
    // Raw progress 0 … 1 as of the last update.
    float progress() const { return progress_; }
    bool finished() const { return finished_; }
    // Jumps to the end value and calls the finish callback (once), then goes away.
    void Complete();

protected:
    void OnFrame() override;

private:
    static Tween* Start(engine::SceneObject& target, Coordinate coordinate, float from, float to,
                        double durationMs, Ease ease, Finished onFinished);
    void Apply(float x);

    Coordinate coordinate_ = Coordinate::WorldX;
    float from_ = 0.0f, to_ = 0.0f;
    double startMs_ = 0.0, durationMs_ = 0.0;
    Ease ease_ = Ease::EaseOut;
    Finished onFinished_;
    float progress_ = 0.0f;
    bool finished_ = false;
};

}  // namespace platform
