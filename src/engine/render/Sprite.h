#pragma once
// A picture placed in the world: an image, how many of its pixels make one world unit, and
// the pivot (0..1 across the picture) that sits on the object's position.
#include <cstdint>
#include <memory>

#include "engine/core/Maths.h"
#include "engine/render/Draw2D.h"
#include "engine/render/SpriteOutline.h"

namespace engine {

struct Sprite {
    std::shared_ptr<const Image> image;
    float pixelsPerUnit = 100.0f;
    vec2 pivot{0.5f, 0.5f};

    // Size in world units at scale 1.
    vec2 size() const {
        if (!image || pixelsPerUnit <= 0.0f) return vec2(0.0f);
        return vec2(static_cast<float>(image->width), static_cast<float>(image->height)) / pixelsPerUnit;
    }
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Image> image, float pixelsPerUnit = 100.0f,
                                          vec2 pivot = vec2(0.5f)) {
        auto s = std::make_shared<Sprite>();
        s->image = std::move(image);
        s->pixelsPerUnit = pixelsPerUnit;
        s->pivot = pivot;
        return s;
    }
    // Where the picture shows (SpriteOutline.h): worked out when first asked, and again when the
    // picture is replaced or changes.
    const SpriteOutline& Outline() const;

private:
    mutable std::shared_ptr<const Image> outlined_;  // the picture `outline_` is of
    mutable std::uint32_t outlinedVersion_ = 0;
    mutable SpriteOutline outline_;
};

}  // namespace engine
