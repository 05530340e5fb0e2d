#pragma once
// GLSL ES 3.00 sources of the OpenGL ES backend (private to GlBackendPrograms.cpp).

namespace engine::glsl {

// Meshes, sprites, particles, trails and sky backgrounds.
inline constexpr const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uGradient;  // local y of the bottom colour, 1 / gradient height
out vec2 vUV;
out vec4 vColor;
out vec3 vNormal;
out float vGrad;
void main() {
    gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
    vUV = aUV;
    vColor = aColor;
    vNormal = uNormalMat * aNormal;
    vGrad = (aPos.y - uGradient.x) * uGradient.y;
}
)";

inline constexpr const char* kSceneFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
in vec3 vNormal;
in float vGrad;
uniform int uShading;         // 0 unlit, 1 vertex colour, 2 lit, 3 sky, 4 sprite
uniform bool uVertexColor;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform sampler2D uTex;
uniform vec3 uLightDir;       // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 oColor;
void main() {
    if (uShading == 3) {
        float t = clamp(vGrad, 0.0, 1.0);
        t = t * t * (3.0 - 2.0 * t) * 0.35 + t * 0.65;  // a gentle ease keeps the horizon soft
        oColor = mix(uColor, uColor2, t);
        return;
    }
    vec4 c = uColor * texture(uTex, vUV);
    if (uVertexColor) c *= vColor;
    if (uShading == 2) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float d = max(dot(n, -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    oColor = c;
}
)";

// Screen-space quads of the overlays, clipped per quad.
inline constexpr const char* kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec4 vClip;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
    vClip = aClip;
}
)";

inline constexpr const char* kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
in vec4 vClip;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    vec2 p = gl_FragCoord.xy;
    if (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w) discard;
    oColor = vColor * texture(uTex, vUV);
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
