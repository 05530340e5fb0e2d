#include "engine/physics3d/MeshTreeBuild.h"

#include <algorithm>
#include <utility>

namespace engine::physics3d {

namespace {

// A triangle's leaf, as the tree's own build makes it.
btQuantizedBvhNode Leaf(const btQuantizedBvh& tree, const btVector3* corner, int part, int triangle) {
    btVector3 low(btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT), btScalar(BT_LARGE_FLOAT));
    btVector3 high(btScalar(-BT_LARGE_FLOAT), btScalar(-BT_LARGE_FLOAT), btScalar(-BT_LARGE_FLOAT));
    for (int j = 0; j < 3; ++j) {
        low.setMin(corner[j]);
        high.setMax(corner[j]);
    }
    // Flat boxes are given some thickness.
    const btScalar kMinSize = btScalar(0.002), kMinHalf = btScalar(0.001);
    for (int a = 0; a < 3; ++a)
        if (high[a] - low[a] < kMinSize) {
            high[a] = high[a] + kMinHalf;
            low[a] = low[a] - kMinHalf;
        }
    btQuantizedBvhNode node;
    tree.quantize(node.m_quantizedAabbMin, low, 0);
    tree.quantize(node.m_quantizedAabbMax, high, 1);
    node.m_escapeIndexOrTriangleIndex = (part << (31 - MAX_NUM_PARTS_IN_BITS)) | triangle;
    return node;
}

}  // namespace

void BuiltTree::Build(const btStridingMeshInterface& mesh, const btVector3& boxMin, const btVector3& boxMax) {
    m_useQuantization = true;
    setQuantizationValues(boxMin, boxMax);
    struct Leaves final : btInternalTriangleIndexCallback {
        explicit Leaves(BuiltTree& t) : tree(t) {}
        void internalProcessTriangleIndex(btVector3* triangle, int part, int index) override {
            tree.m_quantizedLeafNodes.push_back(Leaf(tree, triangle, part, index));
        }
        BuiltTree& tree;
    } leaves(*this);
    mesh.InternalProcessAllTriangles(&leaves, m_bvhAabbMin, m_bvhAabbMax);
    const int count = m_quantizedLeafNodes.size();
    m_quantizedContiguousNodes.resize(2 * count);
    seen_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Seen& s = seen_[static_cast<std::size_t>(i)];
        const btVector3 low = getAabbMin(i), high = getAabbMax(i);
        s.centre = btScalar(0.5) * (high + low);
        quantize(s.low, low, 0);
        quantize(s.high, high, 1);
    }
    m_curNodeIndex = 0;
    if (count > 0) Split(0, count);
    // A tree smaller than a subtree has one header for the whole.
    if (!m_SubtreeHeaders.size()) {
        btBvhSubtreeInfo& subtree = m_SubtreeHeaders.expand();
        subtree.setAabbFromQuantizeNode(m_quantizedContiguousNodes[0]);
        subtree.m_rootNodeIndex = 0;
        subtree.m_subtreeSize =
            m_quantizedContiguousNodes[0].isLeafNode() ? 1 : m_quantizedContiguousNodes[0].getEscapeIndex();
    }
    m_subtreeHeaderCount = m_SubtreeHeaders.size();
    m_quantizedLeafNodes.clear();
    m_leafNodes.clear();
    seen_.clear();
    seen_.shrink_to_fit();
}

void BuiltTree::Swap(int a, int b) {
    std::swap(m_quantizedLeafNodes[a], m_quantizedLeafNodes[b]);
    std::swap(seen_[static_cast<std::size_t>(a)], seen_[static_cast<std::size_t>(b)]);
}

// The mean of the leaves' centres, summed in the build's order.
btVector3 BuiltTree::Mean(int start, int end) const {
    btVector3 means(0, 0, 0);
    for (int i = start; i < end; ++i) means += seen_[static_cast<std::size_t>(i)].centre;
    means *= btScalar(1.) / static_cast<btScalar>(end - start);
    return means;
}

// The axis of the widest spread of the leaves' centres about their mean.
int BuiltTree::Axis(int start, int end, const btVector3& means) const {
    const int n = end - start;
    btVector3 variance(0, 0, 0);
    for (int i = start; i < end; ++i) {
        btVector3 d = seen_[static_cast<std::size_t>(i)].centre - means;
        d = d * d;
        variance += d;
    }
    variance *= btScalar(1.) / (static_cast<btScalar>(n) - 1);
    return variance.maxAxis();
}

// Leaves past the mean along the axis first; the split falls at the middle when that would
// leave a side with too few. (The library sums the same mean again, to the same bits.)
int BuiltTree::Partition(int start, int end, int axis, const btVector3& means) {
    const int n = end - start;
    const btScalar split = means[axis];
    int index = start;
    for (int i = start; i < end; ++i)
        if (seen_[static_cast<std::size_t>(i)].centre[axis] > split) Swap(i, index++);
    const int balanced = n / 3;
    if (index <= start + balanced || index >= end - 1 - balanced) index = start + (n >> 1);
    return index;
}

// The node's box is the merge of its leaves' boxes, starting from the empty box; it is taken
// from its two halves' merges (the same leaves) once they are built.
BuiltTree::Box BuiltTree::Split(int start, int end) {
    const int n = end - start;
    const int at = m_curNodeIndex;
    if (n == 1) {
        assignInternalNodeFromLeafNode(m_curNodeIndex, start);
        ++m_curNodeIndex;
        const Seen& s = seen_[static_cast<std::size_t>(start)];
        return {{s.low[0], s.low[1], s.low[2]}, {s.high[0], s.high[1], s.high[2]}};
    }
    const btVector3 means = Mean(start, end);
    const int middle = Partition(start, end, Axis(start, end, means), means);
    ++m_curNodeIndex;
    const int left = m_curNodeIndex;
    const Box a = Split(start, middle);
    const int right = m_curNodeIndex;
    const Box b = Split(middle, end);
    Box merged;
    btQuantizedBvhNode& node = m_quantizedContiguousNodes[at];
    quantize(node.m_quantizedAabbMin, m_bvhAabbMax, 0);
    quantize(node.m_quantizedAabbMax, m_bvhAabbMin, 1);
    for (int k = 0; k < 3; ++k) {
        merged.low[k] = std::min(a.low[k], b.low[k]);
        merged.high[k] = std::max(a.high[k], b.high[k]);
        node.m_quantizedAabbMin[k] = std::min(node.m_quantizedAabbMin[k], merged.low[k]);
        node.m_quantizedAabbMax[k] = std::max(node.m_quantizedAabbMax[k], merged.high[k]);
    }
    const int escape = m_curNodeIndex - at;
    if (escape * static_cast<int>(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES) updateSubtreeHeaders(left, right);
    m_quantizedContiguousNodes[at].m_escapeIndexOrTriangleIndex = -escape;
    return merged;
}

}  // namespace engine::physics3d
