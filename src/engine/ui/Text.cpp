#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/FontLibrary.h"

namespace engine {

FontFace* Text::face() { return FontLibrary::Of(runtime()).Face(bold ? FontStyle::Bold : FontStyle::Regular); }

const TextLayout& Text::layout() {
    const vec2 box = rectTransform()->size();
    const Key& k = key_;
    if (valid_ && k.text == text && k.fontSize == fontSize && k.lineSpacing == lineSpacing && k.minSize == minSize &&
        k.maxSize == maxSize && k.bold == bold && k.wrap == wrap && k.richText == richText && k.bestFit == bestFit &&
        k.fitWidth == fitWidth &&
        k.alignment == alignment && k.color == color && k.box == box)
        return layout_;  // compared field by field: no copy of the text on the frame path
    key_ = Key{text, fontSize, lineSpacing, minSize, maxSize, bold, wrap, richText, bestFit, fitWidth, alignment, color, box};
    valid_ = true;
    TextStyle style;
    style.fontSize = fontSize;
    style.alignment = alignment;
    style.lineSpacing = lineSpacing;
    style.wrap = wrap;
    style.richText = richText;
    style.color = color;
    FontFace* f = face();
    if (bestFit) style.fontSize = BestFitSize(f, text, style, box, minSize, maxSize);
    layout_ = LayoutText(f, text, style, box);
    if (!bestFit && fitWidth && box.x > 0.0f) {
        auto tooWide = [&box](const TextLayout& l) {
            if (l.wordBroken) return true;
            for (float w : l.lineWidths)
                if (w > box.x + 1e-3f) return true;
            return false;
        };
        // Steps of about 5% from an estimate: a handful of layouts, and only when the text changes.
        while (tooWide(layout_) && style.fontSize > minSize) {
            float widest = 0.0f;
            for (float w : layout_.lineWidths) widest = std::max(widest, w);
            const float estimate = widest > box.x ? style.fontSize * box.x / widest : style.fontSize;
            style.fontSize = std::max(minSize, std::min(std::floor(style.fontSize * 0.95f), std::floor(estimate)));
            layout_ = LayoutText(f, text, style, box);
        }
    }
    return layout_;
}

bool Text::InkBounds(const UiDrawContext& ctx, UiRect& bounds) {
    const TextLayout& l = layout();
    FontFace* f = face();
    if (!f) return false;
    // The pixel size and placement Populate uses, without building quads.
    const float ideal = l.fontSize * ctx.pixelScale.y;
    const int px = std::max(1, static_cast<int>(std::lround(ideal)));
    const float k = ideal / static_cast<float>(px);
    bool any = false;
    for (const LaidGlyph& g : l.glyphs) {
        const AtlasGlyph* a = f->Glyph(px, g.codepoint);
        if (!a) continue;
        const vec2 lo = glm::floor(ctx.screen.min + g.pen * ctx.pixelScale + 0.5f) + a->offset * k;
        const vec2 hi = lo + a->size * k;
        bounds = any ? UiRect{glm::min(bounds.min, lo), glm::max(bounds.max, hi)} : UiRect{lo, hi};
        any = true;
    }
    return any;
}

void Text::Populate(DrawList2D& list, const UiDrawContext& ctx) {
    const TextLayout& l = layout();
    FontFace* f = face();
    if (!f || l.glyphs.empty()) return;
    const float ideal = l.fontSize * ctx.pixelScale.y;
    const int px = std::max(1, static_cast<int>(std::lround(ideal)));
    // Rasterise first: a growing atlas moves the UVs of glyphs already placed in it.
    for (const LaidGlyph& g : l.glyphs) f->Glyph(px, g.codepoint);
    const std::shared_ptr<const Image> atlas = f->AtlasImage(px);
    const float k = ideal / static_cast<float>(px);
    const Color tint = stateTint;
    auto glyphs = [&](vec2 offset, const Color* flat) {
        for (const LaidGlyph& g : l.glyphs) {
            const AtlasGlyph* a = f->Glyph(px, g.codepoint);
            if (!a) continue;
            Quad2D q;
            const vec2 pen = ctx.screen.min + g.pen * ctx.pixelScale + offset;
            q.min = glm::floor(vec2(pen.x, pen.y) + 0.5f) + a->offset * k;
            q.max = q.min + a->size * k;
            q.uvMin = a->uvMin;
            q.uvMax = a->uvMax;
            q.color = flat ? Color(flat->r, flat->g, flat->b, flat->a * g.color.a * tint.a) : g.color * tint;
            q.image = atlas;
            q.clip = ctx.clip;
            if (q.color.a > 0.0f) list.Add(q);
        }
    };
    struct Layer {
        vec2 offset;
        const Color* color;
    };
    // One quad per glyph for layers of one colour, each stamped where its own quad would sit.
    auto halos = [&](std::span<const Layer> group, const Color& color) {
        std::vector<std::vector<ivec2>> shifts(l.glyphs.size());
        for (std::size_t n = 0; n < l.glyphs.size(); ++n) {
            const vec2 pen = glm::floor(ctx.screen.min + l.glyphs[n].pen * ctx.pixelScale + 0.5f);
            for (const auto& layer : group)
                shifts[n].push_back(ivec2(glm::floor(ctx.screen.min + l.glyphs[n].pen * ctx.pixelScale + layer.offset + 0.5f) - pen));
            f->Halo(px, l.glyphs[n].codepoint, shifts[n], color.a);  // all first: the atlas may grow
        }
        const std::shared_ptr<const Image> image = f->HaloImage(px, color.a);
        for (std::size_t n = 0; n < l.glyphs.size(); ++n) {
            const LaidGlyph& g = l.glyphs[n];
            const AtlasGlyph* a = f->Halo(px, g.codepoint, shifts[n], color.a);
            if (!a) continue;
            Quad2D q;
            q.min = glm::floor(ctx.screen.min + g.pen * ctx.pixelScale + 0.5f) + a->offset * k;
            q.max = q.min + a->size * k;
            q.uvMin = a->uvMin;
            q.uvMax = a->uvMax;
            q.color = Color(color.r, color.g, color.b, g.color.a * tint.a);  // the halo holds the layers' opacity
            q.image = image;
            q.clip = ctx.clip;
            if (q.color.a > 0.0f) list.Add(q);
        }
    };
    // The layers under the glyphs: the shadow, then eight copies around each glyph at least a
    // pixel out for the outline. Neighbouring layers of one colour are merged into a halo per
    // glyph, one quad where there were as many as layers: a software renderer shades each.
    std::vector<Layer> layers;
    if (shadowColor.a > 0.0f) layers.push_back({shadowOffset * ctx.pixelScale, &shadowColor});
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        const vec2 w = glm::max(vec2(outlineWidth) * ctx.pixelScale, vec2(1.0f));
        for (const vec2 d : {vec2(-1, -1), vec2(0, -1), vec2(1, -1), vec2(-1, 0), vec2(1, 0), vec2(-1, 1), vec2(0, 1), vec2(1, 1)})
            layers.push_back({d * w, &outlineColor});
    }
    for (std::size_t i = 0; i < layers.size();) {
        std::size_t end = i + 1;
        while (end < layers.size() && *layers[end].color == *layers[i].color) ++end;
        if (end - i == 1) glyphs(layers[i].offset, layers[i].color);
        else halos(std::span<const Layer>(layers).subspan(i, end - i), *layers[i].color);
        i = end;
    }
    glyphs(vec2(0.0f), nullptr);
}

}  // namespace engine
