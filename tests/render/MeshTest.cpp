// Run-time meshes: bounds, refused triangles, in-place rewriting, and the winding of the
// built-in shapes (their faces must point outwards or back-face culling eats them).
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Builds small meshes by hand and from the built-in shapes, then checks what a caller can observe
// after each change: bounds, accepted indices, validity, storage address, version and id. Setting
// vertices leaves derived data alone, so a Recalculate call has to come before new bounds or
// normals are expected. Each test makes its own meshes, so no state passes between them.
TEST(Mesh, BoundsFollowTheVerticesWhenRecalculated) {
    Mesh m;
    const vec3 v[] = {{-1, 2, 0}, {3, -4, 1}, {0, 0, -2}};
    m.SetVertices(v);
    EXPECT_EQ(m.bounds().size(), vec3(0.0f)) << "bounds change only when recalculated";
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds().min(), vec3(-1, -4, -2));
    EXPECT_EQ(m.bounds().max(), vec3(3, 2, 1));
    // Midpoint of the box: (-1+3)/2 = 1, (-4+2)/2 = -1, (-2+1)/2 = -0.5, all exact in float, so
    // plain equality holds.
    EXPECT_EQ(m.bounds().center, vec3(1, -1, -0.5f));
    m.Clear();
    // With no vertices left, the result must be a zero box, not the old one.
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds().extents, vec3(0.0f));
}

TEST(Mesh, RefusesBadTrianglesAndKeepsTheOldOnes) {
    Mesh m;
    const vec3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.SetVertices(v);
    const int good[] = {0, 2, 1};
    const int notTriples[] = {0, 1};
    // Three entries, so the count is fine and only the -1 can cause the refusal.
    const int negative[] = {0, -1, 2};
    ASSERT_TRUE(m.SetTriangles(std::span<const int>(good)));
    EXPECT_FALSE(m.SetTriangles(std::span<const int>(notTriples)));
    EXPECT_NE(m.error().find("multiple of 3"), std::string::npos);
    EXPECT_FALSE(m.SetTriangles(std::span<const int>(negative)));
    EXPECT_EQ(m.triangles().size(), 3u) << "a refused set leaves the old triangles";
    EXPECT_TRUE(m.valid());
}

TEST(Mesh, IsInvalidOnceItsIndicesOutgrowTheVertices) {
    Mesh m;
    const vec3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.SetVertices(v);
    const int good[] = {0, 2, 1};
    ASSERT_TRUE(m.SetTriangles(std::span<const int>(good)));
    ASSERT_TRUE(m.valid());
    const vec3 two[] = {{0, 0, 0}, {1, 0, 0}};
    m.SetVertices(two);
    // Index 2 is now past the last vertex, 1. SetVertices keeps the triangles, and valid() reports
    // the mismatch.
    EXPECT_FALSE(m.valid());
}

TEST(Mesh, RewritingTheSameNumberOfVerticesKeepsTheStorage) {
    Mesh m;
    std::vector<vec3> outline(23, vec3(0.0f));
    m.SetVertices(outline);
    const vec3* storage = m.vertices().data();
    const auto version = m.version();
    for (int build = 0; build < 5; ++build) {
        for (auto& p : outline) p.x += 1.0f;
        m.SetVertices(outline);
    }
    EXPECT_EQ(m.vertices().data(), storage);
    // Five builds each add 1 to an x of 0, so the kept storage must also hold the newest values.
    EXPECT_EQ(m.vertices()[7].x, 5.0f);
    EXPECT_GT(m.version(), version);
    m.EditVertices()[0] = {9, 9, 9};
    m.MarkChanged();
    EXPECT_EQ(m.vertices().data(), storage);
}

TEST(Mesh, CopiesAreDistinctForTheRenderer) {
    Mesh a = Mesh::Quad();
    Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    const auto before = b.version();
    b = Mesh::Box(vec3(1.0f));
    EXPECT_GT(b.version(), before) << "an assigned mesh never reuses a version its upload had";
}

TEST(Mesh, BuiltInShapesFaceOutwardsAndNormalsFollowTheWinding) {
    const struct {
        const char* name;
        Mesh mesh;
    } shapes[] = {{"box", Mesh::Box({2, 1, 3})}, {"cylinder", Mesh::Cylinder(0.5f, 0.3f, 12)}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        const auto& v = s.mesh.vertices();
        const auto& t = s.mesh.triangles();
        ASSERT_TRUE(s.mesh.valid());
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            const vec3 centre = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            // The centroid works as an outward direction because both shapes are convex around the
            // origin. A triangle without area gives 0 and fails too.
            EXPECT_GT(glm::dot(n, centre), 0.0f) << "triangle " << i / 3 << " faces inwards";
        }
        Mesh copy = s.mesh;
        copy.RecalculateNormals();
        for (std::size_t i = 0; i < v.size(); ++i) EXPECT_GE(glm::dot(copy.normals()[i], v[i]), 0.0f);
    }
    // The quad faces a camera looking along +z.
    Mesh q = Mesh::Quad();
    q.RecalculateNormals();
    EXPECT_EQ(q.normals()[0], vec3(0, 0, -1));
}

}  // namespace
