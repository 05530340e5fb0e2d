#pragma once
// Keeps track of the shot game's ground: which of the two terrain segments is current, and,
// for the camera, the middle height of a segment's surface measured on its polygon collider.
// Lives on the object tagged "GroundGenerator".
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"

namespace engine {
class Polygon2D;
class SceneObject;
}  // namespace engine

namespace shot {

class GroundManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> groundHolder1;  // the segment object of PlaneGen1 ("Ground1")
    engine::Ref<engine::SceneObject> groundHolder2;  // the segment object of PlaneGen2 ("Ground2")
    int currentGround = 2;                           // the current segment, 1 or 2
    engine::Ref<engine::Polygon2D> holderCollider1;  // found 0.1 s after start
    engine::Ref<engine::Polygon2D> holderCollider2;

    // Middle height (local) of segment 1's or 2's surface: (highest + lowest) / 2 of its
    // collider's points without the two bottom corners; -1 for another index or a segment
    // whose collider is missing.
    float GetCenterY(int groundIndex) const;
    // The largest / smallest y among the points except the last two (y of point 0 when there
    // are two points or fewer; 0 for none).
    // Whether GetCenterY can answer for that index (1 or 2, with its collider found).
    bool Measurable(int groundIndex) const;
    static float FindYMax(std::span<const engine::vec2> points);
    static float FindYMin(std::span<const engine::vec2> points);
    // The start-up routine: waits 0.1 s, then takes both colliders.
    engine::Routine GetPolygonCollder_IEmun();

protected:
    void OnFirstFrame() override;
};

}  // namespace shot
