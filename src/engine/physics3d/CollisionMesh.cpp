/*
 * Checks triangle input, then builds Bullet's tree and a ray grid over it and returns everything
 * as one shared read-only mesh. Bullet keeps raw pointers into the vertex and index vectors, so
 * these settle in the mesh first and must not change afterwards; then come the local box, the
 * tree, and the grid made from that tree. A failed check returns null before anything is built.
 */
#include "engine/physics3d/CollisionMesh.h"

#include <cmath>

#include "engine/physics3d/BridgeAccess.h"

namespace engine {

// Defined here because deleting tree_ needs the full Tree type, which the header only declares.
CollisionMesh::~CollisionMesh() = default;

std::shared_ptr<const CollisionMesh> CollisionMesh::Create(std::vector<vec3> vertices,
                                                           std::vector<std::uint32_t> indices,
                                                           std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<const CollisionMesh> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (vertices.empty() || indices.empty()) return fail("the mesh has no triangles");
    if (indices.size() % 3 != 0)
        return fail("the index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    // Bullet reads the indices as signed ints.
    if (vertices.size() > 0x7fffffffu) return fail("the mesh has too many vertices");
    // Later readers follow the indices unchecked; with 4 vertices, index 3 passes and 4 is
    // refused.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return fail("index " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                        ") is past the last vertex (" + std::to_string(vertices.size() - 1) + ")");
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z))
            return fail("vertex " + std::to_string(i) + " is not a finite point");

    static_assert(sizeof(vec3) == 3 * sizeof(float), "vertices are read as packed floats");
    std::shared_ptr<CollisionMesh> mesh(new CollisionMesh());
    mesh->vertices_ = std::move(vertices);
    mesh->indices_ = std::move(indices);
    mesh->tree_ = std::make_unique<Tree>();
    btIndexedMesh part;
    part.m_numTriangles = mesh->triangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(mesh->vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices_.data());
    part.m_vertexStride = sizeof(vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    mesh->tree_->array.addIndexedMesh(part, PHY_INTEGER);
    // Must precede the tree: its base constructor takes a premade box from the array instead of
    // scanning the triangles for it.
    physics3d::PremakeLocalBox(mesh->tree_->array);
    auto tree = std::make_unique<physics3d::MeshTree>(&mesh->tree_->array);
    mesh->tree_->rays = std::make_unique<physics3d::MeshRayGrid>(*tree);
    // A raw pointer to a grid the same Tree owns; box queries try it first and walk the tree when
    // the grid declines.
    tree->grid = mesh->tree_->rays.get();
    mesh->tree_->shape = std::move(tree);
    return mesh;
}

}  // namespace engine
