/*
 * Keeps a material's colours as a list searched by name, where setting replaces an existing entry
 * and reading a missing one gives white.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(Shading s, Color color) : shading(s) {
    SetColor("_Color", color);
    // Both ends start equal, so the gradient is flat until "_Color2" is set.
    if (s == Shading::SkyGradient) SetColor("_Color2", color);
}

void Material::SetColor(std::string_view name, const Color& color) {
    for (auto& [n, c] : colors_)
        if (n == name) {
            c = color;
            return;
        }
    colors_.emplace_back(std::string(name), color);
}

Color Material::GetColor(std::string_view name) const {
    for (const auto& [n, c] : colors_)
        if (n == name) return c;
    return Color::White();
}

bool Material::HasColor(std::string_view name) const {
    for (const auto& [n, c] : colors_)
        if (n == name) return true;
    return false;
}

}  // namespace engine
