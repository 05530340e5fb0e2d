/*
 * Turns an image component into quads in screen pixels: one for a plain colour or a simple
 * picture, up to nine for a sliced one. The setters choose the sprite and the mode, and Populate
 * reads them along with the rectangle and pixel scale it is handed. Nothing is cached between
 * calls, so a changed field shows at the next Populate.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Pictures.h"

namespace engine {

void UiImage::SetPicture(std::shared_ptr<const Image> picture) {
    sprite = picture ? Sprite::Create(std::move(picture), 1.0f) : nullptr;
    type = ImageType::Simple;
}

void UiImage::SetSlicedPicture(std::shared_ptr<const Image> picture, float b) {
    SetPicture(std::move(picture));
    // SetPicture resets the mode to Simple, so this must come after it.
    type = ImageType::Sliced;
    border = glm::vec4(b);
}

void UiImage::SetNativeSize() {
    if (!sprite || !sprite->image) return;
    rectTransform()->extraSize = vec2(static_cast<float>(sprite->image->width), static_cast<float>(sprite->image->height));
}

std::shared_ptr<const Image> RoundedBoxPicture(float radius) {
    // Radius 6.5 rounds up to 7 and gives a side of 18; the extra 4 pixels leave a straight
    // stretch between the corners.
    const int side = std::max(4, static_cast<int>(std::ceil(radius)) * 2 + 4);
    return pictures::RoundedBox(side, side, radius);
}

void UiImage::Populate(DrawList2D& list, const UiDrawContext& ctx) {
    Quad2D q;
    q.color = drawnColor();
    q.clip = ctx.clip;
    if (q.color.a <= 0.0f) return;
    const std::shared_ptr<const Image> image = sprite ? sprite->image : nullptr;
    UiRect r = ctx.screen;
    if (!image || image->width <= 0 || image->height <= 0) {
        q.min = r.min;
        q.max = r.max;
        list.Add(q);
        return;
    }
    q.image = image;
    const vec2 imageSize(static_cast<float>(image->width), static_cast<float>(image->height));
    if (type == ImageType::Simple) {
        if (preserveAspect) {
            const vec2 size = r.size();
            // The smaller ratio wins: a 50 by 50 picture in a 200 by 100 rectangle scales by 2, to
            // 100 by 100.
            const float k = std::min(size.x / imageSize.x, size.y / imageSize.y);
            const vec2 fit = imageSize * k, c = r.center();
            r = {c - fit * 0.5f, c + fit * 0.5f};
        }
        q.min = r.min;
        q.max = r.max;
        list.Add(q);
        return;
    }
    // Sliced: three columns and three rows; the corners keep their size on screen.
    const vec2 size = r.size();
    vec2 lo(border.x, border.y), hi(border.z, border.w);  // picture pixels
    vec2 loPx = lo * ctx.pixelScale, hiPx = hi * ctx.pixelScale;
    for (int axis = 0; axis < 2; ++axis) {
        const float total = loPx[axis] + hiPx[axis];
        if (total > size[axis] && total > 0.0f) {
            // Borders of 16 and 16 pixels in a width of 20 scale by 0.625 to 10 each; lo and hi
            // stay unscaled, so whole corners are still sampled, squeezed.
            const float k = size[axis] / total;
            loPx[axis] *= k;
            hiPx[axis] *= k;
        }
    }
    const float xs[4] = {r.min.x, r.min.x + loPx.x, r.max.x - hiPx.x, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + loPx.y, r.max.y - hiPx.y, r.max.y};
    const float us[4] = {0.0f, lo.x / imageSize.x, 1.0f - hi.x / imageSize.x, 1.0f};
    const float vs[4] = {0.0f, lo.y / imageSize.y, 1.0f - hi.y / imageSize.y, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Columns or rows without extent are skipped, such as the middle once shrunken borders
            // meet.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            q.min = {xs[i], ys[j]};
            q.max = {xs[i + 1], ys[j + 1]};
            q.uvMin = {us[i], vs[j]};
            q.uvMax = {us[i + 1], vs[j + 1]};
            list.Add(q);
        }
}

}  // namespace engine
