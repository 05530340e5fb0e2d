#include "engine/render/GlBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/base/Log.h"
#include "engine/core/DriverAllocations.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

struct MeshVertex {
    vec3 position;
    vec3 normal;
    vec2 uv;
    std::uint8_t color[4];
};

struct OverlayVertex {
    vec2 position;
    vec2 uv;
    std::uint8_t color[4];
    glm::vec4 clip;
};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(maths::Clamp01(v) * 255.0f)); }

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// An offscreen colour texture with an optional depth buffer.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    void Ensure(int w, int h, bool withDepth) {
        if (fbo && w == width && h == height && (depth != 0) == withDepth) return;
        Release();
        width = w;
        height = h;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        width = height = 0;
    }
};

// A multisampled colour and depth target the frame is drawn into, resolved to the window.
struct MultisampleTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    bool Ensure(int w, int h, int samples) {
        if (fbo && w == width && h == height) return true;
        Release();
        width = w;
        height = h;
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        width = height = 0;
    }
};

class GlBackend final : public RenderBackend {
public:
    explicit GlBackend(Log& log) : log_(log) {}
    ~GlBackend() override;
    bool Init(std::string& error);

    bool active() const override { return true; }
    void Render(const RenderFrame& frame) override;
    bool ReadPixels(Image& out, std::string& error) override;
    void Finish() override { glFinish(); }

private:
    struct SceneProgram {
        GLuint id = 0;
        GLint model, viewProj, normalMat, gradient, shading, vertexColor, color, color2, tex, lightDir, lightColor,
            ambient;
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
    };

    GLuint Texture(const std::shared_ptr<const Image>& image);
    MeshEntry* MeshBuffers(const std::shared_ptr<const Mesh>& mesh);
    void Sweep();
    void DrawPass(const RenderFrame& frame, const CameraPass& pass, GLuint target, int x, int y);
    void DrawItems(const RenderFrame& frame, const std::vector<DrawItem>& items, const CameraView& view);
    void DrawSky(const Color& bottom, const Color& top, float horizon);
    void Blur(const CameraPass& pass);
    void DrawOverlay(const RenderFrame& frame);
    void Post(GLuint texture, vec2 step);

    Log& log_;
    SceneProgram scene_;
    GLuint overlayProgram_ = 0, blurProgram_ = 0;
    GLint overlayScreen_ = -1, overlayTex_ = -1, blurTex_ = -1, blurStep_ = -1;
    GLuint white_ = 0;
    GLuint dynVao_ = 0, dynVbo_ = 0, dynIbo_ = 0;
    GLuint skyVao_ = 0, skyVbo_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    GLuint postVao_ = 0;
    Target sceneTarget_, blurA_, blurB_;
    MultisampleTarget msaa_;
    int samples_ = 0;   // multisampling of the frame; 0 draws straight into the window
    GLuint main_ = 0;   // framebuffer the cameras and overlays draw into this frame
    std::unordered_map<const Image*, TextureEntry> textures_;
    std::unordered_map<std::uint64_t, MeshEntry> meshes_;
    std::vector<MeshVertex> meshScratch_;
    std::vector<OverlayVertex> overlayVerts_;
    std::vector<std::uint32_t> overlayIdx_;
    int width_ = 0, height_ = 0;
    std::int64_t frames_ = 0;
    // Trilinear filtering more than doubles the frame time of software renderers, whose
    // pictures are drawn near their own size anyway; GPUs get mipmaps.
    bool mipmaps_ = true;
    bool software_ = false;
};

bool GlBackend::Init(std::string& error) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    software_ = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                name.find("SwiftShader") != std::string::npos || name.find("swrast") != std::string::npos;
    mipmaps_ = !software_;
    // Multisampling costs software renderers several times the frame; GPUs smooth mesh edges.
    if (!software_) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples_ = std::min(4, static_cast<int>(maxSamples));
    }
    scene_.id = Link(glsl::kSceneVertex, glsl::kSceneFragment, error);
    if (!scene_.id) return false;
    auto u = [&](const char* n) { return glGetUniformLocation(scene_.id, n); };
    scene_.model = u("uModel");
    scene_.viewProj = u("uViewProj");
    scene_.normalMat = u("uNormalMat");
    scene_.gradient = u("uGradient");
    scene_.shading = u("uShading");
    scene_.vertexColor = u("uVertexColor");
    scene_.color = u("uColor");
    scene_.color2 = u("uColor2");
    scene_.tex = u("uTex");
    scene_.lightDir = u("uLightDir");
    scene_.lightColor = u("uLightColor");
    scene_.ambient = u("uAmbient");

    overlayProgram_ = Link(glsl::kOverlayVertex, glsl::kOverlayFragment, error);
    if (!overlayProgram_) return false;
    overlayScreen_ = glGetUniformLocation(overlayProgram_, "uScreen");
    overlayTex_ = glGetUniformLocation(overlayProgram_, "uTex");
    blurProgram_ = Link(glsl::kPostVertex, glsl::kBlurFragment, error);
    if (!blurProgram_) return false;
    blurTex_ = glGetUniformLocation(blurProgram_, "uTex");
    blurStep_ = glGetUniformLocation(blurProgram_, "uStep");

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The frame's dynamic stream: DynamicVertex, no normals.
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    glGenBuffers(1, &dynIbo_);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo_);
    const GLsizei ds = sizeof(DynamicVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ds, reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, ds, reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, ds, reinterpret_cast<void*>(offsetof(DynamicVertex, color)));

    // A full-viewport quad in clip space for sky backgrounds.
    const float sky[] = {-1, -1, 0, -1, 1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, 1, -1, 0};
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof sky, sky, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    const GLsizei os = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, os, reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(offsetof(OverlayVertex, clip)));

    glGenVertexArrays(1, &postVao_);
    glBindVertexArray(0);

    if (glGetError() != GL_NO_ERROR) {
        error = "the OpenGL ES context refused to set up the renderer's buffers";
        return false;
    }
    return true;
}

GlBackend::~GlBackend() {
    for (auto& [p, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    sceneTarget_.Release();
    msaa_.Release();
    blurA_.Release();
    blurB_.Release();
    const GLuint vaos[] = {dynVao_, skyVao_, overlayVao_, postVao_};
    glDeleteVertexArrays(4, vaos);
    const GLuint bufs[] = {dynVbo_, dynIbo_, skyVbo_, overlayVbo_, overlayIbo_};
    glDeleteBuffers(5, bufs);
    glDeleteTextures(1, &white_);
    glDeleteProgram(scene_.id);
    glDeleteProgram(overlayProgram_);
    glDeleteProgram(blurProgram_);
}

GLuint GlBackend::Texture(const std::shared_ptr<const Image>& image) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() < static_cast<std::size_t>(image->width) * image->height * 4)
        return white_;
    TextureEntry& e = textures_[image.get()];
    const bool stale = e.image.lock() != image;  // new entry, or a new image at a freed address
    if (e.id && !stale && e.version == image->version) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    e.image = image;
    e.version = image->version;
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels.data());
    if (image->smooth && mipmaps_) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else if (image->smooth) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return e.id;
}

GlBackend::MeshEntry* GlBackend::MeshBuffers(const std::shared_ptr<const Mesh>& mesh) {
    MeshEntry& e = meshes_[mesh->id()];
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        const GLsizei s = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glBindVertexArray(0);
    }
    if (e.version == mesh->version() && e.mesh.lock() == mesh) return &e;
    e.mesh = mesh;
    e.version = mesh->version();
    const auto& v = mesh->vertices();
    const bool hasN = mesh->normals().size() == v.size(), hasUV = mesh->uvs().size() == v.size(),
               hasC = mesh->colors().size() == v.size();
    meshScratch_.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        MeshVertex& m = meshScratch_[i];
        m.position = v[i];
        m.normal = hasN ? mesh->normals()[i] : vec3(0, 0, -1);
        m.uv = hasUV ? mesh->uvs()[i] : vec2(0.0f);
        const Color c = hasC ? mesh->colors()[i] : Color::White();
        m.color[0] = Byte(c.r);
        m.color[1] = Byte(c.g);
        m.color[2] = Byte(c.b);
        m.color[3] = Byte(c.a);
    }
    const std::size_t vb = meshScratch_.size() * sizeof(MeshVertex);
    const std::size_t ib = mesh->triangles().size() * sizeof(std::uint32_t);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    if (vb > e.vertexBytes) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), meshScratch_.data(), GL_DYNAMIC_DRAW);
        e.vertexBytes = vb;
    } else if (vb > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), meshScratch_.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    if (ib > e.indexBytes) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), mesh->triangles().data(), GL_DYNAMIC_DRAW);
        e.indexBytes = ib;
    } else if (ib > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), mesh->triangles().data());
    }
    e.indexCount = static_cast<GLsizei>(mesh->triangles().size());
    return &e;
}

void GlBackend::Sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.image.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlBackend::DrawSky(const Color& bottom, const Color& top, float horizon) {
    const glm::mat4 identity(1.0f);
    const glm::mat3 n(1.0f);
    glUniformMatrix4fv(scene_.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(scene_.viewProj, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(scene_.normalMat, 1, GL_FALSE, glm::value_ptr(n));
    glUniform2f(scene_.gradient, horizon, 1.0f / std::max(1e-3f, 1.0f - horizon));
    glUniform1i(scene_.shading, 3);
    glUniform4f(scene_.color, bottom.r, bottom.g, bottom.b, bottom.a);
    glUniform4f(scene_.color2, top.r, top.g, top.b, top.a);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void GlBackend::DrawItems(const RenderFrame& frame, const std::vector<DrawItem>& items, const CameraView& view) {
    glUniformMatrix4fv(scene_.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    for (const DrawItem& item : items) {
        GLsizei count = 0;
        const void* offset = nullptr;
        if (item.mesh) {
            MeshEntry* e = MeshBuffers(item.mesh);
            if (!e || e->indexCount == 0) continue;
            glBindVertexArray(e->vao);
            count = e->indexCount;
        } else {
            if (item.indexCount == 0) continue;
            glBindVertexArray(dynVao_);
            glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
            count = static_cast<GLsizei>(item.indexCount);
            offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(item.firstIndex) * 4u);
        }
        if (item.cull) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        glUniformMatrix4fv(scene_.model, 1, GL_FALSE, glm::value_ptr(item.model));
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(scene_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
        const float span = item.gradientTop - item.gradientBottom;
        glUniform2f(scene_.gradient, item.gradientBottom, std::abs(span) > 1e-9f ? 1.0f / span : 0.0f);
        glUniform1i(scene_.shading, static_cast<int>(item.shading));
        glUniform1i(scene_.vertexColor, item.shading != Shading::UnlitColor || !item.mesh);
        glUniform4f(scene_.color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform4f(scene_.color2, item.color2.r, item.color2.g, item.color2.b, item.color2.a);
        glBindTexture(GL_TEXTURE_2D, Texture(item.texture));
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
    }
}

void GlBackend::DrawPass(const RenderFrame& frame, const CameraPass& pass, GLuint target, int x, int y) {
    const CameraView& v = pass.view;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x, y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, v.width, v.height);
    glUseProgram(scene_.id);
    glUniform1i(scene_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    const SceneLight& l = frame.light;
    const vec3 dir = glm::length(l.direction) > 0.0f ? glm::normalize(l.direction) : vec3(0, -1, 0);
    glUniform3f(scene_.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(scene_.lightColor, l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity);
    glUniform3f(scene_.ambient, l.ambient.r, l.ambient.g, l.ambient.b);

    glDepthMask(GL_TRUE);
    switch (pass.clear) {
        case CameraClear::SolidColor:
            glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Sky:
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(pass.skyBottom, pass.skyTop, pass.skyHorizon);
            break;
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawItems(frame, pass.opaque, v);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawItems(frame, pass.transparent, v);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

void GlBackend::Post(GLuint texture, vec2 step) {
    glUseProgram(blurProgram_);
    glUniform1i(blurTex_, 0);
    glUniform2f(blurStep_, step.x, step.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(postVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void GlBackend::Blur(const CameraPass& pass) {
    const CameraView& v = pass.view;
    const int d = std::max(pass.blur.downsample, 1);
    const int w = std::max(v.width / d, 1), h = std::max(v.height / d, 1);
    blurA_.Ensure(w, h, false);
    blurB_.Ensure(w, h, false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindFramebuffer(GL_FRAMEBUFFER, blurA_.fbo);
    glViewport(0, 0, w, h);
    Post(sceneTarget_.color, vec2(0.0f));  // downsample
    // Nine taps span four steps: a step of radius / 4 source pixels.
    const float stepPixels = pass.blur.radius / static_cast<float>(d) / 4.0f;
    for (int i = 0; i < pass.blur.iterations; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, blurB_.fbo);
        Post(blurA_.color, vec2(stepPixels / w, 0.0f));
        glBindFramebuffer(GL_FRAMEBUFFER, blurA_.fbo);
        Post(blurB_.color, vec2(0.0f, stepPixels / h));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, main_);
    glViewport(v.x, v.y, v.width, v.height);
    Post(blurA_.color, vec2(0.0f));
    glDepthMask(GL_TRUE);
}

void GlBackend::DrawOverlay(const RenderFrame& frame) {
    const auto& quads = frame.overlay.quads;
    if (quads.empty()) return;
    overlayVerts_.clear();
    overlayIdx_.clear();
    for (const Quad2D& q : quads) {
        const vec2 c = (q.min + q.max) * 0.5f, h = (q.max - q.min) * 0.5f;
        vec2 corner[4] = {{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}};
        if (q.rotation != 0.0f) {
            const float a = q.rotation * maths::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
            for (vec2& p : corner) p = vec2(p.x * cs - p.y * sn, p.x * sn + p.y * cs);
        }
        const vec2 uv[4] = {{q.uvMin.x, q.uvMin.y}, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}};
        const auto base = static_cast<std::uint32_t>(overlayVerts_.size());
        for (int k = 0; k < 4; ++k) {
            OverlayVertex v;
            v.position = c + corner[k];
            v.uv = uv[k];
            v.color[0] = Byte(q.color.r);
            v.color[1] = Byte(q.color.g);
            v.color[2] = Byte(q.color.b);
            v.color[3] = Byte(q.color.a);
            v.clip = q.clip;
            overlayVerts_.push_back(v);
        }
        overlayIdx_.insert(overlayIdx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, main_);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProgram_);
    glUniform2f(overlayScreen_, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(overlayTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVerts_.size() * sizeof(OverlayVertex)),
                 overlayVerts_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayIdx_.size() * 4), overlayIdx_.data(),
                 GL_STREAM_DRAW);
    // One draw per run of quads that share a picture.
    std::size_t start = 0;
    for (std::size_t i = 1; i <= quads.size(); ++i) {
        if (i < quads.size() && quads[i].image == quads[start].image) continue;
        glBindTexture(GL_TEXTURE_2D, Texture(quads[start].image));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((i - start) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(start * 6 * 4));
        start = i;
    }
    glDepthMask(GL_TRUE);
}

void GlBackend::Render(const RenderFrame& frame) {
    width_ = frame.width;
    height_ = frame.height;
    main_ = 0;
    if (samples_ > 0 && frame.width > 0 && frame.height > 0) {
        if (msaa_.Ensure(frame.width, frame.height, samples_)) {
            main_ = msaa_.fbo;
        } else {
            log_.Warning("Multisampling is not available here; edges are drawn without it.");
            msaa_.Release();
            samples_ = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, main_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW);  // clockwise seen from the front, as meshes are wound
    glCullFace(GL_BACK);

    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(DynamicVertex)),
                 frame.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.indices.size() * 4), frame.indices.data(),
                 GL_STREAM_DRAW);

    for (const CameraPass& pass : frame.passes) {
        if (pass.view.width <= 0 || pass.view.height <= 0) continue;
        if (pass.blur.enabled) {
            sceneTarget_.Ensure(pass.view.width, pass.view.height, true);
            DrawPass(frame, pass, sceneTarget_.fbo, 0, 0);
            Blur(pass);
        } else {
            DrawPass(frame, pass, main_, pass.view.x, pass.view.y);
        }
    }
    DrawOverlay(frame);
    if (main_ != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, main_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glBindVertexArray(0);
    if (++frames_ % 300 == 0) Sweep();
    if (const GLenum err = glGetError(); err != GL_NO_ERROR && frames_ < 5)
        log_.Warning("OpenGL ES reported error " + std::to_string(err) + " while drawing a frame.");
}

bool GlBackend::ReadPixels(Image& out, std::string& error) {
    if (width_ <= 0 || height_ <= 0) {
        error = "no frame has been drawn yet";
        return false;
    }
    out = Image(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        error = "the frame could not be read back from OpenGL ES";
        return false;
    }
    for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;  // the screen is opaque
    return true;
}

}  // namespace

std::unique_ptr<RenderBackend> CreateGlBackend(Log& log, std::string& error) {
    auto backend = std::make_unique<GlBackend>(log);
    if (!backend->Init(error)) return nullptr;
    KeepDriverModulesLoaded();  // the shader compiler may have brought its own
    return backend;
}

}  // namespace engine
