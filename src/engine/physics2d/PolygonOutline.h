#pragma once
// Plane geometry on closed outlines (the last point joins the first), used to turn a polygon
// collider's points into shapes Box2D accepts and to answer point-inside tests.
#include <span>
#include <vector>

#include "engine/core/Maths.h"

namespace engine::physics2d_detail {

// The signed area; positive for a counter-clockwise outline.
float SignedArea(std::span<const vec2> loop);
// `out` = `loop` without points closer than `minDistance` to the previous kept point (the
// last is also checked against the first), wound counter-clockwise.
void CleanLoop(std::span<const vec2> loop, float minDistance, std::vector<vec2>& out);
// Even-odd rule; points on the outline may go either way.
bool ContainsPoint(std::span<const vec2> loop, const vec2& p);
// Cuts a simple counter-clockwise outline into triangles (three points each in `out`),
// skipping slivers whose area is below `minArea`. A self-crossing outline is cut as far as
// possible; returns false when some of it had to be left out.
bool Triangulate(std::span<const vec2> ccwLoop, float minArea, std::vector<vec2>& out);

}  // namespace engine::physics2d_detail
