#pragma once
// Pictures drawn in code for sprites and the user interface. Shapes have soft, antialiased
// edges (one pixel of coverage falloff) and transparent pixels carry the edge colour, so
// filtering never shows dark fringes. White parts take the tint of whoever draws them.
#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Draw2D.h"

namespace engine::pictures {

// A filled disc `diameter` pixels across; with `outline` > 0 a ring of that width in
// `outlineColor` around it.
std::shared_ptr<Image> Circle(int diameter, Color fill = Color::White(), float outline = 0.0f,
                              Color outlineColor = Color::Black());
// A box with rounded corners of `radius` pixels and an optional border.
std::shared_ptr<Image> RoundedBox(int width, int height, float radius, Color fill = Color::White(),
                                  float border = 0.0f, Color borderColor = Color::Black());
// An arrow pointing right (+x): a rounded shaft and a triangular head.
std::shared_ptr<Image> Arrow(int width, int height, Color fill = Color::White());
// A wrapped present: red box and lid, golden ribbon and bow.
std::shared_ptr<Image> GiftBox(int size);
// A gold coin with a rim and an embossed star.
std::shared_ptr<Image> Coin(int size);
// Rolling hills in three layers of white (far ones fainter), periodic across the width so
// tiles join; `seed` varies the skyline.
std::shared_ptr<Image> BackdropHills(int width, int height, std::uint32_t seed = 1);
// A round dot whose alpha falls off smoothly to the edge (particles, glows).
std::shared_ptr<Image> SoftDot(int size);
// Rays from the centre, fading outwards (celebrations).
std::shared_ptr<Image> Sunburst(int size, int rays = 12);
// The game's icon, `size` pixels square: a ball in flight over a green hill with a flagged hole,
// under an evening sky on a rounded tile. The window shows it; the installed icons are made of it.
std::shared_ptr<Image> GameIcon(int size);

}  // namespace engine::pictures
