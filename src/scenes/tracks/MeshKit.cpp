/*
 * Collects triangles as parallel lists of positions, normals and colours, and cuts finished meshes
 * into a grid of smaller ones. The box, cone and prism shapes are broken down into Quad and
 * Triangle calls, and Triangle alone appends to the lists, so winding and normals are settled in
 * one place. Build hands the lists to a mesh and empties them for the next one. SplitIntoPieces
 * works on built meshes: a first pass picks a piece for each triangle and a second copies the
 * corners across.
 */
#include "scenes/tracks/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace scenes {

using engine::vec3;

// Adds room on top of what is already held, with three entries per triangle in each list because
// corners are not shared here. A full Box needs 12 triangles, or 10 without its bottom.
void MeshKit::Reserve(std::size_t triangles) {
    vertices_.reserve(vertices_.size() + triangles * 3);
    normals_.reserve(normals_.size() + triangles * 3);
    colors_.reserve(colors_.size() + triangles * 3);
    indices_.reserve(indices_.size() + triangles * 3);
}

// Appends three vertices with one common normal, which gives the faceted look. The normal comes
// from the cross product of two edges.
void MeshKit::Triangle(const vec3& a, const vec3& b, const vec3& c, const engine::Color& color, const vec3& facing) {
    vec3 n = glm::cross(b - a, c - a);
    const float l = glm::length(n);
    // The length is twice the triangle's area; near zero there is no direction to normalise.
    // Nothing is appended then, so a shape may yield fewer triangles than its faces suggest.
    if (l < 1e-9f) return;  // degenerate
    n /= l;
    // A zero `facing` fails the first test and leaves the order as given. Otherwise a normal
    // pointing away from it swaps b and c and is negated; the two must change together, or the
    // lighting would disagree with the visible side.
    const bool flip = glm::dot(facing, facing) > 0.0f && glm::dot(n, facing) < 0.0f;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back(a);
    vertices_.push_back(flip ? c : b);
    vertices_.push_back(flip ? b : c);
    for (int i = 0; i < 3; ++i) {
        normals_.push_back(flip ? -n : n);
        colors_.push_back(color);
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void MeshKit::Quad(const vec3& a, const vec3& b, const vec3& c, const vec3& d, const engine::Color& color,
                   const vec3& facing) {
    vec3 f = facing;
    // Without a direction from the caller, the sum of both halves' normals is used, so that the
    // two triangles of a bent quad face the same way.
    if (glm::dot(f, f) == 0.0f) f = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    Triangle(a, b, c, color, f);
    Triangle(a, c, d, color, f);
}

void MeshKit::Box(const vec3& center, const vec3& size, const engine::Color& color, const engine::quat& rotation,
                  bool bottom) {
    const vec3 h = size * 0.5f;
    // Takes corner signs of -1 or 1 and gives the turned corner in the world. The faces below pass
    // their outward direction to Quad, so their corner order need only run round the edge.
    auto p = [&](float x, float y, float z) { return center + rotation * vec3(x * h.x, y * h.y, z * h.z); };
    const vec3 up = rotation * vec3(0, 1, 0), right = rotation * vec3(1, 0, 0), fwd = rotation * vec3(0, 0, 1);
    Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color, up);
    if (bottom) Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), color, -up);
    Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), color, right);
    Quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color, -right);
    Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color, fwd);
    Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), color, -fwd);
}

void MeshKit::TaperedBox(const vec3& center, const vec3& size, float taper, float drop, const engine::Color& color,
                         const engine::quat& rotation) {
    const vec3 h = size * 0.5f;
    const float front = 1.0f - taper;
    // Corners: bottom four as a box; the top front pair pulled in and down.
    auto p = [&](float x, float y, float z) {
        float sx = x, sy = y;
        if (y > 0.0f && z > 0.0f) {
            sx *= front;
            // `drop` is a length, while sy is a fraction of the half height, hence the factor 2.
            // With size.y 0.5 and drop 0.1, sy is 0.6 and the corner sits at 0.15 instead of 0.25
            // above the centre. The max avoids a division by zero for a flat box.
            sy = 1.0f - 2.0f * drop / std::max(size.y, 1e-4f);
        }
        return center + rotation * vec3(sx * h.x, sy * h.y, z * h.z);
    };
    const vec3 up = rotation * vec3(0, 1, 0), right = rotation * vec3(1, 0, 0), fwd = rotation * vec3(0, 0, 1);
    Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color, up);
    Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), color, -up);
    // With a taper the upper front corner leaves the plane of this side, so its two triangles get
    // slightly different normals.
    Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), color, right);
    Quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color, -right);
    Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color, fwd);
    Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), color, -fwd);
}

// Makes the sloping sides and no base, so the cone is open from below. `twistDegrees` turns it
// about its upright axis.
void MeshKit::Cone(const vec3& base, float radius, float height, int sides, const engine::Color& color,
                   float twistDegrees) {
    const vec3 tip = base + vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        // The cast comes first, as dividing two ints would give 0 for each side.
        const float a0 = (static_cast<float>(i) / sides * 360.0f + twistDegrees) * engine::maths::kDeg2Rad;
        const float a1 = (static_cast<float>(i + 1) / sides * 360.0f + twistDegrees) * engine::maths::kDeg2Rad;
        const vec3 p0 = base + vec3(std::cos(a0) * radius, 0, std::sin(a0) * radius);
        const vec3 p1 = base + vec3(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        // Points outwards and up, square to the slope of a round cone: radius 2 and height 4 give
        // 2 out and 1 up, against a slope of 2 in and 4 up. Triangle uses just its sign, so the
        // small error of flat sides doesn't matter.
        const vec3 out = (p0 + p1) * 0.5f - base + vec3(0, radius * radius / std::max(height, 0.01f), 0);
        Triangle(p0, p1, tip, color, out);
    }
}

// Walls and a top made as a fan around the centre; there is no face underneath.
void MeshKit::Prism(const vec3& base, float radius, float height, int sides, const engine::Color& color) {
    const vec3 up(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = static_cast<float>(i) / sides * 2.0f * engine::maths::kPi;
        const float a1 = static_cast<float>(i + 1) / sides * 2.0f * engine::maths::kPi;
        const vec3 p0 = base + vec3(std::cos(a0) * radius, 0, std::sin(a0) * radius);
        const vec3 p1 = base + vec3(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        Quad(p0, p1, p1 + up, p0 + up, color, (p0 + p1) * 0.5f - base);
        Triangle(p0 + up, p1 + up, base + up, color, vec3(0, 1, 0));
    }
}

engine::Mesh MeshKit::Build() {
    engine::Mesh m;
    m.SetVertices(vertices_);
    m.SetNormals(normals_);
    m.SetColors(colors_);
    m.SetTriangles(std::span<const std::uint32_t>(indices_));
    m.RecalculateBounds();
    // All four lists must be emptied together, since Triangle numbers its corners from the size of
    // vertices_.
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    indices_.clear();
    return m;
}

namespace {

// Bit for bit, so that a shared corner gives the renderer exactly what each of its own did.
template <typename T>
bool Same(const T& a, const T& b) {
    // Comparing bytes treats 0.0 and -0.0 as different; the cost is one more vertex, not a wrong
    // picture.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

std::vector<engine::Mesh> SplitIntoPieces(std::span<const engine::Mesh* const> meshes, int cells) {
    cells = std::max(cells, 1);
    vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const engine::Mesh* m : meshes)
        for (const vec3& p : m->vertices()) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // The floor avoids a division by zero when everything lies on one line in x or z.
    const vec3 span = glm::max(hi - lo, vec3(1e-3f));
    struct Piece {
        std::vector<vec3> vertices, normals;
        std::vector<engine::Color> colors;
        std::vector<std::uint32_t> indices;
    };
    std::vector<Piece> pieces(static_cast<std::size_t>(cells * cells));
    // Each triangle's piece, found first so that every piece is sized once.
    std::vector<int> where;
    std::vector<std::size_t> corners(pieces.size(), 0);
    for (const engine::Mesh* m : meshes) {
        const auto& v = m->vertices();
        const auto& t = m->triangles();
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const vec3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            // With lo.x -100, a span of 200 and 4 cells, a middle at x = 50 gives 150 / 200 * 4 =
            // 3. A middle right on the far edge would give 4, which the clamp brings back to 3.
            const int x = std::clamp(static_cast<int>((mid.x - lo.x) / span.x * cells), 0, cells - 1);
            const int z = std::clamp(static_cast<int>((mid.z - lo.z) / span.z * cells), 0, cells - 1);
            where.push_back(z * cells + x);
            // Exact for the indices, and an upper limit for the vertices, as shared corners are
            // stored once.
            corners[static_cast<std::size_t>(z * cells + x)] += 3;
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        pieces[i].vertices.reserve(corners[i]);
        pieces[i].normals.reserve(corners[i]);
        pieces[i].colors.reserve(corners[i]);
        pieces[i].indices.reserve(corners[i]);
    }
    // Steps through `where`, so this pass must visit meshes and triangles in the same order and
    // with the same loop condition as the first.
    std::size_t next = 0;
    for (const engine::Mesh* m : meshes) {
        const auto& v = m->vertices();
        const auto& n = m->normals();
        const auto& c = m->colors();
        const auto& t = m->triangles();
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            Piece& p = pieces[static_cast<std::size_t>(where[next++])];
            // The previous triangle of the piece, whose corners this one may share (a quad's
            // two halves share two).
            const std::size_t last = p.indices.size() >= 3 ? p.indices.size() - 3 : p.indices.size();
            // Taken before this triangle's own indices are added, so that the search covers the
            // previous triangle alone.
            const std::size_t lastEnd = p.indices.size();
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t j = t[i + static_cast<std::size_t>(k)];
                // A mesh may come with fewer normals or colours than vertices; the gaps are filled
                // with straight up and white.
                const vec3 normal = j < n.size() ? n[j] : vec3(0, 1, 0);
                const engine::Color color = j < c.size() ? c[j] : engine::Color::White();
                // Starts as the number a new vertex would get. For a flat quad a, b, c, then a, c,
                // d, the indices become 0, 1, 2 and 0, 2, 3: four vertices instead of six.
                std::uint32_t at = static_cast<std::uint32_t>(p.vertices.size());
                for (std::size_t q = last; q < lastEnd; ++q) {
                    const std::uint32_t o = p.indices[q];
                    if (Same(p.vertices[o], v[j]) && Same(p.normals[o], normal) && Same(p.colors[o], color)) {
                        at = o;
                        break;
                    }
                }
                p.indices.push_back(at);
                // A number below the size means a shared corner was found, so no vertex is added.
                if (at < p.vertices.size()) continue;
                p.vertices.push_back(v[j]);
                p.normals.push_back(normal);
                p.colors.push_back(color);
            }
        }
    }
    std::vector<engine::Mesh> out;
    out.reserve(pieces.size());  // a mesh is copied, not moved, when the vector grows
    for (Piece& p : pieces) {
        if (p.indices.empty()) continue;
        engine::Mesh& m = out.emplace_back();
        m.SetVertices(p.vertices);
        m.SetNormals(p.normals);
        m.SetColors(p.colors);
        m.SetTriangles(std::span<const std::uint32_t>(p.indices));
        m.RecalculateBounds();
    }
    return out;
}

}  // namespace scenes
