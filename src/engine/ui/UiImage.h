#pragma once
// A coloured rectangle, optionally showing a picture. Sliced pictures keep their corners at
// their own size and stretch the middle (rounded boxes at any size); simple ones stretch whole.
#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/Sprite.h"
#include "engine/ui/UiVisual.h"

namespace engine {

enum class ImageType { Simple, Sliced };

class UiImage : public UiVisual {
public:
    std::shared_ptr<const Sprite> sprite;  // null: a plain colour
    ImageType type = ImageType::Simple;
    // Sliced: left, bottom, right, top borders in picture pixels; one picture pixel is one
    // canvas unit. Borders larger than the rectangle shrink to fit.
    glm::vec4 border{0.0f};
    bool preserveAspect = false;  // simple: fit the picture inside the rectangle, centred

    // Shows a picture (shared as a sprite); null shows the plain colour.
    void SetPicture(std::shared_ptr<const Image> picture);
    // A picture drawn sliced with equal borders of `border` picture pixels.
    void SetSlicedPicture(std::shared_ptr<const Image> picture, float border);
    // Sizes the rectangle to the picture's pixels (one pixel, one canvas unit).
    void SetNativeSize();

protected:
    void Populate(DrawList2D& list, const UiDrawContext& context) override;
};

// A white box with corners rounded by `radius` pixels, meant to be drawn sliced (tinted by
// the image's colour): UiImage::SetSlicedPicture(RoundedBoxPicture(r), r + 1).
std::shared_ptr<const Image> RoundedBoxPicture(float radius);

}  // namespace engine
