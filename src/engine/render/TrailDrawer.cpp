/*
 * Records an object's recent positions and draws them as a camera-facing strip. Each late frame
 * drops points that have outlived `time`, then may append the current position; Collect turns the
 * remaining points, plus the live position while emitting, into two vertices apiece. Points stay
 * in birth order, so expiry only has to advance head_.
 */
#include "engine/render/TrailDrawer.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

void TrailDrawer::Clear() {
    points_.clear();
    head_ = 0;
}

void TrailDrawer::OnEnabled() {
    Drawer::OnEnabled();
    Clear();  // a re-enabled trail does not draw a line from where it was switched off
}

void TrailDrawer::Expire(double now) {
    while (head_ < points_.size() && now - points_[head_].born >= time - 1e-6) ++head_;
    if (head_ == points_.size()) Clear();
    else if (head_ > 64 && head_ * 2 > points_.size()) {
        // Erasing shifts the survivors, so it waits until over 64 points, and more than half the
        // vector, are dead: 65 of 129 qualifies, 65 of 130 does not.
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
}

void TrailDrawer::OnLateFrame() {
    if (time <= 0.0f) {
        Clear();
        return;
    }
    const double now = runtime().time().time;
    Expire(now);
    if (!emitting) return;
    const vec3 p = transform()->position();
    // The empty test comes first because back() needs a point; Expire empties the vector once all
    // are dead, so back() is otherwise live.
    if (positionCount() == 0 || glm::length(p - points_.back().position) >= minVertexDistance)
        points_.push_back({p, now});
}

void TrailDrawer::Collect(FrameBuilder& out) {
    if (time <= 0.0f || positionCount() == 0) return;
    const double now = runtime().time().time;
    const vec3 headPos = transform()->position();
    const bool addHead = emitting && glm::length(headPos - points_.back().position) > 1e-5f;
    const int count = positionCount() + (addHead ? 1 : 0);
    if (count < 2) return;
    DynamicVertex* v = out.AddStrip(count, material.get(), material ? material->texture : nullptr, Color::White(),
                                    drawOrder, headPos);
    const CameraView& view = out.view();
    auto pointAt = [&](int i) { return i < positionCount() ? GetPosition(i) : headPos; };
    auto ageAt = [&](int i) {
        return i < positionCount() ? static_cast<float>((now - points_[head_ + static_cast<std::size_t>(i)].born) / time)
                                   : 0.0f;
    };
    for (int i = 0; i < count; ++i) {
        const vec3 p = pointAt(i);
        // Neighbours on both sides give the direction, clamped at the ends, where the point itself
        // stands in.
        const vec3 a = pointAt(std::max(i - 1, 0)), b = pointAt(std::min(i + 1, count - 1));
        vec3 along = b - a;
        // Across the ribbon: perpendicular to its direction and to the line of sight.
        const vec3 toEye = view.orthographic ? -view.forward : view.position - p;
        vec3 side = glm::cross(along, toEye);
        const float len = glm::length(side);
        // The cross product vanishes when neighbours coincide or the ribbon runs along the line of
        // sight.
        side = len > 1e-8f ? side / len : view.up;
        // With time 2, a point 0.5 s old gets t = 0.25: default widths give 0.375 across, and u is
        // 0.75.
        const float t = maths::Clamp01(ageAt(i));  // 0 at the object, 1 at the oldest
        const float half = 0.5f * maths::LerpUnclamped(startWidth, endWidth, t);
        const Color c = Color::Lerp(startColor, endColor, t);
        v[2 * i].position = p - side * half;
        v[2 * i + 1].position = p + side * half;
        v[2 * i].uv = {1.0f - t, 0.0f};
        v[2 * i + 1].uv = {1.0f - t, 1.0f};
        v[2 * i].SetColor(c);
        v[2 * i + 1].SetColor(c);
    }
}

}  // namespace engine
