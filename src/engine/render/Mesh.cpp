/*
 * Stores the points, triangles and attributes of a mesh and builds quads, boxes and cylinders.
 * Setters copy their input and raise the version that makes the renderer upload again; changed
 * points also raise a second counter, which marks the bounds stale until they are recalculated.
 * Indices are checked for count and sign on entry, while their fit to the vertices is left to
 * valid(), so points and triangles may be set in either order. The shape builders use the same
 * setters and finish with current bounds.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextMeshId{1};

template <class T>
void Assign(std::vector<T>& to, std::span<const T> from) {
    to.assign(from.begin(), from.end());  // reuses capacity when it suffices
}
}  // namespace

// The atomic step gives meshes built on different threads different ids, from 1 up; copy
// construction comes through here too.
Mesh::Id::Id() : value(g_nextMeshId.fetch_add(1)) {}

void Mesh::SetVertices(std::span<const vec3> vertices) {
    Assign(vertices_, vertices);
    ++version_;
    ++positions_;
}

bool Mesh::SetTriangles(std::span<const int> indices) {
    if (indices.size() % 3 != 0) {
        error_ = "triangle index count " + std::to_string(indices.size()) + " is not a multiple of 3";
        return false;
    }
    // The whole input is checked before anything is stored, so a refused call leaves the old
    // triangles in place. The largest index is kept for valid(): {0, 1, 2, 0, 2, 3} gives 3 and
    // needs at least four vertices, while an empty list gives -1 and fits any mesh.
    long long top = -1;
    for (int i : indices) {
        if (i < 0) {
            error_ = "negative triangle index " + std::to_string(i);
            return false;
        }
        top = std::max<long long>(top, i);
    }
    triangles_.resize(indices.size());
    std::copy(indices.begin(), indices.end(), triangles_.begin());
    maxIndex_ = top;
    error_.clear();
    ++version_;
    return true;
}

bool Mesh::SetTriangles(std::span<const std::uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        error_ = "triangle index count " + std::to_string(indices.size()) + " is not a multiple of 3";
        return false;
    }
    long long top = -1;
    for (std::uint32_t i : indices) top = std::max<long long>(top, i);
    Assign(triangles_, indices);
    maxIndex_ = top;
    error_.clear();
    ++version_;
    return true;
}

// Attributes leave the position counter alone, so current bounds stay current.
void Mesh::SetColors(std::span<const Color> colors) { Assign(colors_, colors); ++version_; }
void Mesh::SetUVs(std::span<const vec2> uvs) { Assign(uvs_, uvs); ++version_; }
void Mesh::SetNormals(std::span<const vec3> normals) { Assign(normals_, normals); ++version_; }

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    colors_.clear();
    uvs_.clear();
    normals_.clear();
    maxIndex_ = -1;
    bounds_ = {};
    ++version_;
    ++positions_;
}

void Mesh::RecalculateBounds() {
    // Noted before the empty check; boundsCurrent() still says no for a mesh without vertices.
    boundsOf_ = positions_;
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    vec3 lo = vertices_[0], hi = vertices_[0];
    for (const vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), vec3(0.0f));
    // Indices beyond the vertices would read and write outside the arrays below.
    if (!valid()) return;
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const std::uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Clockwise from the front in a left-handed frame: this cross product faces the viewer.
        const vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in the sum.
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (vec3& n : normals_) {
        const float len = glm::length(n);
        // Vertices that no triangle uses, or whose normals cancel out, have no direction to
        // normalise and face -z instead.
        n = len > 1e-12f ? n / len : vec3(0, 0, -1);
    }
    ++version_;
}

Mesh Mesh::Quad(float width, float height) {
    Mesh m;
    const float x = width * 0.5f, y = height * 0.5f;
    const vec3 v[] = {{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}};
    const vec2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const vec3 n[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const int tri[] = {0, 1, 2, 0, 2, 3};
    m.SetVertices(v);
    m.SetUVs(uv);
    m.SetNormals(n);
    m.SetTriangles(std::span<const int>(tri));
    m.RecalculateBounds();
    return m;
}

Mesh Mesh::Box(const vec3& size) {
    Mesh m;
    const vec3 h = size * 0.5f;
    std::vector<vec3> v, n;
    std::vector<vec2> uv;
    std::vector<int> tri;
    // Each face: outward normal, and two in-face axes u, w with cross(w, u) = normal, so the
    // corners (-u-w, -u+w, +u+w, +u-w) run clockwise seen from outside.
    const vec3 axes[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                             {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                             {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& f : axes) {
        const vec3 nrm = f[0], u = f[1], w = f[2];
        const int base = static_cast<int>(v.size());
        // The normal has one non-zero component, so this picks the half size along it. For size
        // (2, 4, 6) the +x face is centred at (1, 0, 0) and its first corner is (1, -2, -3).
        const vec3 c = nrm * h;
        const vec3 du = u * h, dw = w * h;
        v.push_back(c - du - dw);
        v.push_back(c - du + dw);
        v.push_back(c + du + dw);
        v.push_back(c + du - dw);
        for (int i = 0; i < 4; ++i) n.push_back(nrm);
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m.SetVertices(v);
    m.SetNormals(n);
    m.SetUVs(uv);
    m.SetTriangles(std::span<const int>(tri));
    m.RecalculateBounds();
    return m;
}

Mesh Mesh::Cylinder(float radius, float width, int segments) {
    Mesh m;
    // With fewer than three segments the shape has no volume, and at two the tread's midpoint
    // normal would have zero length.
    segments = std::max(segments, 3);
    std::vector<vec3> v, n;
    std::vector<int> tri;
    const float hx = width * 0.5f;
    for (int side = 0; side < 2; ++side) {  // caps: ring around a centre
        const float x = side == 0 ? -hx : hx;
        const vec3 nrm(side == 0 ? -1.0f : 1.0f, 0, 0);
        const int centre = static_cast<int>(v.size());
        v.push_back({x, 0, 0});
        n.push_back(nrm);
        for (int i = 0; i < segments; ++i) {
            const float a = 2.0f * maths::kPi * i / segments;
            v.push_back({x, std::cos(a) * radius, std::sin(a) * radius});
            n.push_back(nrm);
        }
        for (int i = 0; i < segments; ++i) {
            // The modulo joins the last segment to the ring's first vertex. The two caps list a
            // and b in opposite orders because they face opposite ways.
            const int a = centre + 1 + i, b = centre + 1 + (i + 1) % segments;
            if (side == 0) tri.insert(tri.end(), {centre, b, a});
            else tri.insert(tri.end(), {centre, a, b});
        }
    }
    // Tread vertices start after both caps, at 2 * (segments + 1), which is 50 for 24 segments.
    // They are not shared with the caps, whose normals point along x.
    const int ring = static_cast<int>(v.size());
    for (int i = 0; i < segments; ++i) {  // the tread, flat per quad for a crisp look
        const float a0 = 2.0f * maths::kPi * i / segments, a1 = 2.0f * maths::kPi * (i + 1) / segments;
        const vec3 p0(0, std::cos(a0) * radius, std::sin(a0) * radius), p1(0, std::cos(a1) * radius, std::sin(a1) * radius);
        const vec3 nrm = glm::normalize((p0 + p1) * 0.5f);
        const int base = ring + i * 4;
        v.insert(v.end(), {p0 + vec3(-hx, 0, 0), p0 + vec3(hx, 0, 0), p1 + vec3(hx, 0, 0), p1 + vec3(-hx, 0, 0)});
        for (int k = 0; k < 4; ++k) n.push_back(nrm);
        tri.insert(tri.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
    m.SetVertices(v);
    m.SetNormals(n);
    m.SetTriangles(std::span<const int>(tri));
    m.RecalculateBounds();
    return m;
}

}  // namespace engine
