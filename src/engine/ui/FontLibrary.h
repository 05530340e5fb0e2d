#pragma once
// Fonts for texts: a system font found through fontconfig, read with a TrueType rasteriser.
// Metrics (advances, kerning, ascent) come straight from the font file at any size, so text
// layout works headless; glyph bitmaps are rasterised only when a text is drawn, into one
// coverage atlas per pixel size that grows when new glyphs no longer fit.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Maths.h"
#include "engine/core/Runtime.h"
#include "engine/render/Draw2D.h"

namespace engine {

enum class FontStyle { Regular, Bold };

// A rasterised glyph: where it is in the atlas and how it sits on the pen position.
struct AtlasGlyph {
    vec2 uvMin{0.0f}, uvMax{0.0f};  // in the atlas image (0,0 bottom-left)
    vec2 offset{0.0f};  // pixels from the pen position on the baseline to the bitmap's bottom-left
    vec2 size{0.0f};    // pixels
};

class FontFace {
public:
    // Reads a TrueType file; null (and `error`) when it cannot be read or parsed.
    static std::unique_ptr<FontFace> Load(const std::string& path, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const;
    // Metrics at an em size of `size` units (the result is in the same units).
    float Ascent(float size) const;   // above the baseline, positive
    float Descent(float size) const;  // below the baseline, negative
    float LineHeight(float size) const;  // ascent - descent + line gap
    float Advance(char32_t codepoint, float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;

    // The glyph of `codepoint` rasterised at an em size of `pixelSize` pixels (4..256),
    // rasterised on first use; null when it has nothing to draw (spaces).
    const AtlasGlyph* Glyph(int pixelSize, char32_t codepoint);
    // The atlas image of `pixelSize` (created on first use); its version rises when it changes.
    std::shared_ptr<const Image> AtlasImage(int pixelSize);
    // The glyph stamped at each of `shifts` (whole pixels, y up) in one colour of opacity
    // `alpha` (in 1/255 steps), merged the way that many copies drawn in turn blend: what each
    // lets through multiplies. One quad of the colour at full opacity then draws them all.
    // Its offset and size are the stamped area's; null when there is nothing to draw.
    const AtlasGlyph* Halo(int pixelSize, char32_t codepoint, std::span<const ivec2> shifts, float alpha);
    // The atlas image the halos of that pixel size and opacity are in.
    std::shared_ptr<const Image> HaloImage(int pixelSize, float alpha);
    // How many times atlases were rasterised into (a new size, or new glyphs that needed room).
    int atlasBuilds() const;

private:
    FontFace();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The runtime's fonts, one regular and one bold face, loaded on first use.
class FontLibrary final : public Service {
public:
    explicit FontLibrary(Log& log) : log_(log) {}
    ~FontLibrary() override;
    // The runtime's library, created on first use.
    static FontLibrary& Of(Runtime& runtime);

    // The face of a style; null when no font file was found (logged once per style).
    FontFace* Face(FontStyle style);
    // Family asked of fontconfig; change it before the first Face call.
    std::string family = "DejaVu Sans";

    // A font file of `family` (bold or regular) through fontconfig; empty when none matches.
    static std::string FindFontFile(std::string_view family, bool bold);

private:
    Log& log_;
    std::unique_ptr<FontFace> faces_[2];
    FontFace* resolved_[2] = {nullptr, nullptr};  // the bold slot may point at the regular face
    bool tried_[2] = {false, false};
};

// Decodes one UTF-8 character at `i` and moves `i` past it; malformed bytes give U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace engine
