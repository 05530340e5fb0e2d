/*
 * Carries a tween from Start to Complete. Start finishes a running tween of the same coordinate,
 * adds the component, notes the time and applies the first value. OnFrame derives progress from
 * the elapsed time instead of summing steps, so uneven frames do not change the duration, and
 * hands over to Complete at 1. Complete also serves an early end, and finished_ makes its effects
 * happen once.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Runtime.h"
#include "engine/ui/LayoutRect.h"

namespace platform {

namespace {

// The runtime's wall clock for tweens.
class TweenClock : public engine::Service {
public:
    std::function<double()> now;
};

double SystemMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::EaseOut: {
        // At t = 0.5, u is 0.5 and the result is 1 - 0.125 = 0.875, so most of the way is covered
        // by half time.
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    }
    return t;
}

double Tween::Now(engine::Runtime& runtime) {
    auto* clock = runtime.GetService<TweenClock>();
    // A registered clock whose function is empty also falls back to the system clock.
    return clock && clock->now ? clock->now() : SystemMilliseconds();
}

void Tween::SetClock(engine::Runtime& runtime, std::function<double()> nowMs) {
    auto* clock = runtime.GetService<TweenClock>();
    if (!clock) clock = runtime.AddService<TweenClock>();
    clock->now = std::move(nowMs);
}

Tween* Tween::MoveOffsetX(engine::LayoutRect& rect, float from, float to, double durationMs, Ease ease,
                            Finished onFinished) {
    return Start(*rect.object(), Coordinate::OffsetX, from, to, durationMs, ease, std::move(onFinished));
}

Tween* Tween::MoveWorldX(engine::Transform& transform, float from, float to, double durationMs, Ease ease,
                         Finished onFinished) {
    return Start(*transform.object(), Coordinate::WorldX, from, to, durationMs, ease, std::move(onFinished));
}

void Tween::CompleteRunning(engine::SceneObject& target, Coordinate coordinate) {
    for (Tween* running : target.GetComponents<Tween>())
        if (running->coordinate_ == coordinate && !running->finished_) running->Complete();
}

Tween* Tween::Start(engine::SceneObject& target, Coordinate coordinate, float from, float to, double durationMs,
                    Ease ease, Finished onFinished) {
    // Must come before AddComponent, or the new tween could be found among the running ones and
    // completed at once.
    CompleteRunning(target, coordinate);
    Tween* t = target.AddComponent<Tween>();
    t->coordinate_ = coordinate;
    t->from_ = from;
    t->to_ = to;
    // A negative duration becomes 0, which OnFrame treats as finished instead of dividing by it.
    t->durationMs_ = std::max(0.0, durationMs);
    t->ease_ = ease;
    t->onFinished_ = std::move(onFinished);
    t->startMs_ = Now(target.runtime());
    // Puts the object at its start now, not at the first OnFrame.
    t->Apply(from);
    return t;
}

void Tween::Apply(float x) {
    if (coordinate_ == Coordinate::OffsetX) {
        if (auto* rect = object()->GetComponent<engine::LayoutRect>()) rect->SetOffsetX(x);
        return;
    }
    engine::vec3 p = transform()->position();
    p.x = x;
    transform()->SetPosition(p);
}

void Tween::OnFrame() {
    if (finished_) return;
    const double elapsed = Now(runtime()) - startMs_;
    // The lower clamp holds the object at its start if the clock is set back. Moving 100 to 200
    // over 400 ms, 200 ms in: progress 0.5, EaseOut 0.875, x = 187.5.
    progress_ = durationMs_ > 0.0 ? static_cast<float>(std::clamp(elapsed / durationMs_, 0.0, 1.0)) : 1.0f;
    if (progress_ >= 1.0f) {
        Complete();
        return;
    }
    Apply(from_ + (to_ - from_) * Evaluate(ease_, progress_));
}

void Tween::Complete() {
    if (finished_) return;
    // Set before the callback runs, so a Complete call made from inside it returns at once.
    finished_ = true;
    progress_ = 1.0f;
    Apply(to_);
    runtime().Destroy(this);
    // Moved out first: the callback may start a new tween on this very object.
    Finished callback = std::move(onFinished_);
    if (callback) callback(*object());
}

}  // namespace platform
