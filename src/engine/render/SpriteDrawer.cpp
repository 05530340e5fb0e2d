#include "engine/render/SpriteDrawer.h"

#include "engine/core/SceneObject.h"

namespace engine {

void SpriteDrawer::Corners(vec3 out[4]) const {
    const vec2 size = sprite ? sprite->size() : vec2(0.0f);
    const vec2 pivot = sprite ? sprite->pivot : vec2(0.5f);
    const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    const glm::mat4 m = transform()->localToWorld();
    out[0] = vec3(m * vec4(x0, y0, 0, 1));
    out[1] = vec3(m * vec4(x0, y1, 0, 1));
    out[2] = vec3(m * vec4(x1, y1, 0, 1));
    out[3] = vec3(m * vec4(x1, y0, 0, 1));
}

void SpriteDrawer::Collect(FrameBuilder& out) {
    if (!sprite || !sprite->image || sprite->image->width <= 0) return;
    vec3 c[4];
    Corners(c);
    DynamicVertex* v = out.AddQuads(1, material.get(), sprite->image, Color::White(), drawOrder, transform()->position());
    const float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const vec2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = c[i];
        v[i].uv = uv[i];
        v[i].SetColor(color);
    }
}

}  // namespace engine
