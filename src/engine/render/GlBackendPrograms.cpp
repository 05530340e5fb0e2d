// The backend's shader programs: compiled and linked at start, their uniforms looked up once.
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

bool GlBackend::LinkPrograms(std::string& error) {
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
    return true;
}

}  // namespace engine::gl
