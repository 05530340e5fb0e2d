#include "engine/render/SpriteDrawer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// A solid part smaller than this on screen is not worth a draw of its own.
constexpr float kSolidPixels = 4096.0f;

// Pixels of the view per texel along the sprite's width and height; zero where the sprite may
// be read from a smaller level of its picture (drawn smaller than its pixels), whose filtering
// reaches further than the outline holds.
vec2 PixelsPerTexel(const CameraView& view, const vec3 c[4], const Image& img) {
    if (!view.orthographic) return vec2(0.0f);
    auto pixels = [&](const vec3& p) {
        const glm::vec4 q = view.viewProjection * glm::vec4(p, 1.0f);
        return vec2(q.x / q.w * 0.5f * static_cast<float>(view.width), q.y / q.w * 0.5f * static_cast<float>(view.height));
    };
    const vec2 o = pixels(c[0]);
    const vec2 perTexel(glm::length(pixels(c[3]) - o) / static_cast<float>(img.width),
                        glm::length(pixels(c[1]) - o) / static_cast<float>(img.height));
    // A margin for the filtering's own estimate of the scale.
    return std::min(perTexel.x, perTexel.y) >= 1.02f ? perTexel : vec2(0.0f);
}

}  // namespace

const SpriteOutline& Sprite::Outline() const {
    if (!image) {
        outlined_.reset();
        outline_ = {};
    } else if (outlined_ != image || outlinedVersion_ != image->version) {
        // Some 64 bands: close enough to the shape, few enough vertices.
        outline_ = OutlineOf(*image, std::max(4, (image->width + 63) / 64));
        outlined_ = image;
        outlinedVersion_ = image->version;
    }
    return outline_;
}

void SpriteDrawer::Corners(vec3 out[4]) const {
    const vec2 size = sprite ? sprite->size() : vec2(0.0f);
    const vec2 pivot = sprite ? sprite->pivot : vec2(0.5f);
    const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    const glm::mat4 m = transform()->localToWorld();
    out[0] = vec3(m * vec4(x0, y0, 0, 1));
    out[1] = vec3(m * vec4(x0, y1, 0, 1));
    out[2] = vec3(m * vec4(x1, y1, 0, 1));
    out[3] = vec3(m * vec4(x1, y0, 0, 1));
}

void SpriteDrawer::Collect(FrameBuilder& out) {
    if (!sprite || !sprite->image || sprite->image->width <= 0) return;
    vec3 c[4];
    Corners(c);
    // A plain sprite drawn at least as large as its pixels is drawn as its outline.
    const bool plain = !material || (material->shading == Shading::Sprite && !material->texture);
    const vec2 perTexel = plain ? PixelsPerTexel(out.view(), c, *sprite->image) : vec2(0.0f);
    if (perTexel.x > 0.0f) {
        CollectOutline(out, perTexel.x * perTexel.y);
        return;
    }
    DynamicVertex* v = out.AddQuads(1, material.get(), sprite->image, Color::White(), drawOrder, transform()->position());
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const vec2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = c[i];
        v[i].uv = uv[i];
        v[i].SetColor(color);
    }
}

void SpriteDrawer::CollectOutline(FrameBuilder& out, float pixelsPerTexelArea) {
    const SpriteOutline& o = sprite->Outline();
    const Image& img = *sprite->image;
    const vec2 size = sprite->size();
    const float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    const glm::mat4 m = transform()->localToWorld();
    // Texel (tx, ty) placed as the whole quad would place it, so that cuts shared by
    // neighbouring trapezoids are the very same points.
    auto place = [&](DynamicVertex& v, int tx, float ty, const Color& c) {
        const float fx = static_cast<float>(tx) / w, fy = ty / h;
        const float lx = x0 + (flipX ? 1.0f - fx : fx) * size.x, ly = y0 + (flipY ? 1.0f - fy : fy) * size.y;
        v.position = vec3(m * vec4(lx, ly, 0, 1));
        v.uv = {fx, fy};
        v.SetColor(c);
    };
    using Row = float SpriteOutline::Cut::*;
    // The trapezoids between rows `low` and `high` of neighbouring cuts, leaving out empty ones.
    auto emit = [&](std::vector<std::pair<Row, Row>> parts, std::shared_ptr<const Image> texture, const Color& c,
                    bool covers) {
        int count = 0;
        for (std::size_t k = 0; k + 1 < o.cuts.size(); ++k)
            for (const auto& [low, high] : parts)
                if (o.cuts[k].*low < o.cuts[k].*high || o.cuts[k + 1].*low < o.cuts[k + 1].*high) ++count;
        if (count == 0) return;
        DynamicVertex* v = out.AddQuads(count, material.get(), std::move(texture), Color::White(), drawOrder,
                                        transform()->position());
        for (std::size_t k = 0; k + 1 < o.cuts.size(); ++k)
            for (const auto& [low, high] : parts) {
                const SpriteOutline::Cut &a = o.cuts[k], &b = o.cuts[k + 1];
                if (!(a.*low < a.*high || b.*low < b.*high)) continue;
                place(v[0], a.x, a.*low, c);
                place(v[1], a.x, a.*high, c);
                place(v[2], b.x, b.*high, c);
                place(v[3], b.x, b.*low, c);
                if (covers) {
                    const vec3 corners[4] = {v[0].position, v[1].position, v[2].position, v[3].position};
                    out.AddCover(corners);
                }
                v += 4;
            }
    };
    using Cut = SpriteOutline::Cut;
    // A solid part large enough is drawn without the picture: no texel is read for it.
    if (o.hasSolid && static_cast<float>(o.SolidArea()) * pixelsPerTexelArea >= kSolidPixels) {
        const Color solid(o.solid[0] / 255.0f, o.solid[1] / 255.0f, o.solid[2] / 255.0f, o.solid[3] / 255.0f);
        // Opaque, it hides what was drawn before it, the sky too.
        emit({{&Cut::solidLow, &Cut::solidHigh}}, nullptr, solid * color, color.a >= 1.0f);
        emit({{&Cut::bottom, &Cut::solidLow}, {&Cut::solidHigh, &Cut::top}}, sprite->image, color, false);
    } else {
        emit({{&Cut::bottom, &Cut::top}}, sprite->image, color, false);
    }
}

}  // namespace engine
