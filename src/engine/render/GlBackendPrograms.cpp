// The backend's shader programs: the ones the game's screens draw with linked at start, the
// other shading modes on first use; their uniforms looked up once.
#include <glm/gtc/type_ptr.hpp>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/DriverAllocations.h"
#include "engine/render/GlBackendParts.h"
#include "engine/render/GlShaders.h"

namespace engine::gl {

namespace {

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

}  // namespace

bool GlBackend::LinkScene(unsigned key, std::string& error) {
    SceneProgram& p = scene_[key];
    if (p.id) return true;
    std::string head = "#version 300 es\n";
    const std::pair<unsigned, const char*> defines[] = {{kSky, "SKY"}, {kTexture, "TEXTURE"}, {kVertexColor, "VERTEX_COLOR"},
                                                        {kLit, "LIT"}, {kLitVertex, "LIT_VERTEX"},
                                                        {kFacets, "FACETS"}};
    for (const auto& [bit, name] : defines)
        if (key & bit) head += std::string("#define ") + name + " 1\n";
    compiled_ = true;
    p.id = Link((head + glsl::kSceneVertex).c_str(), (head + glsl::kSceneFragment).c_str(), error);
    if (!p.id) return false;
    auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.model = u("uModel");
    p.viewProj = u("uViewProj");
    p.normalMat = u("uNormalMat");
    p.gradient = u("uGradient");
    p.color = u("uColor");
    p.color2 = u("uColor2");
    p.tex = u("uTex");
    p.lightDir = u("uLightDir");
    p.lightColor = u("uLightColor");
    p.ambient = u("uAmbient");
    return true;
}

GlBackend::SceneProgram* GlBackend::UseScene(unsigned key, const CameraView& view) {
    SceneProgram& p = scene_[key];
    if (!p.id) {
        std::string error;
        if (p.failed || !LinkScene(key, error)) {
            if (!p.failed) log_.Error("The renderer cannot build a shading program, so some surfaces are not drawn: " + error);
            p.failed = true;
            return nullptr;
        }
    }
    if (current_ != p.id) {
        glUseProgram(p.id);
        current_ = p.id;
    }
    if (p.pass != pass_) {  // first use in this camera's pass: its camera and the light
        p.pass = pass_;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
        glUniform1i(p.tex, 0);
        const SceneLight& l = light_;
        const vec3 dir = glm::length(l.direction) > 0.0f ? glm::normalize(l.direction) : vec3(0, -1, 0);
        glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
        glUniform3f(p.lightColor, l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity);
        glUniform3f(p.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
    }
    return &p;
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
    // Detached, the shaders are freed now rather than with the program.
    glDetachShader(p, v);
    glDetachShader(p, f);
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

bool GlBackend::LinkPrograms(std::string& error) {
    // The common programs at once, so a context that cannot build them fails at start: sprites
    // here, the sky and pictures and text below.
    if (!LinkScene(kTexture | kVertexColor, error)) return false;
    const std::string skyHead = "#version 300 es\n#define BANDS " + std::to_string(glsl::kSkyBands) + "\n";
    sky_.id = Link((skyHead + glsl::kSkyVertex).c_str(), glsl::kSkyFragment, error);
    if (!sky_.id) return false;
    sky_.gradient = glGetUniformLocation(sky_.id, "uGradient");
    sky_.color = glGetUniformLocation(sky_.id, "uColor");
    sky_.color2 = glGetUniformLocation(sky_.id, "uColor2");
    // Pictures and text: every screen draws them.
    if (!LinkOverlay(1, error)) return false;
    // What a race and the menus draw besides: coloured meshes unlit (the menus' shapes) and lit
    // as a track's world and its cars are, plain pictures in the world, plain overlay boxes.
    // Linked now, the compiler's memory is let go before the first scene is made and their
    // first frames link nothing; one that fails is tried again on first use. The other modes
    // (the characters' light, the shot game's shapes), the blur and the clipped overlays come
    // on first use.
    const unsigned lit = options_.vertexLighting ? kVertexColor | kLitVertex | kFacets : kVertexColor | kLit;
    const unsigned more[] = {kVertexColor, kTexture, lit};
    std::string ignored;
    for (unsigned key : more) LinkScene(key, ignored);
    LinkOverlay(0, ignored);
    ReleaseCompiler();
    return true;
}

void GlBackend::ReleaseCompiler() {
    if (!compiled_) return;
    compiled_ = false;
    glReleaseShaderCompiler();
    // Handing the pages back walks every heap, for milliseconds: not on the way to a frame.
    if (returning_.valid()) returning_.wait();
    try {
        returning_ = std::async(std::launch::async, ReturnFreedMemory);
    } catch (const std::system_error&) {
        ReturnFreedMemory();
    }
}

bool GlBackend::LinkOverlay(unsigned key, std::string& error) {
    OverlayProgram& o = overlay_[key];
    if (o.id) return true;
    // Bit 0: a picture, bit 1: clipped.
    const std::string head =
        std::string("#version 300 es\n") + (key & 1 ? "#define TEXTURE 1\n" : "") + (key & 2 ? "#define CLIP 1\n" : "");
    compiled_ = true;
    o.id = Link((head + glsl::kOverlayVertex).c_str(), (head + glsl::kOverlayFragment).c_str(), error);
    if (!o.id) return false;
    o.screen = glGetUniformLocation(o.id, "uScreen");
    o.tex = glGetUniformLocation(o.id, "uTex");
    return true;
}

const GlBackend::OverlayProgram* GlBackend::Overlay(unsigned key) {
    OverlayProgram& o = overlay_[key];
    if (o.id) return &o;
    std::string error;
    if (!o.failed && !LinkOverlay(key, error)) {
        log_.Error("The renderer cannot build an overlay program, so some of the interface is not drawn: " + error);
        o.failed = true;
    }
    return o.id ? &o : nullptr;
}

bool GlBackend::BlurReady() {
    if (blurProgram_ || blurFailed_) return blurProgram_ != 0;
    std::string error;
    compiled_ = true;
    blurProgram_ = Link(glsl::kPostVertex, glsl::kBlurFragment, error);
    if (!blurProgram_) {
        log_.Error("The renderer cannot build the blur, so views are drawn sharp: " + error);
        blurFailed_ = true;
        return false;
    }
    blurTex_ = glGetUniformLocation(blurProgram_, "uTex");
    blurStep_ = glGetUniformLocation(blurProgram_, "uStep");
    return true;
}

}  // namespace engine::gl
