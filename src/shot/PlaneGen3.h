#pragma once
// The third segment, on the object tagged "Ground3": after each completed hole it becomes a
// copy of the segment the ball has just left (same place, same outline with the hole filled,
// drawn behind the live segments), so the old ground stays in view and solid behind the ball
// when that segment is later moved ahead and rebuilt.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"

namespace engine {
class Mesh;
class MeshDrawer;
class Polygon2D;
}  // namespace engine

namespace shot {

class GroundManager;
class PlaneGen1;
class PlaneGen2;

class PlaneGen3 : public engine::Component {
public:
    // The outline: its own array at start, from the first copy on the copied segment's array.
    std::shared_ptr<std::vector<engine::vec3>> vertices;
    engine::Ref<PlaneGen1> g1;              // on "Ground1"
    engine::Ref<PlaneGen2> g2;              // on "Ground2"
    engine::Ref<GroundManager> gManager;    // on "GroundGenerator"
    std::shared_ptr<engine::Mesh> mesh;     // of the mesh filter added at start
    engine::Ref<engine::Polygon2D> pCollider;  // added at start, solid from the first copy
    float edgeThickness = 0.35f;            // world units of the drawn surface band ("Edge" child)

    // Takes a copy of the segment just left (the one that is not current), at depth 10.
    void Generate();

protected:
    void OnFirstFrame() override;

private:
    engine::Ref<engine::MeshDrawer> renderer_;
    std::shared_ptr<engine::Mesh> edge_;
};

}  // namespace shot
