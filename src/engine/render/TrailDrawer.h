#pragma once
// A ribbon behind a moving object: the object's positions of the last `time` seconds (game
// time), from `startWidth` and `startColor` at the object to `endWidth` and `endColor` at
// the oldest point, facing the camera. A time of 0 clears the trail and keeps it empty.
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Drawer.h"
#include "engine/render/Material.h"

namespace engine {

class TrailDrawer : public Drawer {
public:
    float time = 1.0f;               // seconds a point lives
    float startWidth = 0.5f;         // world units, at the object
    float endWidth = 0.0f;           // world units, at the oldest point
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.1f;  // world units the object moves before a point is added
    bool emitting = true;            // false: no new points, old ones still fade
    std::shared_ptr<Material> material;  // texture and tint; null: plain colour

    // Removes every point.
    void Clear();
    // Points kept now (the object's current position is not counted).
    int positionCount() const { return static_cast<int>(points_.size() - head_); }
    vec3 GetPosition(int index) const { return points_[head_ + static_cast<std::size_t>(index)].position; }

protected:
    void OnEnabled() override;
    void OnLateFrame() override;
    void Collect(FrameBuilder& out) override;

private:
    struct Point {
        vec3 position;
        double born;
    };
    void Expire(double now);
    std::vector<Point> points_;  // oldest first, from head_ on
    std::size_t head_ = 0;
};

}  // namespace engine
