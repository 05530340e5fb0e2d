#pragma once
// What screen-space layers (the user interface) hand to the renderer each frame: coloured,
// optionally textured quads in pixels (origin bottom-left), drawn in list order over the 3D
// and 2D scene. A component that implements Overlay is found by the renderer and asked to
// fill the list; headless, nobody asks and nothing is drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {

// What an image's pixels hold: RGBA8, or one byte of coverage that draws as white with that
// alpha (glyph atlases, a quarter of the memory here and in the driver).
enum class PixelFormat : std::uint8_t { Rgba, Alpha };

// CPU-side picture. The renderer uploads it again whenever `version` changes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * bytesPerPixel() bytes, rows bottom to top
    std::uint32_t version = 1;
    // Bilinear filtering (smooth pictures, text) or nearest (pixel art).
    bool smooth = true;
    PixelFormat format = PixelFormat::Rgba;

    Image() = default;
    Image(int w, int h, PixelFormat f = PixelFormat::Rgba)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * (f == PixelFormat::Alpha ? 1 : 4), 0), format(f) {}
    int bytesPerPixel() const { return format == PixelFormat::Alpha ? 1 : 4; }
    void Touch() { ++version; }
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * bytesPerPixel()]; }
};

struct Quad2D {
    glm::vec2 min{0.0f}, max{0.0f};       // pixels, origin bottom-left
    glm::vec2 uvMin{0.0f}, uvMax{1.0f};   // texture coordinates (0,0 bottom-left)
    Color color = Color::White();
    std::shared_ptr<const Image> image;    // null: plain colour
    float rotation = 0.0f;                 // degrees, counter-clockwise about the centre
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // xmin, ymin, xmax, ymax in pixels
};

struct DrawList2D {
    std::vector<Quad2D> quads;
    void Add(const Quad2D& q) { quads.push_back(q); }
    void Clear() { quads.clear(); }
};

class Overlay {
public:
    virtual ~Overlay() = default;
    // Overlays with a lower order are drawn first (further back).
    virtual int OverlayOrder() const { return 0; }
    virtual void DrawOverlay(DrawList2D& list, int screenWidth, int screenHeight) = 0;
};

}  // namespace engine
