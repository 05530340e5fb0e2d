/*
 * Turns a string into positioned glyphs and searches for a font size that fits a box. LayoutText
 * decodes the text into coloured characters, splits them into index ranges, one per line, measures
 * each range and then walks it again to place the pens. Heights count up from the bottom of the
 * box, so lines step down from a top edge. BestFitSize runs a whole layout for each size it tries.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextMarkup.h"

namespace engine {

namespace {

struct Char {
    char32_t cp;
    Color color;
};

// Sums the advances in [a, b) and the kerning between neighbours inside it. The first character
// gets no kerning, since the one before it is not part of the range.
float Measure(const FontFace& face, const std::vector<Char>& chars, std::size_t a, std::size_t b, float size,
              bool trimTrailingSpaces) {
    if (trimTrailingSpaces)
        while (b > a && chars[b - 1].cp == U' ') --b;
    float x = 0.0f;
    for (std::size_t i = a; i < b; ++i) {
        if (i > a) x += face.Kerning(chars[i - 1].cp, chars[i].cp, size);
        x += face.Advance(chars[i].cp, size);
    }
    return x;
}

}  // namespace

TextLayout LayoutText(const FontFace* face, std::string_view text, const TextStyle& style, vec2 box) {
    TextLayout out;
    out.fontSize = style.fontSize;
    if (!face || style.fontSize <= 0.0f || text.empty()) return out;
    const float size = style.fontSize;

    std::vector<Char> chars;
    chars.reserve(text.size());
    auto add = [&](std::string_view s, const Color& c) {
        for (std::size_t i = 0; i < s.size();) {
            const char32_t cp = NextCodepoint(s, i);
            // Carriage returns are dropped, so CR LF breaks a line once, and a tab becomes one
            // space, at which a line can wrap.
            if (cp != U'\r') chars.push_back({cp == U'\t' ? U' ' : cp, c});
        }
    };
    if (style.richText)
        for (const TextRun& run : ParseMarkup(text, style.color)) add(run.text, run.color);
    else
        add(text, style.color);

    // Greedy line breaking: at the last space that keeps the line inside the width, or before
    // the character that overflows when a word is longer than the width.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    const bool wrap = style.wrap && box.x > 0.0f;
    std::size_t start = 0, lastSpace = std::string::npos;
    float x = 0.0f;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].cp;
        if (c == U'\n') {
            lines.emplace_back(start, i);
            start = i + 1;
            x = 0.0f;
            lastSpace = std::string::npos;
            continue;
        }
        const float adv = face->Advance(c, size) + (i > start ? face->Kerning(chars[i - 1].cp, c, size) : 0.0f);
        // A space does not trigger a break: it may hang past the edge, and trailing ones are left
        // out of the line's width. Requiring i > start keeps at least one character on a line, so
        // a box narrower than a glyph still makes progress.
        if (wrap && c != U' ' && i > start && x + adv > box.x) {
            if (lastSpace != std::string::npos) {
                lines.emplace_back(start, lastSpace);
                // The space at the break belongs to neither line.
                start = lastSpace + 1;
            } else {
                lines.emplace_back(start, i);
                start = i;
                out.wordBroken = true;
            }
            lastSpace = std::string::npos;
            // Measured afresh, as the characters since the break now open the new line and the
            // first of them loses its kerning.
            x = Measure(*face, chars, start, i + 1, size, false);
            continue;
        }
        if (c == U' ') lastSpace = i;
        x += adv;
    }
    // Added even when empty: text ending in a line break gets one more line, and lines.size() - 1
    // below cannot wrap around.
    lines.emplace_back(start, chars.size());

    const float ascent = face->Ascent(size), descent = face->Descent(size);
    const float step = face->LineHeight(size) * style.lineSpacing;
    // Descent is negative below the baseline: ascent 19, descent -5, a step of 28 and three lines
    // give 24 + 56 = 80.
    const float height = (ascent - descent) + step * static_cast<float>(lines.size() - 1);
    float width = 0.0f;
    for (auto [a, b] : lines) {
        out.lineWidths.push_back(Measure(*face, chars, a, b, size, true));
        width = std::max(width, out.lineWidths.back());
    }
    out.size = vec2(width, height);

    const int a = static_cast<int>(style.alignment);
    // Relies on TextAnchor listing its values in rows of three: MiddleRight is 5, so column 2 and
    // row 1.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // A block 80 high in a box 100 high has its top at 100, 90 or 80 for the three rows.
    const float top = row == 0 ? box.y : row == 1 ? (box.y + height) * 0.5f : height;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float w = out.lineWidths[l];
        float pen = column == 0 ? 0.0f : column == 1 ? (box.x - w) * 0.5f : box.x - w;
        const float baseline = top - ascent - step * static_cast<float>(l);
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
            if (i > lines[l].first) pen += face->Kerning(chars[i - 1].cp, chars[i].cp, size);
            if (chars[i].cp != U' ') out.glyphs.push_back({chars[i].cp, vec2(pen, baseline), chars[i].color});
            pen += face->Advance(chars[i].cp, size);
        }
    }
    return out;
}

float BestFitSize(const FontFace* face, std::string_view text, TextStyle style, vec2 box, float minSize, float maxSize) {
    int lo = static_cast<int>(std::ceil(std::max(1.0f, std::min(minSize, maxSize))));
    int hi = static_cast<int>(std::floor(std::max(minSize, maxSize)));
    if (!face || hi < lo) return static_cast<float>(lo);
    auto fits = [&](int s) {
        style.fontSize = static_cast<float>(s);
        const TextLayout l = LayoutText(face, text, style, box);
        return l.size.y <= box.y + 1e-3f && (style.wrap || l.size.x <= box.x + 1e-3f) &&
               std::all_of(l.lineWidths.begin(), l.lineWidths.end(), [&](float w) { return w <= box.x + 1e-3f; });
    };
    if (!fits(lo)) return static_cast<float>(lo);
    while (lo < hi) {  // largest size that fits
        // Rounded up, because otherwise lo = mid would make no progress once hi is lo + 1. From 10
        // to 40 the first try is 25, and if that fits the next is 33. The halving counts on
        // smaller sizes fitting whenever a larger one does.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return static_cast<float>(lo);
}

}  // namespace engine
