#pragma once
// Private to the OpenGL ES backend: its vertex layouts, render targets and the backend class,
// whose parts live in GlBackend.cpp (setting up, the frame), GlBackendPrograms.cpp (shader
// programs), GlBackendResources.cpp (textures, meshes and targets on the GPU) and
// GlBackendPasses.cpp (the sky, the cameras' draw lists, the blur and the overlay).
#include <GLES3/gl3.h>

#include <cmath>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Log;
class Mesh;

namespace gl {

// A mesh vertex as the scene program reads it.
struct MeshVertex {
    vec3 position;
    vec3 normal;
    vec2 uv;
    std::uint8_t color[4];
};

// A corner of an overlay quad, with the quad's clip rectangle.
struct OverlayVertex {
    vec2 position;
    vec2 uv;
    std::uint8_t color[4];
    glm::vec4 clip;
};

// A colour component as a byte.
inline std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(maths::Clamp01(v) * 255.0f)); }

// A linked program from GLSL ES sources; 0, with `error` saying why, when they do not compile or link.
GLuint Link(const char* vertexSource, const char* fragmentSource, std::string& error);

// An offscreen colour texture with an optional depth buffer.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    void Ensure(int w, int h, bool withDepth);
    void Release();
};

// A multisampled colour and depth target the frame is drawn into, resolved to the window.
struct MultisampleTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    bool Ensure(int w, int h, int samples);  // false when the target is incomplete
    void Release();
};

class GlBackend final : public RenderBackend {
public:
    GlBackend(Log& log, const GlOptions& options) : log_(log), options_(options) {}
    ~GlBackend() override;
    bool Init(std::string& error);

    bool active() const override { return true; }
    void Render(const RenderFrame& frame) override;
    bool ReadPixels(Image& out, std::string& error) override;
    void Finish() override { glFinish(); }

private:
    // What a scene draw needs of its program: the defines of kSceneVertex / kSceneFragment.
    enum ProgramKey : unsigned {
        kSky = 1, kTexture = 2, kVertexColor = 4, kLit = 8, kLitVertex = 16, kFacets = 32, kProgramKeys = 64
    };
    struct SceneProgram {
        GLuint id = 0;
        GLint model = -1, viewProj = -1, normalMat = -1, gradient = -1, color = -1, color2 = -1, tex = -1,
              lightDir = -1, lightColor = -1, ambient = -1;
        std::uint64_t pass = 0;  // the pass whose camera and light it holds
        bool failed = false;     // did not link (said once)
    };
    struct TextureEntry {
        GLuint id = 0;
        std::weak_ptr<const Image> image;
        std::uint32_t version = 0;
    };
    struct MeshEntry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t version = 0;
        std::size_t vertexBytes = 0, indexBytes = 0;
        GLsizei indexCount = 0;
        bool colored = false;    // has vertex colours other than white
        bool flat = false;       // every triangle's normals (nearly) agree: it may be lit per vertex
        bool facets = false;     // every triangle's corners share one colour
    };

    // Set-up: the programs and their uniforms, then the streams and buffers of every frame.
    bool LinkPrograms(std::string& error);
    // Lets the compiler free what it keeps between links (its built-in functions, megabytes in
    // a software renderer) once programs were linked; a later link makes them again.
    void ReleaseCompiler();
    // The scene program for `key`, linked on first use, in use, with this pass's camera and
    // light; null when it does not link.
    SceneProgram* UseScene(unsigned key, const CameraView& view);
    bool LinkScene(unsigned key, std::string& error);
    void CreateStreams();

    GLuint Texture(const std::shared_ptr<const Image>& image);
    MeshEntry* MeshBuffers(const std::shared_ptr<const Mesh>& mesh);
    void Sweep();
    // Draws a camera's pass into `target`, in the viewport (x, y, w, h).
    // Clears the screen where the first view does not, and notes in clearedViews_ the views
    // that clear left as they would have cleared themselves.
    void ClearFrame(const RenderFrame& frame);
    // `clear`: the view clears its own pixels first.
    void DrawPass(const RenderFrame& frame, const CameraPass& pass, GLuint target, int x, int y, int w, int h,
                  bool clear = true);
    // Draws it at `scale` of its size offscreen, then stretches it into its viewport.
    void DrawScaled(const RenderFrame& frame, const CameraPass& pass, float scale);
    // Drawn at the frame's view scale, into a corner of its viewport, then stretched over it.
    bool Scaled(const RenderFrame& frame, const CameraPass& pass) const;
    unsigned ProgramFor(const DrawItem& item, GLuint texture, const MeshEntry* mesh) const;
    void DrawItems(const RenderFrame& frame, const std::vector<DrawItem>& items, const CameraView& view);
    void DrawSky(const Color& bottom, const Color& top, float horizon);
    void Blur(const CameraPass& pass);
    void DrawOverlay(const RenderFrame& frame);
    void Post(GLuint texture, vec2 step);

    Log& log_;
    GlOptions options_;
    SceneProgram scene_[kProgramKeys];
    SceneProgram sky_;            // the cameras' sky strip
    GLuint current_ = 0;          // program in use
    std::uint64_t pass_ = 0;      // counts camera passes
    SceneLight light_;            // the frame's light
    struct OverlayProgram {
        GLuint id = 0;
        GLint screen = -1, tex = -1;
        bool failed = false;
    };
    // The overlay program for `key`, linked on first use; null when it does not link.
    const OverlayProgram* Overlay(unsigned key);
    bool LinkOverlay(unsigned key, std::string& error);
    // The blur's program, linked on first use (a race may never pause); false when it does not
    // link, and views are drawn sharp.
    bool BlurReady();
    OverlayProgram overlay_[4];  // by (clipped ? 2 : 0) + (a picture ? 1 : 0)
    GLuint blurProgram_ = 0;
    GLint blurTex_ = -1, blurStep_ = -1;
    bool blurFailed_ = false;
    bool compiled_ = false;  // programs were linked since the compiler last let go of its memory
    std::future<void> returning_;  // the freed pages handed back, on a thread of its own
    GLuint white_ = 0;
    GLuint dynVao_ = 0, dynVbo_ = 0, dynIbo_ = 0;
    GLuint skyVao_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    GLuint postVao_ = 0;
    Target sceneTarget_, blurA_, blurB_, scaledTarget_;
    static constexpr int kKeepTargets = 120;  // frames an unused offscreen target is kept
    int unusedBlur_ = 0, unusedScaled_ = 0;
    std::vector<char> clearedViews_;  // per pass of the frame: its clear is done
    MultisampleTarget msaa_;
    int samples_ = 0;   // multisampling of the frame; 0 draws straight into the window
    GLuint main_ = 0;   // framebuffer the cameras and overlays draw into this frame
    std::unordered_map<const Image*, TextureEntry> textures_;
    std::unordered_map<std::uint64_t, MeshEntry> meshes_;
    std::vector<MeshVertex> meshScratch_;  // a mesh's vertices as sent
    static constexpr std::size_t kKeptScratchVertices = 16384;
    std::vector<OverlayVertex> overlayVerts_;
    std::vector<std::uint32_t> overlayIdx_;
    int width_ = 0, height_ = 0;
    std::int64_t frames_ = 0;
    // Trilinear filtering more than doubles the frame time of software renderers, whose
    // pictures are drawn near their own size anyway; GPUs get mipmaps.
    bool mipmaps_ = true;
    bool software_ = false;
};

}  // namespace gl
}  // namespace engine
