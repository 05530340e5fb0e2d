#pragma once
// The root of a user-interface tree. It scales canvas units to screen pixels from a reference
// resolution, and draws its descendants' graphics as an overlay over the scene, in hierarchy
// order (later siblings in front). Descendants that carry a canvas of their own are drawn by
// that canvas. Enabling a canvas makes sure the scene has an event system.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

class UiVisual;

enum class CanvasScaleMode {
    ConstantPixelSize,  // one canvas unit is `constantScale` pixels
    ScaleWithScreen,    // canvas units follow the reference resolution, blended by matchWidthOrHeight
    // The reference resolution always fits whole: scaled by the screen's side that is shorter
    // relative to it, so any window shape only adds room along the other side (a tall window
    // gives a taller canvas; nothing laid out for the reference is cut off or squeezed).
    FitReference,
};

class Canvas : public Component, public Overlay {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreen;
    vec2 referenceResolution{1280.0f, 720.0f};  // canvas units that fill the screen at match
    // Used instead of referenceResolution while the screen is taller than wide, by canvases
    // whose layouts reflow for portrait (LayoutRect::whenTall); 0: none.
    vec2 tallReference{0.0f};
    // 0 matches the screen width, 1 its height, between them a logarithmic blend.
    float matchWidthOrHeight = 0.5f;
    float constantScale = 1.0f;    // pixels per canvas unit in ConstantPixelSize mode
    int drawOrder = 0;          // higher canvases draw in front and take the pointer first
    bool renderOverEverything = false;  // in front of every canvas without it, whatever its order

    // Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // The canvas's size in canvas units.
    vec2 size() const;
    // The frame the canvas's direct children are laid out in.
    UiFrame rootFrame() const;

    // The topmost pointer-taking graphic under a screen point (pixels), or null.
    UiVisual* Raycast(vec2 screenPoint) const;

    // Overlay: sorting order, and the quads of every visible graphic.
    int OverlayOrder() const override;
    void DrawOverlay(DrawList2D& list, int screenWidth, int screenHeight) override;

    // Visits the graphics it draws, back to front, with their frame and the clip rectangle in
    // pixels (xmin, ymin, xmax, ymax) that clipping ancestors put on them.
    using Visitor = std::function<void(UiVisual&, const UiFrame&, const glm::vec4& clip)>;
    void Walk(const Visitor& visit) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void WalkObject(SceneObject& o, const UiFrame& frame, const glm::vec4& clip, const Visitor& visit) const;
};

}  // namespace engine
