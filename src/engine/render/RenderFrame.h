#pragma once
// What the renderer hands to a drawing backend each frame: for every camera, in depth order,
// its view and the surfaces it sees, sorted; then the screen-space overlay. The frame is
// computed on the CPU and holds no backend objects, so tests can inspect it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Layers.h"
#include "engine/core/Maths.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

// A vertex of the frame's shared stream (sprites, particles, trails), in world space.
struct DynamicVertex {
    vec3 position{0.0f};
    vec2 uv{0.0f};
    std::uint8_t color[4] = {255, 255, 255, 255};
    void SetColor(const Color& c);
};

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;         // null: a range of the frame's dynamic stream
    std::uint32_t firstIndex = 0;             // dynamic only: first index in the stream
    std::uint32_t indexCount = 0;             // dynamic only
    std::shared_ptr<const Image> texture;     // null: plain colour
    glm::mat4 model{1.0f};                    // local to world (identity for dynamic items)
    Color color = Color::White();             // "_Color"
    Color color2 = Color::White();            // "_Color2" (sky gradient top)
    Shading shading = Shading::UnlitColor;
    bool cull = true;                         // drop back faces
    float gradientBottom = 0.0f;              // sky on a mesh: local y of "_Color" ...
    float gradientTop = 1.0f;                 // ... and of "_Color2"
    // Higher in front: transparent surfaces are drawn later, opaque ones sooner (the depth
    // test decides what shows, and the layers behind then shade only what is left uncovered).
    int drawOrder = 0;
    float viewDepth = 0.0f;                   // distance along the camera's forward
    std::uint32_t sequence = 0;               // tie-break: submission order
    bool blend() const { return shading == Shading::Sprite; }
};

enum class CameraClear { SolidColor, Sky, DepthOnly, Nothing };

struct CameraView {
    glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    vec3 position{0.0f}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    bool orthographic = false;
    int x = 0, y = 0, width = 0, height = 0;  // viewport in pixels, origin bottom-left
    LayerMask seenLayers = kAllLayers;
};

struct BlurSettings {
    bool enabled = false;
    float radius = 6.0f;   // pixels of the full-size image
    int downsample = 2;    // 1 full size, 2 half size, ...
    int iterations = 2;
};

struct CameraPass {
    CameraView view;
    CameraClear clear = CameraClear::SolidColor;
    Color clearColor = Color::Black();
    Color skyBottom = Color::Black(), skyTop = Color::Black();
    // Normalised device y where the sky's bottom colour sits: the horizon for a perspective
    // camera that sees it, otherwise the bottom of the view (-1). The gradient runs from there
    // to the top, so a ground drawn to the horizon meets the sky's bottom colour.
    float skyHorizon = -1.0f;
    // Normalised device y up to which surfaces drawn after the sky cover the view's whole width
    // from its bottom in opaque colour (solid sprite parts): the sky is not shaded below it.
    float skyFloor = -1.0f;
    BlurSettings blur;
    std::vector<DrawItem> opaque;       // sorting order from the front, then near to far
    std::vector<DrawItem> transparent;  // sorting order, then far to near
};

struct SceneLight {
    vec3 direction = glm::normalize(vec3(0.35f, -0.8f, 0.45f));  // towards which light travels
    Color color = Color(1.0f, 0.97f, 0.92f);
    float intensity = 1.0f;
    Color ambient = Color(0.42f, 0.45f, 0.52f);
};

struct RenderFrame {
    int width = 0, height = 0;  // screen pixels
    SceneLight light;
    std::vector<CameraPass> passes;
    std::vector<DynamicVertex> vertices;
    std::vector<std::uint32_t> indices;
    DrawList2D overlay;  // screen-space quads, drawn last in list order
    std::int64_t frame = 0;
    // Perspective views are drawn at this share of their width and height, then stretched to
    // their viewport (dynamic resolution); the overlay is always drawn at full size.
    float viewScale = 1.0f;
};

// Draws a frame. The null backend of headless runs is inactive: the renderer then skips
// building frames altogether.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // False for the null backend.
    virtual bool active() const = 0;
    virtual void Render(const RenderFrame& frame) = 0;
    // Reads what Render last drew (rows bottom to top); false and `error` when it cannot.
    virtual bool ReadPixels(Image& out, std::string& error) = 0;
    // Waits until everything handed over so far is drawn (benchmarks time real work with it).
    virtual void Finish() {}
};

}  // namespace engine
