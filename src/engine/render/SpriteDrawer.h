#pragma once
// Draws a sprite in the object's xy plane, tinted by a colour. Sprites are transparent: they
// sort by drawOrder, then far to near. A plain sprite an orthographic view shows at least as
// large as its pixels is drawn as its outline: the parts of the picture that show, and its
// large flat parts, if any, without reading the picture.
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Drawer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteDrawer : public Drawer {
public:
    std::shared_ptr<const Sprite> sprite;  // null draws nothing
    Color color = Color::White();          // multiplies the picture
    bool flipX = false;
    bool flipY = false;
    // Optional shared material (its "_Color" multiplies `color`); null: the plain sprite look.
    std::shared_ptr<Material> material;

    // World-space corners (bottom-left, top-left, top-right, bottom-right) this frame.
    void Corners(vec3 out[4]) const;

protected:
    void Collect(FrameBuilder& out) override;

private:
    // Draws the picture's outline (SpriteOutline.h), the view showing `pixelsPerTexelArea`
    // pixels for each of its texels, its sides `upright` on screen or not.
    void CollectOutline(FrameBuilder& out, bool upright, float pixelsPerTexelArea);
};

}  // namespace engine
