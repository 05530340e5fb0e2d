#pragma once
// Where a sprite's picture shows anything, band of columns by band of columns, so that a
// software renderer, which shades every block a triangle touches, is not handed the picture's
// empty parts; and where the picture is one flat value (a colour and alpha), which needs no
// texture read.
//
// Each band holds, bottom to top, spans of rows that together hold every pixel of the band
// that filtering can make visible: spans where every texel filtering reads is one flat value,
// and spans between them that need the picture. `cuts` describe trapezoids over the same
// bands that share their corners with their neighbours (for sprites turned on screen, whose
// band sides would not meet exactly).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/Draw2D.h"

namespace engine {

struct SpriteOutline {
    using Value = std::array<std::uint8_t, 4>;  // RGBA
    struct Span {
        float low = 0.0f, high = 0.0f;  // texel rows
        int flat = -1;                  // index into `flats`, or -1: drawn from the picture
    };
    struct Band {
        int x0 = 0, x1 = 0;       // texel columns [x0, x1)
        std::vector<Span> spans;  // bottom to top, each starting where the last ends
    };
    struct Cut {
        int x = 0;                          // texel column
        float bottom = 0.0f, top = 0.0f;    // texel rows
    };
    std::vector<Band> bands;  // left to right over the whole width
    std::vector<Cut> cuts;    // at both sides of every band
    std::vector<Value> flats;

    // Texel area of the bands' spans, and of the flat ones among them.
    double Area() const;
    double FlatArea() const;
};

// The outline of `image`, filtered bilinearly (or by nearest texel) from its full-size level,
// with bands `bandWidth` texels wide (the last may be narrower).
SpriteOutline OutlineOf(const Image& image, int bandWidth);

}  // namespace engine
