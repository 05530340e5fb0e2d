#include "engine/render/SpriteDrawer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// Flat parts smaller than this on screen are not worth a draw of their own.
constexpr float kFlatPixels = 4096.0f;

struct OnScreen {
    vec2 pixelsPerTexel{0.0f};  // along the sprite's width and height; zero: not drawn as its outline
    bool upright = false;       // sides exactly upright and level on screen
};

// How the view shows the sprite. Zero pixels per texel where the sprite may be read from a
// smaller level of its picture (drawn smaller than its pixels), whose filtering reaches further
// than the outline holds.
OnScreen Placing(const CameraView& view, const vec3 c[4], const Image& img) {
    OnScreen s;
    if (!view.orthographic) return s;
    vec2 p[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 q = view.viewProjection * glm::vec4(c[i], 1.0f);
        p[i] = vec2(q.x / q.w * 0.5f * static_cast<float>(view.width), q.y / q.w * 0.5f * static_cast<float>(view.height));
    }
    const vec2 perTexel(glm::length(p[3] - p[0]) / static_cast<float>(img.width),
                        glm::length(p[1] - p[0]) / static_cast<float>(img.height));
    // A margin for the filtering's own estimate of the scale.
    if (std::min(perTexel.x, perTexel.y) < 1.02f) return s;
    s.pixelsPerTexel = perTexel;
    // Exactly: then every column of texels lands on one column of the screen, and neighbouring
    // bands' sides meet without a gap whatever their heights.
    s.upright = p[0].x == p[1].x && p[3].x == p[2].x && p[0].y == p[3].y && p[1].y == p[2].y;
    return s;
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
    const OnScreen placing = plain ? Placing(out.view(), c, *sprite->image) : OnScreen{};
    if (placing.pixelsPerTexel.x > 0.0f) {
        CollectOutline(out, placing.upright, placing.pixelsPerTexel.x * placing.pixelsPerTexel.y);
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

void SpriteDrawer::CollectOutline(FrameBuilder& out, bool upright, float pixelsPerTexelArea) {
    const SpriteOutline& o = sprite->Outline();
    const Image& img = *sprite->image;
    const vec2 size = sprite->size();
    const float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    const glm::mat4 m = transform()->localToWorld();
    // Texel (tx, ty) placed as the whole quad would place it, so that corners shared by
    // neighbouring parts are the very same points.
    auto place = [&](DynamicVertex& v, int tx, float ty, const Color& c) {
        const float fx = static_cast<float>(tx) / w, fy = ty / h;
        const float lx = x0 + (flipX ? 1.0f - fx : fx) * size.x, ly = y0 + (flipY ? 1.0f - fy : fy) * size.y;
        v.position = vec3(m * vec4(lx, ly, 0, 1));
        v.uv = {fx, fy};
        v.SetColor(c);
    };
    if (!upright) {
        // Turned on screen: trapezoids that share their corners, all from the picture.
        int count = 0;
        for (std::size_t k = 0; k + 1 < o.cuts.size(); ++k) count += o.cuts[k].bottom < o.cuts[k].top || o.cuts[k + 1].bottom < o.cuts[k + 1].top;
        if (count == 0) return;
        DynamicVertex* v = out.AddQuads(count, material.get(), sprite->image, Color::White(), drawOrder, transform()->position());
        for (std::size_t k = 0; k + 1 < o.cuts.size(); ++k) {
            const SpriteOutline::Cut &a = o.cuts[k], &b = o.cuts[k + 1];
            if (!(a.bottom < a.top || b.bottom < b.top)) continue;
            place(v[0], a.x, a.bottom, color);
            place(v[1], a.x, a.top, color);
            place(v[2], b.x, b.top, color);
            place(v[3], b.x, b.bottom, color);
            v += 4;
        }
        return;
    }
    // Upright: a rectangle per span. Flat spans, if there are enough of them, are drawn without
    // the picture (no texel is read for them), in their value times the tint.
    const bool flats = static_cast<float>(o.FlatArea()) * pixelsPerTexelArea >= kFlatPixels;
    const float materialAlpha = material ? material->color().a : 1.0f;
    auto emit = [&](bool flat) {
        int count = 0;
        for (const auto& band : o.bands)
            for (const auto& span : band.spans) count += (span.flat >= 0 && flats) == flat;
        if (count == 0) return;
        DynamicVertex* v = out.AddQuads(count, material.get(), flat ? nullptr : sprite->image, Color::White(), drawOrder,
                                        transform()->position());
        for (const auto& band : o.bands)
            for (const auto& span : band.spans) {
                if ((span.flat >= 0 && flats) != flat) continue;
                Color c = color;
                if (flat) {
                    const SpriteOutline::Value& f = o.flats[static_cast<std::size_t>(span.flat)];
                    c = Color(f[0] / 255.0f, f[1] / 255.0f, f[2] / 255.0f, f[3] / 255.0f) * color;
                }
                place(v[0], band.x0, span.low, c);
                place(v[1], band.x0, span.high, c);
                place(v[2], band.x1, span.high, c);
                place(v[3], band.x1, span.low, c);
                // Opaque, it hides what was drawn before it, the sky too.
                if (flat && c.a * materialAlpha >= 1.0f) {
                    const vec3 corners[4] = {v[0].position, v[1].position, v[2].position, v[3].position};
                    out.AddCover(corners);
                }
                v += 4;
            }
    };
    emit(true);
    emit(false);
}

}  // namespace engine
