#pragma once
// Base of everything a canvas draws (images, texts). A graphic lives on an object with a
// LayoutRect (added on first need) under a Canvas, and is drawn when it is enabled and its
// object is active in the hierarchy.
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

// What a graphic needs to fill its quads.
struct UiDrawContext {
    UiRect screen;                 // its rectangle in pixels
    vec2 pixelScale{1.0f};         // pixels per canvas unit along x and y, scales included
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // xmin, ymin, xmax, ymax in pixels
};

class UiVisual : public Component {
public:
    Color color = Color::White();  // multiplies the picture or the glyphs
    bool takesPointer = true;     // takes the pointer (hit tests stop at it)
    // Multiplies `color`; the widget that owns this graphic sets it from its state (pressed,
    // disabled, ...). Game code sets `color`.
    Color stateTint = Color::White();

    // Its layout rectangle (added when the object has none yet).
    LayoutRect* rectTransform();
    // `color` times `stateTint`.
    Color drawnColor() const { return color * stateTint; }

protected:
    friend class Canvas;
    void OnCreate() override { rectTransform(); }
    // Appends its quads, in pixels, to `list`.
    virtual void Populate(DrawList2D& list, const UiDrawContext& context) = 0;
};

}  // namespace engine
