#pragma once
// Looks at the user interface as the screen shows it now and lists what a player would see as
// broken:
// - a text cut off by the screen's edge or by a clipping rectangle, or a word cut across lines;
// - a widget (button, toggle, slider) reaching off the screen;
// - two graphics that overlap in part.
// Overlaps that layering means are left out by one rule: a graphic inside another one's
// rectangle (a label on its button, a row on its panel, a translucent veil over a page) is meant
// (but an opaque shape drawn over a text or widget hides it), and so is
// anything drawn by an object's descendants over the object itself, and the parts of one
// widget (a slider's handle on its track). What is drawn behind counts only when it is a text or
// a widget: a shape behind decorates (a divider under a caption, shapes making a picture), a
// shape in front covers. A text whose own backdrop is drawn over what
// it meets hides that there. Graphics wholly off the screen or scrolled out of their clipping
// rectangle are not seen and not looked at. Texts are measured by the
// extent of their lines, not their box, and fully transparent graphics are not looked at.
#include <string>
#include <vector>

#include "engine/ui/LayoutRect.h"

namespace engine {

class Runtime;
class SceneObject;

struct LayoutFinding {
    enum class Kind { ClippedText, OffScreen, Overlap };
    Kind kind;
    std::string first, second;  // the objects' paths from their canvas ("Canvas/Page/Label")
    UiRect firstRect, secondRect;  // in pixels, origin bottom-left
    std::string Describe() const;
};

// Every finding in the live canvases at the runtime's display size; with `within`, only among
// that object's descendants (a dialog over a screen is checked on its own).
std::vector<LayoutFinding> AuditLayout(Runtime& runtime, const SceneObject* within = nullptr);

}  // namespace engine
