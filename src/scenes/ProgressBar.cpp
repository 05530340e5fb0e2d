/*
 * Draws a bar as two rounded images, a fixed track and a fill inside it that Show resizes.
 * CreateProgressBar hands the fill and the full width to the component, and Show does nothing
 * while fill is empty.
 */
#include "scenes/ProgressBar.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "scenes/Palette.h"

namespace scenes {

void ProgressBar::Show(float fraction) {
    auto* f = fill.get();
    if (!f) return;
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    f->extraSize.x = width * t;
    // Shrinking alone would pull in both ends, so the offset keeps the left end still: at width
    // 360 and a quarter full, the fill is 90 wide at -135, from -180 to -90.
    f->anchorOffset.x = -width * 0.5f * (1.0f - t);
}

ProgressBar* CreateProgressBar(engine::SceneObject& parent, const std::string& name, const engine::ui::Placement& place,
                               engine::Color color) {
    namespace ui = engine::ui;
    const float radius = place.size.y * 0.4f;
    auto* track = ui::CreateImage(parent, name, place, palette::kBarTrack, engine::RoundedBoxPicture(radius),
                                  radius + 1.0f);
    auto* fill = ui::CreateImage(*track->object(), "Fill", ui::Placement::At({0.5f, 0.5f}, {-place.size.x * 0.5f, 0}, {0, place.size.y}),
                                 color, engine::RoundedBoxPicture(radius), radius + 1.0f);
    auto* bar = track->object()->AddComponent<ProgressBar>();
    bar->fill = fill->object()->GetComponent<engine::LayoutRect>();
    bar->width = place.size.x;
    return bar;
}

}  // namespace scenes
