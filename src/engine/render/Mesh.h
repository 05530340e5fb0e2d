#pragma once
// A run-time mesh: vertices with optional colours, texture coordinates and normals, and
// triangles as index triples. Triangles wind clockwise when seen from their front (the side
// a camera looking along +z sees of a triangle drawn in the xy plane, left to right along
// the top). Shared between renderers through std::shared_ptr; the renderer uploads it again
// whenever `version()` changes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Maths.h"

namespace engine {

// An axis-aligned box given by its centre and half size.
struct Bounds {
    vec3 center{0.0f};
    vec3 extents{0.0f};
    vec3 min() const { return center - extents; }
    vec3 max() const { return center + extents; }
    vec3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const vec3& lo, const vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

class Mesh {
public:
    Mesh() = default;

    // Copies the points; storage is reused when the count does not grow, so rewriting a mesh
    // of the same size never reallocates. Bounds are not recalculated (see RecalculateBounds).
    void SetVertices(std::span<const vec3> vertices);
    // Triangles as index triples into the vertices. False (and nothing changes) when the
    // count is not a multiple of 3 or an index is negative; `error()` says why.
    bool SetTriangles(std::span<const int> indices);
    bool SetTriangles(std::span<const std::uint32_t> indices);
    // Per-vertex attributes; empty clears them. Counts must match the vertices to be used.
    void SetColors(std::span<const Color> colors);
    void SetUVs(std::span<const vec2> uvs);
    void SetNormals(std::span<const vec3> normals);
    // Removes every vertex, triangle and attribute (storage is kept).
    void Clear();

    // Writable view of the vertices for in-place rewriting; call MarkChanged afterwards.
    std::span<vec3> EditVertices() { return vertices_; }
    void MarkChanged() {
        ++version_;
        ++positions_;
    }

    const std::vector<vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<vec2>& uvs() const { return uvs_; }
    const std::vector<vec3>& normals() const { return normals_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Box around the vertices, as of the last RecalculateBounds.
    const Bounds& bounds() const { return bounds_; }
    // The bounds were recalculated after the vertices last changed (views may skip the mesh
    // when its bounds are outside them).
    bool boundsCurrent() const { return boundsOf_ == positions_ && !vertices_.empty(); }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of its triangles' area-weighted
    // normals, pointing to the triangles' front side.
    void RecalculateNormals();

    // Every triangle index names an existing vertex.
    bool valid() const { return maxIndex_ < 0 || maxIndex_ < static_cast<long long>(vertices_.size()); }
    // Why the last SetTriangles was refused; empty when it was not.
    const std::string& error() const { return error_; }
    // Rises on every change; the renderer uploads again when it differs from what it has.
    std::uint64_t version() const { return version_.value; }
    // Unique for the life of the program; a copy gets its own.
    std::uint64_t id() const { return id_.value; }

    // A unit quad in the xy plane centred on the origin, facing -z (towards a default camera).
    static Mesh Quad(float width = 1.0f, float height = 1.0f);
    // A box centred on the origin with flat normals per face.
    static Mesh Box(const vec3& size);
    // A cylinder along the x axis (a wheel), `segments` around.
    static Mesh Cylinder(float radius, float width, int segments = 24);

private:
    std::vector<vec3> vertices_;
    std::vector<std::uint32_t> triangles_;
    std::vector<Color> colors_;
    std::vector<vec2> uvs_;
    std::vector<vec3> normals_;
    Bounds bounds_;
    long long maxIndex_ = -1;
    std::string error_;
    // Copying a mesh gives the copy a fresh id, and an assigned-to mesh a version it never
    // had, so a renderer's cached upload of either is never taken for the other.
    struct Id {
        std::uint64_t value;
        Id();
        Id(const Id&) : Id() {}
        Id& operator=(const Id&) { return *this; }
    };
    struct Version {
        std::uint64_t value = 1;
        Version() = default;
        Version(const Version& o) = default;
        Version& operator=(const Version& o) {
            value = (value > o.value ? value : o.value) + 1;
            return *this;
        }
        Version& operator++() {
            ++value;
            return *this;
        }
    };
    Version version_;
    std::uint64_t positions_ = 0;        // counts changes of the vertices
    std::uint64_t boundsOf_ = ~0ull;     // the count the bounds were worked out at
    Id id_;
};

}  // namespace engine
