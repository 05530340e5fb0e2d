#pragma once
// GLSL ES 3.00 sources of the OpenGL ES backend (private to GlBackendPrograms.cpp).

namespace engine::glsl {

// Meshes, sprites, particles, trails and skies: one source, compiled once per shading mode
// with the defines of GlBackend::ProgramKey, so that no pixel runs a branch it does not need
// (software renderers shade every pixel on the CPU). Follows "#version 300 es" and the defines.
//   SKY           vertical gradient from uColor to uColor2 (vGrad from local y): a sky on a mesh
//   TEXTURE       uColor × the texture (absent: the texture would be plain white)
//   VERTEX_COLOR  × the vertex colours
//   LIT           lit per pixel, both faces
//   LIT_VERTEX    lit per vertex: single-sided meshes whose triangles are flat or nearly so,
//                 where the light is the same across a triangle anyway
//   FACETS        colour and light taken from one corner of each triangle, not interpolated
//                 (meshes whose triangles have one colour each; a software renderer spends
//                 much of a pixel on interpolation)
inline constexpr const char* kSceneVertex = R"(
#ifdef FACETS
#define FACET flat
#else
#define FACET
#endif
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
#if defined(LIT) || defined(LIT_VERTEX)
uniform mat3 uNormalMat;
#endif
#ifdef LIT
out vec3 vNormal;
#endif
#ifdef LIT_VERTEX
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#ifndef VERTEX_COLOR
FACET out vec3 vLight;
#endif
#endif
#ifdef SKY
uniform vec2 uGradient;  // local y of the bottom colour, 1 / gradient height
out float vGrad;
#endif
#ifdef TEXTURE
out vec2 vUV;
#endif
#ifdef VERTEX_COLOR
FACET out vec4 vColor;
#endif
void main() {
    gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
#ifdef LIT
    vNormal = uNormalMat * aNormal;
#endif
#ifdef LIT_VERTEX
    float d = max(dot(normalize(uNormalMat * aNormal), -uLightDir), 0.0);
    vec3 light = uAmbient + uLightColor * d;
#ifdef VERTEX_COLOR
    // One varying fewer to interpolate per pixel: the light is the same across a flat
    // triangle, so the product of the two interpolated is the interpolated product.
    vColor = vec4(aColor.rgb * light, aColor.a);
#else
    vLight = light;
#endif
#endif
#ifdef SKY
    vGrad = (aPos.y - uGradient.x) * uGradient.y;
#endif
#ifdef TEXTURE
    vUV = aUV;
#endif
#if defined(VERTEX_COLOR) && !defined(LIT_VERTEX)
    vColor = aColor;
#endif
}
)";

inline constexpr const char* kSceneFragment = R"(
precision mediump float;
#ifdef FACETS
#define FACET flat
#else
#define FACET
#endif
uniform vec4 uColor;
#ifdef SKY
uniform vec4 uColor2;
in float vGrad;
#endif
#ifdef TEXTURE
uniform sampler2D uTex;
in vec2 vUV;
#endif
#ifdef VERTEX_COLOR
FACET in vec4 vColor;
#endif
#ifdef LIT
uniform vec3 uLightDir;       // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
in vec3 vNormal;
#endif
#if defined(LIT_VERTEX) && !defined(VERTEX_COLOR)
FACET in vec3 vLight;
#endif
out vec4 oColor;
void main() {
#ifdef SKY
    float t = clamp(vGrad, 0.0, 1.0);
    t = t * t * (3.0 - 2.0 * t) * 0.35 + t * 0.65;  // a gentle ease keeps the horizon soft
    oColor = mix(uColor, uColor2, t);
#else
    vec4 c = uColor;
#ifdef TEXTURE
    c *= texture(uTex, vUV);
#endif
#ifdef VERTEX_COLOR
    c *= vColor;
#endif
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float d = max(dot(n, -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * d;
#endif
#if defined(LIT_VERTEX) && !defined(VERTEX_COLOR)
    c.rgb *= vLight;
#endif
    oColor = c;
#endif
}
)";

// A camera's sky: a strip of bands across the view at the far plane, coloured per vertex, so
// that each pixel only blends two colours. The ease of the gradient is curved gently enough
// that kSkyBands straight pieces follow it within half a colour step (fewer bands, fewer edges a
// software renderer shades twice along). The first band runs
// from the bottom of the view to the horizon in the bottom colour (vertices 0 and 1; a clear
// in that colour can stand in for it). A triangle strip of 2 * (kSkyBands + 2) vertices, with
// no buffers. Follows "#version 300 es" and BANDS.
inline constexpr int kSkyBands = 12;
inline constexpr const char* kSkyVertex = R"(
uniform vec2 uGradient;  // normalised device y of the bottom colour, 1 / gradient height
uniform vec4 uColor;
uniform vec4 uColor2;
out vec4 vColor;
void main() {
    int row = gl_VertexID >> 1;
    float h = clamp(uGradient.x, -1.0, 1.0);
    float y = row == 0 ? -1.0 : h + (1.0 - h) * float(row - 1) / float(BANDS);
    gl_Position = vec4((gl_VertexID & 1) == 0 ? -1.0 : 1.0, y, 1.0, 1.0);
    float t = clamp((y - uGradient.x) * uGradient.y, 0.0, 1.0);
    t = t * t * (3.0 - 2.0 * t) * 0.35 + t * 0.65;  // a gentle ease keeps the horizon soft
    vColor = mix(uColor, uColor2, t);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Screen-space quads of the overlays (pictures, text, plain panels). Follows "#version 300 es"
// and the defines: TEXTURE samples the quad's picture (absent: plain colour), CLIP drops the
// pixels outside the quad's clip rectangle (absent: the quads are not clipped).
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
uniform vec2 uScreen;
out vec4 vColor;
#ifdef TEXTURE
out vec2 vUV;
#endif
#ifdef CLIP
out vec4 vClip;
#endif
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vColor = aColor;
#ifdef TEXTURE
    vUV = aUV;
#endif
#ifdef CLIP
    vClip = aClip;
#endif
}
)";

inline constexpr const char* kOverlayFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURE
uniform sampler2D uTex;
in vec2 vUV;
#endif
#ifdef CLIP
in vec4 vClip;
#endif
out vec4 oColor;
void main() {
#ifdef CLIP
    vec2 p = gl_FragCoord.xy;
    if (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w) discard;
#endif
#ifdef TEXTURE
    oColor = vColor * texture(uTex, vUV);
#else
    oColor = vColor;
#endif
}
)";

// A full-screen pass: a nine-tap Gaussian along uStep (zero copies).
inline constexpr const char* kPostVertex = R"(#version 300 es
out vec2 vUV;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
uniform sampler2D uTex;
uniform vec2 uStep;
out vec4 oColor;
void main() {
    const float w0 = 0.2270270270, w1 = 0.1945945946, w2 = 0.1216216216, w3 = 0.0540540541, w4 = 0.0162162162;
    vec4 c = texture(uTex, vUV) * w0;
    c += (texture(uTex, vUV + uStep) + texture(uTex, vUV - uStep)) * w1;
    c += (texture(uTex, vUV + uStep * 2.0) + texture(uTex, vUV - uStep * 2.0)) * w2;
    c += (texture(uTex, vUV + uStep * 3.0) + texture(uTex, vUV - uStep * 3.0)) * w3;
    c += (texture(uTex, vUV + uStep * 4.0) + texture(uTex, vUV - uStep * 4.0)) * w4;
    oColor = vec4(c.rgb, 1.0);
}
)";

}  // namespace engine::glsl
