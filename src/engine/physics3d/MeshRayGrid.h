#pragma once
// A flat grid over a triangle mesh tree's leaves that finds the few triangles a short ray may
// meet, without walking the tree from its root. Cells are made of the leaves' quantized boxes
// across x and z, so a cell list holds every leaf whose box can overlap the ray's box; each of
// those then takes the tree walk's own box tests and reaches the triangle test in the tree's
// order. The hits are therefore exactly those of the tree's walk. Private to the bridge.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics3d {

class MeshRayGrid {
public:
    // Empty (every Cast declines) when the tree is not quantized or its mesh is not made of
    // float vertices and int indices.
    explicit MeshRayGrid(btBvhTriangleMeshShape& tree);

    // Casts the world ray at `object`, whose shape is this grid's tree, into `result` as
    // btCollisionWorld::rayTestSingle would. Declines (false, nothing done) when the ray covers
    // too many cells for the grid to pay.
    bool Cast(const btTransform& from, const btTransform& to, const btCollisionObject& object,
              btCollisionWorld::RayResultCallback& result) const;

    const btBvhTriangleMeshShape& tree() const { return *tree_; }

private:
    void ProcessLeaf(int partId, int triangleIndex, btTriangleCallback& callback) const;

    btBvhTriangleMeshShape* tree_;
    bool usable_ = false;
    int shiftX_ = 16, shiftZ_ = 16;
    int cellsX_ = 1, cellsZ_ = 1;
    // A leaf as a cell lists it: its box kept beside the others, so that a ray's look at a cell
    // reads one run of memory.
    struct Leaf {
        unsigned short boxMin[3], boxMax[3];  // quantized, as in the tree
        btScalar low[3], high[3];              // the same box unquantized, as the walk's ray test has it
        int node;                              // index in the tree: the walk's order
        int part, triangle;
    };
    std::vector<int> start_;    // cell c holds leaves_[start_[c] .. start_[c + 1]), c = z * cellsX_ + x
    std::vector<Leaf> leaves_;  // ascending by node within each cell
};

}  // namespace engine::physics3d
