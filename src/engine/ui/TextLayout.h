#pragma once
// Lays a text out in a rectangle: colour markup, explicit line breaks, word wrapping, line
// spacing and one of nine alignments. Works on font metrics only, so it runs headless.
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Maths.h"

namespace engine {

class FontFace;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    float fontSize = 24.0f;     // em size in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;   // multiple of the font's line height
    bool wrap = true;           // break lines at spaces (or inside long words) to fit the width
    bool richText = true;       // read `<color=…>` markup
    Color color = Color::White();  // the colour outside colour tags
};

// One glyph placed: its pen position on the baseline, in canvas units from the rectangle's
// bottom-left corner.
struct LaidGlyph {
    char32_t codepoint;
    vec2 pen;
    Color color;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;  // spaces and line breaks are not listed
    std::vector<float> lineWidths;  // canvas units, trailing spaces left out
    vec2 size{0.0f};                // the laid-out block: widest line, and first ascent to last descent
    float fontSize = 0.0f;          // the em size used
    bool wordBroken = false;        // a word longer than the width was cut across lines
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

// Lays `text` out in a box of `box` canvas units; nothing when `face` is null.
TextLayout LayoutText(const FontFace* face, std::string_view text, const TextStyle& style, vec2 box);

// The largest whole em size in [minSize, maxSize] whose layout fits `box` (the smallest when
// none fits).
float BestFitSize(const FontFace* face, std::string_view text, TextStyle style, vec2 box, float minSize, float maxSize);

}  // namespace engine
