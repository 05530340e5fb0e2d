#pragma once
// A text in a rectangle, in the system font, with the colour markup
// `<color=#RRGGBBAA>…</color>`. The layout is kept until the text, its settings or its
// rectangle change. Without a font file the text lays out as empty and draws nothing.
#include <string>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiVisual.h"

namespace engine {

class FontFace;

class Text : public UiVisual {
public:
    Text() { takesPointer = false; }  // labels do not take the pointer from what is under them

    std::string text;              // UTF-8, with markup when `richText`
    float fontSize = 24.0f;        // em size in canvas units
    bool bold = false;             // the bold face (titles)
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;      // multiple of the font's line height
    bool wrap = true;              // break lines to fit the rectangle's width
    bool richText = true;          // read the colour markup
    bool bestFit = false;          // shrink or grow the size to fit the rectangle
    // Shrink (never grow) below fontSize, down to minSize, while a line is wider than the
    // rectangle or a word would be cut across lines: a label always fits its box's width.
    bool fitWidth = true;
    float minSize = 10.0f;         // best-fit range and the smallest fitWidth shrinks to, canvas units
    float maxSize = 40.0f;
    // A drop shadow drawn under the glyphs (none while transparent): keeps a label readable
    // over a busy 3D view. The offset is in canvas units, y up.
    Color shadowColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    vec2 shadowOffset{2.0f, -2.0f};
    // An outline around every glyph (none while its width is 0), canvas units: a figure over
    // sand or snow keeps its edge where a shadow alone leaves one side bare.
    Color outlineColor = Color(0.0f, 0.0f, 0.0f, 0.9f);
    float outlineWidth = 0.0f;

    // The layout for the current text and rectangle, in canvas units (computed when stale).
    const TextLayout& layout();
    // Width and height the laid-out text takes, in canvas units.
    vec2 preferredSize() { return layout().size; }
    int lineCount() { return layout().lineCount(); }
    // The face this text uses; null when no font was found.
    FontFace* face();
    // The bounds of the glyphs as they are drawn in `context`'s rectangle, in pixels; false
    // when nothing is drawn.
    bool InkBounds(const UiDrawContext& context, UiRect& bounds);

protected:
    void Populate(DrawList2D& list, const UiDrawContext& context) override;

private:
    struct Key {
        std::string text;
        float fontSize, lineSpacing, minSize, maxSize;
        bool bold, wrap, richText, bestFit, fitWidth;
        TextAnchor alignment;
        Color color;
        vec2 box;
    };
    Key key_{};
    bool valid_ = false;
    TextLayout layout_;
};

}  // namespace engine
