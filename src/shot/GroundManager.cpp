/*
 * Finds the polygon colliders of the two terrain segments shortly after start and measures the
 * middle height of a segment's surface on them. GetCenterY depends on that delayed search, so
 * Measurable tells a caller whether a height can be had yet.
 */
#include "shot/GroundManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Polygon2D.h"

namespace shot {

void GroundManager::OnFirstFrame() {
    currentGround = 2;
    StartRoutine(GetPolygonCollder_IEmun());
}

engine::Routine GroundManager::GetPolygonCollder_IEmun() {
    // The segments add their colliders on their own first frame.
    co_await engine::Seconds(0.1);
    engine::SceneObject* h1 = groundHolder1.get();
    if (auto* c = h1 ? h1->GetComponent<engine::Polygon2D>() : nullptr)
        holderCollider1 = c;
    else
        log().Warning("missing collider1");
    engine::SceneObject* h2 = groundHolder2.get();
    if (auto* c = h2 ? h2->GetComponent<engine::Polygon2D>() : nullptr)
        holderCollider2 = c;
    else
        log().Warning("missing collider2");
}

bool GroundManager::Measurable(int groundIndex) const {
    return (groundIndex == 1 && holderCollider1) || (groundIndex == 2 && holderCollider2);
}

// Since -1 can also be a real middle height, a caller that must tell the two apart asks Measurable
// first.
float GroundManager::GetCenterY(int groundIndex) const {
    const engine::Polygon2D* c =
        groundIndex == 1 ? holderCollider1.get() : groundIndex == 2 ? holderCollider2.get() : nullptr;
    if (!c) {
        if (groundIndex == 1 || groundIndex == 2)
            log().Warning("GroundManager: GetCenterY(" + std::to_string(groundIndex) + ") has no collider to measure.");
        return -1.0f;
    }
    const std::vector<engine::vec2>& points = c->GetPoints();
    return (FindYMax(points) + FindYMin(points)) * 0.5f;
}

float GroundManager::FindYMax(std::span<const engine::vec2> points) {
    if (points.empty()) return 0.0f;
    float result = points[0].y;
    // The bound leaves out the two bottom corners, which would pull the middle far down. It is
    // written as i + 2 because size() - 2 would wrap round for a single point. Surface heights 4,
    // -2 and 1 give a maximum of 4, a minimum of -2 and a middle of 1.
    for (std::size_t i = 0; i + 2 < points.size(); ++i)
        if (points[i].y > result) result = points[i].y;
    return result;
}

float GroundManager::FindYMin(std::span<const engine::vec2> points) {
    if (points.empty()) return 0.0f;
    float result = points[0].y;
    for (std::size_t i = 0; i + 2 < points.size(); ++i)
        if (points[i].y < result) result = points[i].y;
    return result;
}

}  // namespace shot
