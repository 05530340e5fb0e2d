/*
 * A small colour value of four floats, opaque white by default, that can be built from numbers, a
 * packed integer or text. Parse goes through Hex, so both give equal colours for the same digits.
 */
#pragma once
// Linear RGBA colour, components 0..1.
#include <cstdint>
#include <string_view>

namespace engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0xRRGGBBAA.
    static constexpr Color Hex(std::uint32_t rgba) {
        // Each byte is divided by 255: 0xFF8000FF gives 1, about 0.502, 0 and 1.
        return {((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f,
                (rgba & 0xFF) / 255.0f};
    }
    // From "#RRGGBB" or "#RRGGBBAA" (the leading '#' is optional); false for anything else.
    static bool Parse(std::string_view text, Color& out);
    static Color Lerp(const Color& a, const Color& b, float t);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // Compares the floats exactly, without tolerance.
    friend constexpr bool operator==(const Color&, const Color&) = default;
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

}  // namespace engine
