#pragma once
// Helpers for scene builders: one call per widget, fields set before the components'
// OnCreate. Every widget is a child object under `parent` (a canvas or another widget).
//
//   Canvas* canvas = ui::CreateCanvas(runtime, "Canvas_Menu");
//   Button* play = ui::CreateButton(*canvas->object(), "Btn_Play",
//                                   ui::Placement::At({0.5f, 0.5f}, {0, -40}, {260, 72}), "Play");
//   play->onClick.Add(this, [this] { StartGame(); });
//   Text* label = play->object()->transform()->Find("txt")->object()->GetComponent<Text>();
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Maths.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace engine::ui {

// Placement of a new rectangle (see LayoutRect).
struct Placement {
    vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    vec2 position{0.0f};  // anchored position, canvas units
    vec2 size{100.0f};    // size delta, canvas units

    // A point anchor (fraction of the parent) with the rectangle centred `position` from it.
    static Placement At(vec2 anchor, vec2 position, vec2 size);
    // The whole parent, inset on each side by canvas units.
    static Placement Fill(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    void ApplyTo(LayoutRect& r) const;
    Anchoring anchoring() const;
};

// Where a widget goes instead while the screen is taller than wide (LayoutRect::whenTall).
void PlaceWhenTall(Component& widget, const Placement& place);

// Colours and sizes the helpers give new widgets.
struct Theme {
    Color panel{0.10f, 0.12f, 0.18f, 0.92f};
    Color button{0.18f, 0.47f, 0.93f, 1.0f};
    Color label = Color::White();
    Color track{1.0f, 1.0f, 1.0f, 0.25f};
    Color accent{1.0f, 0.78f, 0.2f, 1.0f};
    float cornerRadius = 14.0f;  // picture pixels
    float fontSize = 28.0f;      // canvas units
};

// A canvas object at the scene's root that always holds `referenceResolution` whole
// (CanvasScaleMode::FitReference).
Canvas* CreateCanvas(Runtime& runtime, std::string name, int drawOrder = 0,
                     vec2 referenceResolution = vec2(1280.0f, 720.0f));
// An empty rectangle (a group or page).
LayoutRect* CreateRect(SceneObject& parent, std::string name, const Placement& place);
// A plain or pictured rectangle; `sliceBorder` > 0 draws the picture sliced.
UiImage* CreateImage(SceneObject& parent, std::string name, const Placement& place, Color color,
                     std::shared_ptr<const Image> picture = nullptr, float sliceBorder = 0.0f);
// A rounded panel in the theme's panel colour.
UiImage* CreatePanel(SceneObject& parent, std::string name, const Placement& place, const Theme& theme = {});
Text* CreateText(SceneObject& parent, std::string name, const Placement& place, std::string text,
                 float fontSize = 28.0f, TextAnchor alignment = TextAnchor::MiddleCenter,
                 Color color = Color::White());
// A rounded button with a centred label in a child object named `labelName`.
Button* CreateButton(SceneObject& parent, std::string name, const Placement& place, std::string label,
                     const Theme& theme = {}, std::string labelName = "txt");
// A box with a checkmark, and a label to its right in a child named "txt".
Toggle* CreateToggle(SceneObject& parent, std::string name, const Placement& place, std::string label, bool on,
                     const Theme& theme = {});
// A track with a fill and a round handle.
Slider* CreateSlider(SceneObject& parent, std::string name, const Placement& place, float minValue, float maxValue,
                     float value, const Theme& theme = {});

}  // namespace engine::ui
