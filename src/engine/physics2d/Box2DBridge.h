#pragma once
// Private to src/engine/physics2d: conversions between engine and Box2D types, and the sink
// through which colliders hand their shapes to Box2D. Never include it from a public header.
#include <box2d/box2d.h>

#include <cmath>
#include <span>
#include <vector>

#include "engine/core/Maths.h"

namespace engine {
class Log;
}

namespace engine::physics2d_detail {

inline b2Vec2 ToB2(const vec2& v) { return {v.x, v.y}; }
inline vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline bool Finite(const vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Counter-clockwise rotation about z of a world rotation, in radians.
inline float AngleAboutZ(const quat& q) {
    const vec3 x = q * vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

// Collects a collider's shapes as fixtures on one body, all with the same settings.
struct ShapeSink {
    b2Body* body = nullptr;
    b2FixtureDef def;                      // friction, restitution, density, sensor, user data
    std::vector<b2Fixture*>* fixtures = nullptr;
    bool hollow = false;                   // set when a chain loop was made

    // A circle in body space; ignored unless radius > 0.
    void Circle(const vec2& centre, float radius);
    // A chain loop through a cleaned counter-clockwise outline (3 or more points).
    void Loop(std::span<const vec2> ccwPoints);
    // A convex piece of 3 to 8 points; false (no fixture) when Box2D would find it degenerate.
    bool Convex(std::span<const vec2> points);
};

// Shortest distance Box2D keeps between neighbouring points of a shape.
constexpr float kMinPointDistance = b2_linearSlop;

}  // namespace engine::physics2d_detail
