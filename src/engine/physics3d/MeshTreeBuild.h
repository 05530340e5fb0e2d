#pragma once
// The bridge's build of a mesh's quantized bounding volume tree: node for node the tree that
// btOptimizedBvh::build makes (the same leaves, splits, boxes and subtree headers), without
// working every leaf's box out afresh from its quantized form at each level of the split.
// Private to the bridge.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

#include <vector>

namespace engine::physics3d {

class BuiltTree final : public btOptimizedBvh {
public:
    // Builds over every triangle of `mesh` inside the box (the shape's local box), quantized.
    void Build(const btStridingMeshInterface& mesh, const btVector3& boxMin, const btVector3& boxMax);

private:
    // A leaf as the split sees it: its centre and its box quantized again as an internal
    // node's merge has it. Kept beside the leaf array and swapped with it.
    struct Seen {
        btVector3 centre;
        unsigned short low[3], high[3];
    };
    // The box of a run of leaves, quantized, as the merge of their Seen boxes gives it.
    struct Box {
        unsigned short low[3], high[3];
    };
    Box Split(int start, int end);
    btVector3 Mean(int start, int end) const;
    int Axis(int start, int end, const btVector3& means) const;
    int Partition(int start, int end, int axis, const btVector3& means);
    void Swap(int a, int b);

    std::vector<Seen> seen_;
};

}  // namespace engine::physics3d
