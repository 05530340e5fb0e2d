#pragma once
// The layout rectangle of a user-interface object. The scene object's transform parent chain
// is the layout chain: a rectangle is placed inside the rectangle of its nearest ancestor
// that has one, or inside the canvas. Canvas units are the canvas's reference pixels; the
// canvas's scale factor turns them into screen pixels (origin bottom-left, y up).
//
// Placement, the usual anchored model: the anchors are fractions of the parent rectangle; with
// equal anchors the size is `extraSize`, otherwise the size is the anchors' span plus
// `extraSize`. `anchorOffset` moves the pivot away from the anchor point interpolated at
// the pivot. The transform's local x/y scale scales the rectangle and its children about the
// pivot; its position and rotation are not used for layout.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"

namespace engine {

class Canvas;

// An axis-aligned rectangle, min bottom-left.
struct UiRect {
    vec2 min{0.0f}, max{0.0f};
    vec2 size() const { return max - min; }
    vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where a rectangle sits in its canvas: canvas point = offset + scale * local point, the local
// rectangle being relative to the pivot.
struct UiFrame {
    vec2 offset{0.0f};
    vec2 scale{1.0f};
    UiRect local;
    UiRect rect() const;  // in canvas units
};

// The anchored placement of a rectangle (the fields of LayoutRect of the same names).
struct Anchoring {
    vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    vec2 extraSize{100.0f};
    vec2 anchorOffset{0.0f};
};

class LayoutRect : public Component {
public:
    vec2 anchorMin{0.5f};          // fraction of the parent rectangle
    vec2 anchorMax{0.5f};
    vec2 pivot{0.5f};              // fraction of this rectangle
    vec2 extraSize{100.0f};        // canvas units
    vec2 anchorOffset{0.0f};   // canvas units, pivot from its anchor point
    bool clipChildren = false;     // descendants draw and take the pointer only inside this rectangle
    // Grows uniformly about its pivot until it covers the parent rectangle (a backdrop at its
    // picture's size that must fill any window shape); never shrinks.
    bool coverParent = false;
    // Where the rectangle goes instead while the screen is taller than wide: a layout made for a
    // landscape window reflows for a portrait one (a row of panels becomes a column, a title
    // narrows). Screen slides move `anchorOffset` only, so sliding screens keep none.
    std::optional<Anchoring> whenTall;

    // The x of the anchored position, in canvas units (what screen slides move).
    float offsetX() const { return anchorOffset.x; }
    void SetOffsetX(float x) { anchorOffset.x = x; }

    // Point anchors at `anchor`, pivot there too, centred `position` from it, size `size`.
    void Place(vec2 anchor, vec2 position, vec2 size);
    // Fills the parent, inset by the given canvas units on each side.
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

    // This rectangle's size in canvas units, before scale.
    vec2 size() const { return frame().local.size(); }
    // Where this rectangle sits in its canvas.
    UiFrame frame() const;
    // Its rectangle in canvas units, origin at the canvas's bottom-left.
    UiRect canvasRect() const { return frame().rect(); }
    // Its rectangle in screen pixels, origin bottom-left.
    UiRect screenRect() const;
    // The canvas this rectangle belongs to (its own object's, or the nearest ancestor's), or null.
    Canvas* canvas() const;

    // This rectangle's frame inside `parent` (the canvas walk passes frames down).
    UiFrame Resolve(const UiFrame& parent) const;
    // The frame this rectangle is laid out in: the nearest ancestor rectangle's, or the canvas's.
    UiFrame ParentFrame() const;
};

}  // namespace engine
