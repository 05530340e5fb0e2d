/*
 * Writes a colour as text markup, clamping each channel before rounding it to a byte: 0.5 becomes
 * 80 in hex.
 */
#include "scenes/Palette.h"

#include <cmath>
#include <cstdio>

namespace scenes::palette {

std::string Tinted(Color color, std::string_view text) {
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    // Eight digits and the terminator fit.
    char hex[10];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    return "<color=#" + std::string(hex) + ">" + std::string(text) + "</color>";
}

}  // namespace scenes::palette
