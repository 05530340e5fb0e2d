/*
 * Turns hex text into a colour and blends two colours, with t held to 0..1 so the result never
 * overshoots either end.
 */
#include "engine/core/Color.h"

#include <algorithm>

namespace engine {

bool Color::Parse(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // At most eight digits pass, so v fits its 32 bits.
    if (text.size() != 6 && text.size() != 8) return false;
    std::uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    // Six digits mean opaque: FF8000 becomes 0xFF8000FF.
    if (text.size() == 6) v = (v << 8) | 0xFF;
    out = Hex(v);
    return true;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
