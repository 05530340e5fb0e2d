#pragma once
// Looks at the user interface as the screen shows it now and lists what a player would see as
// broken:
// - a text cut off by the screen's edge or by a clipping rectangle, or a word cut across lines;
// - a widget (button, toggle, slider) reaching off the screen;
// - two graphics that overlap in part, one of them at least a text or a widget.
// Which overlaps layering means is decided by general rules, not by names:
// - a graphic wholly inside another one's rectangle is layered on it (a label on its button, a
//   row on its panel, a translucent veil over a page), unless it is a text or widget hidden
//   whole by an opaque shape drawn in front of it;
// - an object's descendants drawn over it, and the parts of one widget (a slider's handle on
//   its track), belong together;
// - a shape drawn behind a text or widget decorates it (a divider under a caption), and shapes
//   together make a picture; a shape in front covers;
// - a text whose own backdrop is drawn over what it meets hides that there.
// Texts are measured by their glyphs as drawn, not by their box. Fully transparent graphics,
// and graphics wholly off the screen or scrolled out of their clipping rectangle, are not seen.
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
