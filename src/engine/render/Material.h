#pragma once
// How a surface is drawn: a shading kind, named colour properties ("_Color", "_Color2") and an
// optional texture. Materials are shared (std::shared_ptr): changing one changes every
// renderer that uses it, as the backdrop's theme painting expects.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Draw2D.h"

namespace engine {

enum class Shading {
    UnlitColor,   // "_Color" × texture, flat
    VertexColor,  // "_Color" × the mesh's vertex colours × texture, flat
    Lit,          // "_Color" × vertex colours, lit by the scene's directional light
    SkyGradient,  // vertical gradient from "_Color" at the bottom to "_Color2" at the top
    Sprite,       // "_Color" × texture × vertex colour, alpha blended, no depth writes
};

class Material {
public:
    explicit Material(Shading shading = Shading::UnlitColor, Color color = Color::White());
    static std::shared_ptr<Material> Create(Shading shading, Color color = Color::White()) {
        return std::make_shared<Material>(shading, color);
    }

    Shading shading = Shading::UnlitColor;
    std::shared_ptr<const Image> texture;  // null: plain colour
    bool doubleSided = false;              // draw back faces too (2D meshes of any winding)

    // Sets a named colour property, adding it when new.
    void SetColor(std::string_view name, const Color& color);
    // The named property, or white when the material has none of that name.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    // Shorthands for "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& color) { SetColor("_Color", color); }

    // Alpha blended and drawn after the opaque surfaces, back to front.
    bool transparent() const { return shading == Shading::Sprite; }

private:
    std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace engine
