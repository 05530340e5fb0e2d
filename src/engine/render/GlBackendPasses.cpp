// The backend's draw passes: a camera's opaque draw list, then its sky where the world left
// pixels uncovered, then its transparent list; the blur of a camera's view, and the overlay of
// screen-space quads over every camera.
#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlBackendParts.h"
#include "engine/render/GlShaders.h"

namespace engine::gl {

void GlBackend::DrawSky(const Color& bottom, const Color& top, float horizon) {
    glUseProgram(sky_.id);
    current_ = sky_.id;
    glUniform2f(sky_.gradient, horizon, 1.0f / std::max(1e-3f, 1.0f - horizon));
    glUniform4f(sky_.color, bottom.r, bottom.g, bottom.b, bottom.a);
    glUniform4f(sky_.color2, top.r, top.g, top.b, top.a);
    // At the far plane after the opaque world: only the pixels it left are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    // From the horizon up: the band below it is the clear's.
    glDrawArrays(GL_TRIANGLE_STRIP, 2, 2 * (glsl::kSkyBands + 1));
}

unsigned GlBackend::ProgramFor(const DrawItem& item, GLuint texture, const MeshEntry* mesh) const {
    if (item.shading == Shading::SkyGradient) return kSky;
    unsigned key = texture != white_ ? kTexture : 0u;
    // Flat-coloured meshes keep their colour from "_Color" alone; the stream's quads always carry one.
    const bool vertexColors = item.shading != Shading::UnlitColor || !mesh;
    if (vertexColors && (!mesh || mesh->colored)) key |= kVertexColor;
    if (item.shading == Shading::Lit) {
        const bool perVertex = options_.vertexLighting && item.cull && (!mesh || mesh->flat);
        key |= perVertex ? kLitVertex : kLit;
    }
    // A mesh of one colour and one light per triangle needs neither interpolated across it.
    if (mesh && mesh->facets && (key & (kVertexColor | kLitVertex)) && !(key & kLit)) key |= kFacets;
    return key;
}

void GlBackend::DrawItems(const RenderFrame& frame, const std::vector<DrawItem>& items, const CameraView& view) {
    for (const DrawItem& item : items) {
        GLsizei count = 0;
        const void* offset = nullptr;
        MeshEntry* e = nullptr;
        if (item.mesh) {
            e = MeshBuffers(item.mesh);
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
        const GLuint texture = Texture(item.texture);
        const unsigned key = ProgramFor(item, texture, e);
        SceneProgram* p = UseScene(key, view);
        if (!p) continue;
        if (item.cull) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(item.model));
        if (key & (kLit | kLitVertex)) {
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(p->normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
        }
        if (key & kSky) {
            const float span = item.gradientTop - item.gradientBottom;
            glUniform2f(p->gradient, item.gradientBottom, std::abs(span) > 1e-9f ? 1.0f / span : 0.0f);
            glUniform4f(p->color2, item.color2.r, item.color2.g, item.color2.b, item.color2.a);
        }
        glUniform4f(p->color, item.color.r, item.color.g, item.color.b, item.color.a);
        if (key & kTexture) glBindTexture(GL_TEXTURE_2D, texture);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset);
    }
}

void GlBackend::DrawPass(const RenderFrame& frame, const CameraPass& pass, GLuint target, int x, int y, int w, int h,
                         bool clear) {
    const CameraView& v = pass.view;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glActiveTexture(GL_TEXTURE0);
    ++pass_;

    glDepthMask(GL_TRUE);
    switch (clear ? pass.clear : CameraClear::Nothing) {
        case CameraClear::SolidColor:
            glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Sky:
            // Below the horizon the sky is its bottom colour: a clear paints that for almost
            // nothing, and the gradient above comes after the opaque world.
            glClearColor(pass.skyBottom.r, pass.skyBottom.g, pass.skyBottom.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawItems(frame, pass.opaque, v);
    if (pass.clear == CameraClear::Sky) {
        // Rows that opaque colour drawn later covers (with a row to spare) keep the clear.
        const int covered = std::clamp(static_cast<int>((pass.skyFloor + 1.0f) * 0.5f * static_cast<float>(h)) - 1, 0, h);
        glScissor(x, y + covered, w, h - covered);
        DrawSky(pass.skyBottom, pass.skyTop, pass.skyHorizon);
        glScissor(x, y, w, h);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawItems(frame, pass.transparent, v);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

bool GlBackend::Scaled(const RenderFrame& frame, const CameraPass& pass) const {
    // Only views that paint all their pixels (their colour or their sky) can be drawn apart
    // and copied over; multisampled frames cannot take a stretched copy, and are GPUs' anyway.
    const bool paintsAll = pass.clear == CameraClear::SolidColor || pass.clear == CameraClear::Sky;
    return frame.viewScale < 1.0f && !pass.view.orthographic && paintsAll && samples_ == 0;
}

void GlBackend::DrawScaled(const RenderFrame& frame, const CameraPass& pass, float scale) {
    const CameraView& v = pass.view;
    const int w = std::max(1, static_cast<int>(std::lround(v.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(v.height * scale)));
    // Drawn small into a target of its own size, colour and depth, then stretched over its
    // viewport: one pass over the viewport's pixels. (Drawn into a corner of the frame and
    // copied out first, a software renderer spent on the copy about what the fewer pixels
    // saved.) Exactly sized, its clear is a clear of all of it, not pixels drawn one by one;
    // split-screen views share it at one size, so it is made again only when the scale steps.
    scaledTarget_.Ensure(w, h, true);
    DrawPass(frame, pass, scaledTarget_.fbo, 0, 0, w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledTarget_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, main_);
    glBlitFramebuffer(0, 0, w, h, v.x, v.y, v.x + v.width, v.y + v.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, main_);
}

void GlBackend::Post(GLuint texture, vec2 step) {
    glUseProgram(blurProgram_);
    current_ = blurProgram_;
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
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVerts_.size() * sizeof(OverlayVertex)),
                 overlayVerts_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayIdx_.size() * 4), overlayIdx_.data(),
                 GL_STREAM_DRAW);
    // A clip rectangle that holds the quad (or the whole screen) clips nothing: no pixel of it
    // needs the test.
    const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    auto clipped = [&](const Quad2D& q) {
        const glm::vec4 inner = q.rotation == 0.0f ? glm::vec4(q.min, q.max) : glm::vec4(0.0f, 0.0f, w, h);
        return q.clip.x > std::max(inner.x, 0.0f) || q.clip.y > std::max(inner.y, 0.0f) ||
               q.clip.z < std::min(inner.z, w) || q.clip.w < std::min(inner.w, h);
    };
    // One draw per run of quads that share a picture and whether they are clipped.
    std::size_t start = 0;
    for (std::size_t i = 1; i <= quads.size(); ++i) {
        if (i < quads.size() && quads[i].image == quads[start].image && clipped(quads[i]) == clipped(quads[start]))
            continue;
        const GLuint texture = Texture(quads[start].image);
        const OverlayProgram* o = Overlay((clipped(quads[start]) ? 2 : 0) + (texture != white_ ? 1 : 0));
        if (!o) {
            start = i;
            continue;
        }
        if (current_ != o->id) {
            glUseProgram(o->id);
            current_ = o->id;
            glUniform2f(o->screen, w, h);
            glUniform1i(o->tex, 0);
        }
        if (texture != white_) glBindTexture(GL_TEXTURE_2D, texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((i - start) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(start * 6 * 4));
        start = i;
    }
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
