#pragma once
// Triangle geometry prepared once for collision (a bounding volume tree over the triangles) and
// shared by any number of MeshShapes. Building touches no world, so a scene can prepare it
// on a worker thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"

namespace engine {

namespace physics3d {
struct BridgeAccess;  // the bridge's view of private state
}

class CollisionMesh {
public:
    // Builds the tree over `indices` (three per triangle, into `vertices`). Returns null and
    // describes the fault in `error` when the input is empty, not a whole number of triangles,
    // indexes past the vertices or holds a non-finite vertex.
    static std::shared_ptr<const CollisionMesh> Create(std::vector<vec3> vertices,
                                                       std::vector<std::uint32_t> indices,
                                                       std::string* error = nullptr);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    const std::vector<vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

private:
    friend class Physics3DWorld;
    friend struct physics3d::BridgeAccess;
    struct Tree;
    CollisionMesh() = default;

    std::vector<vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::unique_ptr<Tree> tree_;
};

}  // namespace engine
