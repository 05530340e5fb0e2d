/*
 * Stores a collider outline exactly as given and derives two things from it: Box2D shapes and a
 * point-inside test. BuildShapes moves and scales the points, cleans them, then emits either one
 * loop or a set of triangles. ContainsLocal instead takes the query point back to the stored
 * outline, so it depends on bottom_ and top_ being refreshed whenever points_ changes.
 */
#include "engine/physics2d/Polygon2D.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics2d/Box2DBridge.h"
#include "engine/physics2d/PolygonOutline.h"

namespace engine {

using namespace physics2d_detail;

void Polygon2D::SetPoints(std::span<const vec2> points) {
    if (std::equal(points.begin(), points.end(), points_.begin(), points_.end())) return;
    points_.assign(points.begin(), points.end());
    // Both limits start from a real point, not from 0, so an outline lying wholly above or below y
    // = 0 gets a true range.
    bottom_ = top_ = points_.empty() ? 0.0f : points_[0].y;
    for (const vec2& p : points_) {
        bottom_ = std::min(bottom_, p.y);
        top_ = std::max(top_, p.y);
    }
    MarkShapesDirty();
}

vec2 Polygon2D::GetPoint(int index) const {
    if (index < 0 || index >= pointCount()) {
        log().Warning("Polygon2D on \"" + object()->name() + "\": point " + std::to_string(index) +
                      " is out of range (it has " + std::to_string(pointCount()) + ").");
        return vec2(0.0f);
    }
    return points_[static_cast<std::size_t>(index)];
}

void Polygon2D::BuildShapes(ShapeSink& out, const vec2& scale, bool solidBody) {
    scratch_.resize(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) scratch_[i] = (points_[i] + offset()) * scale;
    std::vector<vec2> loop;
    // Cleaning comes after scaling so that the minimum distance holds at the size Box2D sees, and
    // so that the winding is put right again when a negative scale mirrors the outline.
    CleanLoop(scratch_, kMinPointDistance, loop);
    if (loop.size() < 3) {
        if (!points_.empty())
            log().Warning("Polygon2D on \"" + object()->name() + "\": " + std::to_string(points_.size()) +
                          " points give fewer than 3 distinct corners; it has no shape.");
        return;
    }
    if (!solidBody) {
        out.Loop(loop);
        return;
    }
    std::vector<vec2> triangles;
    const bool whole = Triangulate(loop, 1e-5f, triangles);
    int refused = 0;
    // Convex can still refuse a triangle with two corners too close together, so refusals are
    // counted and reported once.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        if (!out.Convex(std::span<const vec2>(triangles.data() + i, 3))) ++refused;
    if (!whole || refused > 0)
        log().Warning("Polygon2D on \"" + object()->name() +
                      "\": the outline crosses itself or has slivers; part of it has no shape.");
}

bool Polygon2D::ContainsLocal(const vec2& point, const vec2& scale) const {
    if (points_.size() < 3) return false;
    // Test in unscaled outline space so no scaled copy is needed.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    // Undoes BuildShapes: with offset (1, 0) and scale 2, outline point (1, 2) is built at (4, 4),
    // and (4, 4) / 2 - (1, 0) gives (1, 2) again.
    const vec2 p = point / scale - offset();
    if (p.y >= top_ || p.y < bottom_) return false;
    return ContainsPoint(points_, p);
}

}  // namespace engine
