/*
 * Turns the surfaces a drawer adds into draw items for one camera pass. Meshes outside the view
 * are dropped; quads and strips write into the vertex and index arrays that the whole frame
 * shares, so their indices and offsets count from the start of those arrays. An item then goes to
 * the pass's opaque or transparent list. Separately, cover quads are kept as screen rectangles,
 * and the height they fill from the bottom is worked out from those added so far. Drawers join the
 * render service when enabled and leave it when disabled.
 */
#include "engine/render/Drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderService.h"

namespace engine {

namespace {
// Clamping first keeps out-of-range colours from wrapping in the byte; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(maths::Clamp01(v) * 255.0f)); }
}  // namespace

void DynamicVertex::SetColor(const Color& c) {
    color[0] = ToByte(c.r);
    color[1] = ToByte(c.g);
    color[2] = ToByte(c.b);
    color[3] = ToByte(c.a);
}

FrameBuilder::FrameBuilder(RenderFrame& frame, CameraPass& pass) : frame_(frame), pass_(pass) {
    // The sides of the view volume from its matrix: rows 3 +- 0, 1, 2.
    const glm::mat4& m = pass.view.viewProjection;
    // glm stores columns first, so m[column][row] is gathered across the columns to get rows.
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    // A point is inside when -w <= x <= w, that is w + x >= 0 and w - x >= 0, and likewise for y
    // and z. The planes are not normalised, which is enough for tests of sign.
    for (int i = 0; i < 3; ++i) {
        planes_[2 * i] = row[3] + row[i];
        planes_[2 * i + 1] = row[3] - row[i];
    }
}

// Errs towards drawing: a box is rejected only when it lies wholly behind a single plane, so one
// just past a corner of the view may still pass.
bool FrameBuilder::InView(const Mesh& mesh, const glm::mat4& model) const {
    if (!mesh.boundsCurrent()) return true;  // bounds that may be stale prove nothing
    const Bounds& b = mesh.bounds();
    const vec3 centre = vec3(model * glm::vec4(b.center, 1.0f));
    // The box's axes in the world, each as long as its half-size.
    const vec3 axes[3] = {vec3(model[0]) * b.extents.x, vec3(model[1]) * b.extents.y, vec3(model[2]) * b.extents.z};
    for (const glm::vec4& p : planes_) {
        const vec3 n(p);
        // The farthest the box extends along n, in the same unnormalised scale as the centre's
        // distance. With the centre at -2, a reach of 1 gives -1 and culls, while a reach of 3
        // gives 1 and keeps the mesh.
        const float reach = std::abs(glm::dot(n, axes[0])) + std::abs(glm::dot(n, axes[1])) + std::abs(glm::dot(n, axes[2]));
        if (glm::dot(n, centre) + p.w + reach < 0.0f) return false;
    }
    return true;
}

void FrameBuilder::Push(DrawItem&& item) {
    // Counted over both lists before the push, so numbers rise in order of adding across the pass:
    // after 3 opaque and 2 transparent items the next gets 5.
    item.sequence = static_cast<std::uint32_t>(pass_.opaque.size() + pass_.transparent.size());
    (item.blend() ? pass_.transparent : pass_.opaque).push_back(std::move(item));
}

void FrameBuilder::AddMesh(const std::shared_ptr<const Mesh>& mesh, const Material& material, const glm::mat4& model,
                           int drawOrder) {
    if (!InView(*mesh, model)) return;
    DrawItem item;
    item.mesh = mesh;
    item.texture = material.texture;
    item.model = model;
    item.color = material.color();
    item.color2 = material.GetColor("_Color2");
    item.shading = material.shading;
    item.cull = !material.doubleSided && material.shading != Shading::SkyGradient;
    // Heights in the mesh's own space, before `model` is applied.
    item.gradientBottom = mesh->bounds().min().y;
    item.gradientTop = mesh->bounds().max().y;
    item.drawOrder = drawOrder;
    // Depth is taken at the model's origin, not at the centre of its bounds.
    item.viewDepth = DepthOf(vec3(model[3]));
    Push(std::move(item));
}

DynamicVertex* FrameBuilder::AddDynamic(int vertexCount, int indexCount, const Material* material,
                                        std::shared_ptr<const Image> texture, Color tint, int drawOrder,
                                        const vec3& sortPoint) {
    DrawItem item;
    // The item claims its index range before it is written: the caller must append exactly
    // indexCount indices next, before another dynamic item is added.
    item.firstIndex = static_cast<std::uint32_t>(frame_.indices.size());
    item.indexCount = static_cast<std::uint32_t>(indexCount);
    item.shading = material ? material->shading : Shading::Sprite;
    // The caller's texture wins over the material's.
    item.texture = texture ? std::move(texture) : (material ? material->texture : nullptr);
    item.color = (material ? material->color() : Color::White()) * tint;
    item.color2 = material ? material->GetColor("_Color2") : Color::White();
    item.cull = false;
    item.drawOrder = drawOrder;
    item.viewDepth = DepthOf(sortPoint);
    Push(std::move(item));
    const std::size_t first = frame_.vertices.size();
    frame_.vertices.resize(first + static_cast<std::size_t>(vertexCount));
    return frame_.vertices.data() + first;
}

DynamicVertex* FrameBuilder::AddQuads(int count, const Material* material, std::shared_ptr<const Image> texture,
                                      Color tint, int drawOrder, const vec3& sortPoint) {
    // Nothing is added for an empty batch, so callers must expect null.
    if (count <= 0) return nullptr;
    // Read before AddDynamic grows the array, as it is the new batch's first vertex.
    const auto base = static_cast<std::uint32_t>(frame_.vertices.size());
    DynamicVertex* v = AddDynamic(count * 4, count * 6, material, std::move(texture), tint, drawOrder, sortPoint);
    for (int q = 0; q < count; ++q) {
        const std::uint32_t b = base + static_cast<std::uint32_t>(q) * 4;
        // With base 8, the second quad has b = 12 and gives 12, 13, 14 and 12, 14, 15. Only the
        // index array grows here, so v stays valid.
        frame_.indices.insert(frame_.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    return v;
}

DynamicVertex* FrameBuilder::AddStrip(int points, const Material* material, std::shared_ptr<const Image> texture,
                                      Color tint, int drawOrder, const vec3& sortPoint) {
    if (points < 2) return nullptr;
    const auto base = static_cast<std::uint32_t>(frame_.vertices.size());
    DynamicVertex* v =
        AddDynamic(points * 2, (points - 1) * 6, material, std::move(texture), tint, drawOrder, sortPoint);
    for (int i = 0; i + 1 < points; ++i) {
        const std::uint32_t b = base + static_cast<std::uint32_t>(i) * 2;
        // Joins each pair to the next: three points make 6 vertices and 12 indices, the second
        // segment being 2, 3, 5 and 2, 5, 4.
        frame_.indices.insert(frame_.indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    return v;
}

void FrameBuilder::AddCover(const vec3 corners[4]) {
    vec3 ndc[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 q = pass_.view.viewProjection * glm::vec4(corners[i], 1.0f);
        // At or behind the camera's plane the division would fail or mirror the point, so the
        // whole quad is given up.
        if (q.w <= 0.0f) return;
        ndc[i] = vec3(q) / q.w;
        if (ndc[i].z < -1.0f || ndc[i].z > 1.0f) return;  // clipped away, so it covers nothing
    }
    // Sides (corners 0-1 and 3-2) upright on screen: the rectangle between them and between
    // the higher bottom and the lower top is inside.
    constexpr float kUpright = 1e-5f;
    if (std::abs(ndc[0].x - ndc[1].x) > kUpright || std::abs(ndc[3].x - ndc[2].x) > kUpright) return;
    Cover c;
    c.x0 = std::max(-1.0f, std::min(ndc[0].x, ndc[3].x));
    c.x1 = std::min(1.0f, std::max(ndc[0].x, ndc[3].x));
    // With sides from -1.2 to 0.3 and from -1.1 to 0.5, the rectangle kept runs from -1.1 to 0.3.
    c.y0 = std::max(std::min(ndc[0].y, ndc[1].y), std::min(ndc[3].y, ndc[2].y));
    c.y1 = std::min(std::max(ndc[0].y, ndc[1].y), std::max(ndc[3].y, ndc[2].y));
    if (c.x0 < c.x1 && c.y0 < c.y1) covers_.push_back(c);
}

float FrameBuilder::CoveredFromBottom() {
    if (covers_.empty()) return -1.0f;
    std::sort(covers_.begin(), covers_.end(), [](const Cover& a, const Cover& b) { return a.y0 < b.y0; });
    // The covers' sides cut the width into spans each cover holds whole or not at all.
    std::vector<float> cuts{-1.0f, 1.0f};
    for (const Cover& c : covers_) cuts.insert(cuts.end(), {c.x0, c.x1});
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    float floor = 1.0f;
    for (std::size_t i = 0; i + 1 < cuts.size() && floor > -1.0f; ++i) {
        // No cover begins or ends inside a span, so its midpoint speaks for all of it.
        const float mid = 0.5f * (cuts[i] + cuts[i + 1]);
        // Up from the bottom over covers that start where the height reached so far ends.
        float height = -1.0f;
        for (const Cover& c : covers_) {
            // Sorted by y0, later covers start at least as high, so the gap cannot be closed.
            // Full-width covers -1 to -0.4 and -0.5 to 0.2 reach 0.2; were the second to start at
            // -0.3, the height would stay -0.4.
            if (c.y0 > height) break;
            if (c.x0 <= mid && mid <= c.x1) height = std::max(height, c.y1);
        }
        // The lowest span decides, and starting from 1 caps the result at the top of the view.
        floor = std::min(floor, height);
    }
    return floor;
}

void Drawer::OnEnabled() { RenderService::Of(runtime()).Add(this); }

void Drawer::OnDisabled() {
    if (auto* s = runtime().GetService<RenderService>()) s->Remove(this);
}

}  // namespace engine
