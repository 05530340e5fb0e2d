// The mesh grid stands in for the tree's own walk when the contact search asks which triangles
// lie near a shape: it must hand over the same triangles, the same corners, in the same order,
// for boxes of every size, inside the mesh, across its edge and past it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/physics3d/MeshRayGrid.h"

namespace {

using engine::physics3d::MeshRayGrid;
using engine::physics3d::MeshTree;

struct Seen {
    int part, triangle;
    btVector3 corners[3];
    bool operator==(const Seen& o) const {
        return part == o.part && triangle == o.triangle && corners[0] == o.corners[0] && corners[1] == o.corners[1] &&
               corners[2] == o.corners[2];
    }
};

struct Collect final : btTriangleCallback {
    void processTriangle(btVector3* t, int part, int triangle) override { seen.push_back({part, triangle, {t[0], t[1], t[2]}}); }
    std::vector<Seen> seen;
};

// Rolling hills of small quads with a row of tall thin walls along them and one large slanted
// sheet over all: leaves of very different sizes share cells.
struct Terrain {
    std::vector<float> v;
    std::vector<int> idx;
    int Vertex(float x, float y, float z) {
        v.insert(v.end(), {x, y, z});
        return static_cast<int>(v.size() / 3) - 1;
    }
    Terrain() {
        constexpr int kCells = 30;
        for (int z = 0; z <= kCells; ++z)
            for (int x = 0; x <= kCells; ++x)
                Vertex(x * 1.5f - 20.0f, 0.8f * std::sin(x * 0.7f) * std::cos(z * 1.1f), z * 1.5f - 20.0f);
        const auto at = [&](int x, int z) { return z * (kCells + 1) + x; };
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x)
                idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        for (int i = 0; i < 12; ++i) {
            const float x = -18.0f + 3.0f * i;
            const int a = Vertex(x, 0, 5), b = Vertex(x + 2.5f, 0, 5.3f), c = Vertex(x + 2.5f, 3, 5.3f), d = Vertex(x, 3, 5);
            idx.insert(idx.end(), {a, b, c, a, c, d});
        }
        const int a = Vertex(-20, 4, -20), b = Vertex(25, 6, -20), c = Vertex(25, 9, 25);
        idx.insert(idx.end(), {a, b, c});
    }
    // Hands its first `triangles` (all when negative) to `array`, which reads them in place.
    void AddTo(btTriangleIndexVertexArray& array, int triangles = -1) const {
        btIndexedMesh part;
        part.m_numTriangles = triangles < 0 ? static_cast<int>(idx.size() / 3) : triangles;
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(idx.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(v.size() / 3);
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(v.data());
        part.m_vertexStride = 3 * sizeof(float);
        array.addIndexedMesh(part, PHY_INTEGER);
    }
};

// A local box made beforehand is the one the tree finds for itself, and so is its whole tree.
TEST(MeshGrid, APremadeLocalBoxIsTheTreesOwn) {
    Terrain t;
    t.v[0] = -0.0f;  // a zero of either sign at the edge
    t.v[1] = 0.0f;
    const int stray = t.Vertex(500, 500, 500);  // no triangle uses it
    ASSERT_GT(stray, 0);
    btTriangleIndexVertexArray found, premade;
    t.AddTo(found);
    t.AddTo(premade);
    engine::physics3d::PremakeLocalBox(premade);
    ASSERT_TRUE(premade.hasPremadeAabb());
    MeshTree a(&found), b(&premade);
    // The parts to the bit (the padding past them is never set).
    EXPECT_EQ(std::memcmp(&a.getLocalAabbMin(), &b.getLocalAabbMin(), 3 * sizeof(btScalar)), 0);
    EXPECT_EQ(std::memcmp(&a.getLocalAabbMax(), &b.getLocalAabbMax(), 3 * sizeof(btScalar)), 0);
    const auto& na = a.getOptimizedBvh()->getQuantizedNodeArray();
    const auto& nb = b.getOptimizedBvh()->getQuantizedNodeArray();
    ASSERT_EQ(na.size(), nb.size());
    EXPECT_EQ(std::memcmp(&na[0], &nb[0], sizeof(na[0]) * static_cast<std::size_t>(na.size())), 0);
}

// The bridge's build makes the shape's own tree, node for node and header for header, for
// meshes of one triangle, a few, and enough for many subtrees.
TEST(MeshGrid, TheQuickBuildMakesTheShapesOwnTree) {
    Terrain t;
    for (int triangles : {1, 2, 7, 100, static_cast<int>(t.idx.size() / 3)}) {
        SCOPED_TRACE(std::to_string(triangles) + " triangles");
        btTriangleIndexVertexArray array;
        t.AddTo(array, triangles);
        MeshTree own(&array, false), quick(&array, true);
        btOptimizedBvh& a = *own.getOptimizedBvh();
        btOptimizedBvh& b = *quick.getOptimizedBvh();
        const auto& na = a.getQuantizedNodeArray();
        const auto& nb = b.getQuantizedNodeArray();
        ASSERT_EQ(na.size(), nb.size());
        EXPECT_EQ(std::memcmp(&na[0], &nb[0], sizeof(na[0]) * static_cast<std::size_t>(na.size())), 0);
        const auto& ha = a.getSubtreeInfoArray();
        const auto& hb = b.getSubtreeInfoArray();
        ASSERT_EQ(ha.size(), hb.size());
        for (int i = 0; i < ha.size(); ++i) {
            EXPECT_EQ(std::memcmp(ha[i].m_quantizedAabbMin, hb[i].m_quantizedAabbMin, sizeof(ha[i].m_quantizedAabbMin)), 0);
            EXPECT_EQ(std::memcmp(ha[i].m_quantizedAabbMax, hb[i].m_quantizedAabbMax, sizeof(ha[i].m_quantizedAabbMax)), 0);
            EXPECT_EQ(ha[i].m_rootNodeIndex, hb[i].m_rootNodeIndex);
            EXPECT_EQ(ha[i].m_subtreeSize, hb[i].m_subtreeSize);
        }
        EXPECT_GE(ha.size(), triangles > 200 ? 2 : 1);
    }
}

TEST(MeshGrid, BoxQueriesHandOverTheTreeWalksTriangles) {
    Terrain t;
    btTriangleIndexVertexArray array;
    t.AddTo(array);
    MeshTree tree(&array);
    const MeshRayGrid grid(tree);
    tree.grid = &grid;

    struct Box {
        btVector3 centre, half;
    };
    std::vector<Box> boxes;
    const btVector3 sizes[] = {{0.05f, 0.05f, 0.05f}, {0.4f, 0.3f, 0.4f}, {1.0f, 0.6f, 2.2f}, {2.5f, 1.0f, 2.5f},
                               {0.2f, 5.0f, 0.2f},    {6.0f, 0.5f, 0.3f}, {15.0f, 15.0f, 15.0f}};
    for (const btVector3& half : sizes)
        for (float x = -24.0f; x <= 26.0f; x += 2.3f)
            for (float z = -24.0f; z <= 26.0f; z += 3.1f)
                for (float y : {-1.5f, 0.0f, 0.75f, 2.0f, 6.5f}) boxes.push_back({{x, y, z}, half});
    int answered = 0, met = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const btVector3 low = boxes[i].centre - boxes[i].half, high = boxes[i].centre + boxes[i].half;
        Collect walk, fromGrid, throughTree;
        tree.btBvhTriangleMeshShape::processAllTriangles(&walk, low, high);
        tree.processAllTriangles(&throughTree, low, high);
        ASSERT_TRUE(throughTree.seen == walk.seen) << "box " << i << ": the tree's answer changed";
        if (!grid.Overlap(low, high, fromGrid)) {
            EXPECT_TRUE(fromGrid.seen.empty()) << "box " << i << ": declined after calls";
            continue;
        }
        ++answered;
        met += !walk.seen.empty();
        ASSERT_EQ(fromGrid.seen.size(), walk.seen.size()) << "box " << i;
        EXPECT_TRUE(fromGrid.seen == walk.seen) << "box " << i << ": other triangles or another order";
    }
    // Most boxes are small enough for the grid, and many of those meet triangles.
    EXPECT_GT(answered, static_cast<int>(boxes.size()) * 3 / 4);
    EXPECT_GT(met, answered / 3);

    // The world box kept for the identity pose is the one worked out, there and elsewhere, and
    // follows a change of margin.
    btTransform turned(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(3, -1, 2));
    for (int round = 0; round < 2; ++round) {
        for (const btTransform& pose : {btTransform::getIdentity(), turned}) {
            btVector3 kept[2], worked[2];
            tree.getAabb(pose, kept[0], kept[1]);
            tree.btTriangleMeshShape::getAabb(pose, worked[0], worked[1]);
            EXPECT_EQ(kept[0], worked[0]);
            EXPECT_EQ(kept[1], worked[1]);
        }
        tree.setMargin(0.5f);
    }
}

}  // namespace
