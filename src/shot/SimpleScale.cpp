/*
 * Moves a clock towards 1 each frame, reads both curves at it and writes the target's scale;
 * without a target the clock still runs out.
 */
#include "shot/SimpleScale.h"

#include "engine/core/Maths.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace shot {

float ScaleCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            // Keys (0, 0) and (0.5, 2) read 1 at t = 0.25.
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    return keys.back().second;
}

void SimpleScale::OnFrame() {
    if (!startAnimation) return;
    tmpTime = engine::maths::MoveTowards(tmpTime, 1.0f, time().frameSeconds * static_cast<float>(speed));
    if (engine::SceneObject* target = rectTransform.get())
        target->transform()->SetLocalScale({curveX.Evaluate(tmpTime), curveY.Evaluate(tmpTime), 1.0f});
    // The exact test relies on MoveTowards landing on 1 itself.
    if (tmpTime == 1.0f) startAnimation = false;
}

}  // namespace shot
