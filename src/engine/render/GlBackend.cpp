// The OpenGL ES backend: setting up, one frame (its cameras' passes, the overlay, the resolve
// of the multisampled frame) and reading it back.
#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/DriverAllocations.h"
#include "engine/render/GlBackendParts.h"

namespace engine {

namespace gl {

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
    if (!LinkPrograms(error)) return false;
    CreateStreams();
    if (glGetError() != GL_NO_ERROR) {
        error = "the OpenGL ES context refused to set up the renderer's buffers";
        return false;
    }
    return true;
}

void GlBackend::CreateStreams() {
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

    // The sky strip's vertices come from their numbers alone.
    glGenVertexArrays(1, &skyVao_);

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
}

GlBackend::~GlBackend() {
    for (auto& [p, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    sceneTarget_.Release();
    scaledTarget_.Release();
    msaa_.Release();
    blurA_.Release();
    blurB_.Release();
    const GLuint vaos[] = {dynVao_, skyVao_, overlayVao_, postVao_};
    glDeleteVertexArrays(4, vaos);
    const GLuint bufs[] = {dynVbo_, dynIbo_, overlayVbo_, overlayIbo_};
    glDeleteBuffers(4, bufs);
    glDeleteTextures(1, &white_);
    for (const SceneProgram& p : scene_)
        if (p.id) glDeleteProgram(p.id);
    glDeleteProgram(sky_.id);
    for (const OverlayProgram& o : overlay_)
        if (o.id) glDeleteProgram(o.id);
    if (blurProgram_) glDeleteProgram(blurProgram_);
}

void GlBackend::Render(const RenderFrame& frame) {
    width_ = frame.width;
    height_ = frame.height;
    light_ = frame.light;
    current_ = 0;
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
    ClearFrame(frame);
    glFrontFace(GL_CW);  // clockwise seen from the front, as meshes are wound
    glCullFace(GL_BACK);

    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(DynamicVertex)),
                 frame.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.indices.size() * 4), frame.indices.data(),
                 GL_STREAM_DRAW);

    bool blurred = false, scaled = false;
    for (const CameraPass& pass : frame.passes) {
        const CameraView& v = pass.view;
        if (v.width <= 0 || v.height <= 0) continue;
        const bool clear = !clearedViews_[static_cast<std::size_t>(&pass - frame.passes.data())];
        if (pass.blur.enabled && BlurReady()) {
            sceneTarget_.Ensure(v.width, v.height, true);
            DrawPass(frame, pass, sceneTarget_.fbo, 0, 0, v.width, v.height);
            Blur(pass);
            blurred = true;
        } else if (Scaled(frame, pass)) {
            DrawScaled(frame, pass, frame.viewScale);
            scaled = true;
        } else {
            DrawPass(frame, pass, main_, v.x, v.y, v.width, v.height, clear);
        }
    }
    // Offscreen targets live while an effect needs them, and a little longer, so that a blur
    // or a scale that comes and goes does not make them again each time.
    unusedBlur_ = blurred ? 0 : unusedBlur_ + 1;
    unusedScaled_ = scaled ? 0 : unusedScaled_ + 1;
    if (unusedBlur_ == kKeepTargets) {
        sceneTarget_.Release();
        blurA_.Release();
        blurB_.Release();
    }
    if (unusedScaled_ == kKeepTargets) scaledTarget_.Release();
    DrawOverlay(frame);
    if (main_ != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, main_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glBindVertexArray(0);
    ReleaseCompiler();  // after a frame that linked a program on first use
    if (++frames_ % 300 == 0) Sweep();
    if (const GLenum err = glGetError(); err != GL_NO_ERROR && frames_ < 5)
        log_.Warning("OpenGL ES reported error " + std::to_string(err) + " while drawing a frame.");
}

namespace {

// The colour a view paints before its world: its own, or its sky's below the horizon.
bool ClearColour(const CameraPass& pass, Color& out) {
    if (pass.clear == CameraClear::SolidColor) out = pass.clearColor;
    else if (pass.clear == CameraClear::Sky) out = pass.skyBottom;
    else return false;
    out.a = 1.0f;
    return true;
}

bool Overlap(const CameraView& a, const CameraView& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void GlBackend::ClearFrame(const RenderFrame& frame) {
    clearedViews_.assign(frame.passes.size(), 0);
    Color colour = Color::Black();
    const CameraPass* lead = frame.passes.empty() ? nullptr : &frame.passes.front();
    const bool painted = lead && ClearColour(*lead, colour);
    // A first camera that fills the whole screen (its colour or its sky, and its own depth)
    // leaves nothing for a clear of the screen to do but touch every pixel twice.
    if (painted && lead->view.x <= 0 && lead->view.y <= 0 &&
        lead->view.x + lead->view.width >= frame.width && lead->view.y + lead->view.height >= frame.height)
        return;
    // Views side by side that paint one colour take it, and their depth, from one clear of the
    // screen (a clear of part of it is drawn pixel by pixel on a software renderer), when they
    // fill it between them; otherwise what no view covers stays black.
    long long filled = 0;
    for (std::size_t i = 0; i < frame.passes.size(); ++i) {
        const CameraView& v = frame.passes[i].view;
        Color own;
        if (!ClearColour(frame.passes[i], own) || !(own == colour) || frame.passes[i].blur.enabled) continue;
        bool alone = true;
        for (std::size_t j = 0; j < i && alone; ++j) alone = !Overlap(v, frame.passes[j].view);
        if (!alone) continue;
        clearedViews_[i] = 1;
        const long long w = std::min(v.x + v.width, frame.width) - std::max(v.x, 0);
        const long long h = std::min(v.y + v.height, frame.height) - std::max(v.y, 0);
        filled += std::max(w, 0ll) * std::max(h, 0ll);
    }
    if (!(colour == Color::Black()) && filled < static_cast<long long>(frame.width) * frame.height) {
        colour = Color::Black();
        clearedViews_.assign(frame.passes.size(), 0);
    }
    glDepthMask(GL_TRUE);
    glClearColor(colour.r, colour.g, colour.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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

}  // namespace gl

std::unique_ptr<RenderBackend> CreateGlBackend(Log& log, std::string& error, const GlOptions& options) {
    auto backend = std::make_unique<gl::GlBackend>(log, options);
    if (!backend->Init(error)) return nullptr;
    KeepDriverModulesLoaded();  // the shader compiler may have brought its own
    return backend;
}

}  // namespace engine
