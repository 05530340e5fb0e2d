#pragma once
// Where a sprite's picture shows anything, band of columns by band of columns, so that a
// software renderer, which shades every block a triangle touches, is not handed the picture's
// empty corners; and where the picture is one opaque colour, which needs no texture read.
//
// The picture is cut into bands of columns. At each cut between bands (and at both sides) the
// outline gives four rows, low to high: `bottom` and `top` hold every pixel of the two bands
// beside the cut that filtering can make visible, and between `solidLow` and `solidHigh` every
// pixel filtering reads, in both bands, is exactly `solid`. Trapezoids between neighbouring
// cuts therefore hold the whole visible picture, and their middle parts only `solid`.
#include <cstdint>
#include <vector>

#include "engine/render/Draw2D.h"

namespace engine {

struct SpriteOutline {
    struct Cut {
        int x = 0;  // texel column
        float bottom = 0.0f, solidLow = 0.0f, solidHigh = 0.0f, top = 0.0f;  // texel rows
    };
    std::vector<Cut> cuts;           // left to right, the first at 0 and the last at the width
    std::uint8_t solid[4] = {0, 0, 0, 0};  // RGBA of the solid middle
    bool hasSolid = false;           // false: solidLow == solidHigh everywhere

    // Texel area of the trapezoids that hold the visible picture, and of their solid middles.
    double Area() const;
    double SolidArea() const;
};

// The outline of `image`, filtered bilinearly (or by nearest texel) from its full-size level,
// with bands `bandWidth` texels wide (the last may be narrower).
SpriteOutline OutlineOf(const Image& image, int bandWidth);

}  // namespace engine
