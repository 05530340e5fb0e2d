#pragma once
// A flat grid over a triangle mesh tree's leaves that finds the few triangles a short ray or a
// small box may meet, without walking the tree from its root. Cells are made of the leaves'
// quantized boxes across x and z, so a cell list holds every leaf whose box can overlap the
// query's box; each of those then takes the tree walk's own box tests and reaches the triangle
// callback in the tree's order. A leaf box lies inside each of its parents' boxes, so the walk
// reaches exactly the leaves that pass those tests: the answers are the walk's. Private to the
// bridge.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics3d/MeshTreeBuild.h"

namespace engine::physics3d {

class MeshRayGrid {
public:
    // Empty (every Cast declines) when the tree is not quantized or its mesh is not made of
    // float vertices and int indices.
    explicit MeshRayGrid(btBvhTriangleMeshShape& tree);

    // A world ray with the terms of the tree walk's box test, worked out once for all meshes.
    struct Ray {
        Ray(const btVector3& from, const btVector3& to);
        btVector3 from, to;
        btVector3 inverse;  // of the unit direction, a large number for a zero part
        unsigned signs[3];  // of the unit direction's parts
        btScalar length;
        bool noZeroPart;  // neither end has a coordinate of zero
        btVector3 boxMin, boxMax;  // the box of its ends
        btScalar span2;            // squared distance of its ends
    };

    // Casts the world ray at `object`, whose shape is this grid's tree, into `result` as
    // btCollisionWorld::rayTestSingle would. `identityPose`: the object's world transform is
    // exactly the identity. Declines (false, nothing done) when the ray covers too many cells
    // for the grid to pay.
    bool Cast(const Ray& ray, const btCollisionObject& object, bool identityPose,
              btCollisionWorld::RayResultCallback& result) const;

    // Hands `callback` every triangle whose leaf box overlaps the box (in the tree's space), in
    // the order btBvhTriangleMeshShape::processAllTriangles would. Declines (false, nothing
    // done) when the box covers too many cells.
    bool Overlap(const btVector3& boxMin, const btVector3& boxMax, btTriangleCallback& callback) const;

    // Whether a box query over the box (in the tree's space) might reach a triangle: false only
    // when no leaf box overlaps it, so that neither Overlap nor the tree's walk would hand one
    // over. True whenever the grid cannot tell (unusable, or the box covers too many cells).
    bool MayMeet(const btVector3& boxMin, const btVector3& boxMax) const;

    const btBvhTriangleMeshShape& tree() const { return *tree_; }

private:
    struct Leaf;
    struct Cell;
    // The box quantized as the tree does, and the cells it spans; false when they are more
    // than `maxCells`.
    bool CellRange(const btVector3& boxMin, const btVector3& boxMax, int maxCells, unsigned short* queryMin,
                   unsigned short* queryMax, int& x0, int& x1, int& z0, int& z1) const;
    // Hands `take`, in the tree's order, each leaf of cells [x0, x1] × [z0, z1] that `pass`
    // accepts.
    template <class Pass, class Take>
    bool Walk(const unsigned short* queryMin, const unsigned short* queryMax, int x0, int x1, int z0, int z1,
              Pass&& pass, Take&& take) const;
    void ProcessLeaf(const Leaf& leaf, btTriangleCallback& callback) const;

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
        int corners;                           // its triangle's first corner in corners_
    };
    // The union of a cell's leaf boxes (empty: min above max), so that a query passes a cell
    // its leaves cannot meet at one test.
    struct Cell {
        unsigned short boxMin[3], boxMax[3];
    };
    std::vector<int> start_;    // cell c holds leaves_[start_[c] .. start_[c + 1]), c = z * cellsX_ + x
    std::vector<Cell> cells_;
    std::vector<Leaf> leaves_;  // ascending by node within each cell
    // Each leaf's triangle, read and scaled as the tree's walk reads it, three corners a leaf.
    std::vector<btVector3> corners_;
    btVector3 scaling_{1, 1, 1};  // the mesh scaling the corners were read with
};

// Gives the mesh the local box a new tree over it would find with six passes over every
// triangle (one per face of the box, the margin still zero), so that the tree takes it as made.
void PremakeLocalBox(const btTriangleIndexVertexArray& mesh);

// Whether the transform is exactly the identity.
bool IsIdentity(const btTransform& pose);

// The bridge's mesh tree: box queries (the contact search's) go through its grid when one is
// set and takes them, else through the tree's walk.
// Its world box at the identity pose (where track meshes stay, asked for it by every contact
// search) is worked out once.
class MeshTree final : public btBvhTriangleMeshShape {
public:
    // `quick`: the tree is built by BuiltTree (the same tree), else by the shape itself.
    explicit MeshTree(btStridingMeshInterface* mesh, bool quick = true);
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void getAabb(const btTransform& pose, btVector3& aabbMin, btVector3& aabbMax) const override;

    const MeshRayGrid* grid = nullptr;

private:
    // The box at the identity and what it was worked out from.
    btVector3 identityMin_, identityMax_, keptLocalMin_, keptLocalMax_;
    btScalar keptMargin_;
    std::unique_ptr<BuiltTree> built_;
};

}  // namespace engine::physics3d
