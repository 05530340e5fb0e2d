#pragma once
// A polygon collider whose outline is set at run time and read back exactly as given.
//
// The outline may be concave (the shot game's terrain: ~23 points, its bottom far below its
// surface). What Box2D gets depends on the body:
//   - on a static or kinematic body (and not a trigger): one chain loop through the outline,
//     wound counter-clockwise, so a rolling body meets one smooth surface with no inner seams
//     to snag on; queries still treat the inside as solid;
//   - on a dynamic body or as a trigger: the outline cut into triangles (ear clipping), which
//     gives the body its mass and lets a trigger sense what is wholly inside.
// Points closer than 0.005 units to their neighbour are merged for Box2D only; fewer than 3
// distinct points give no shape (and a warning).
#include <span>
#include <vector>

#include "engine/physics2d/Shape2D.h"

namespace engine {

class Polygon2D : public Shape2D {
public:
    // Replaces the outline (object space, world units before scale); shapes are rebuilt at
    // the next step or query, unless the points are the same as before.
    void SetPoints(std::span<const vec2> points);
    // The outline exactly as last given.
    const std::vector<vec2>& GetPoints() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    // One point of the outline; out of range gives (0, 0) and a warning.
    vec2 GetPoint(int index) const;

protected:
    void BuildShapes(physics2d_detail::ShapeSink& out, const vec2& scale, bool solidBody) override;
    bool ContainsLocal(const vec2& point, const vec2& scale) const override;

private:
    std::vector<vec2> points_;
    // The outline's lowest and highest y: a point at or above the top, or below the bottom,
    // crosses no edge of the inside test, so the test is spared for it.
    float bottom_ = 0.0f, top_ = 0.0f;
    std::vector<vec2> scratch_;  // scaled, cleaned outline, reused between builds
};

}  // namespace engine
