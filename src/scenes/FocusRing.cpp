#include "scenes/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiBuild.h"
#include "scenes/Palette.h"

namespace scenes {

namespace {

using engine::vec2;

// Follows the selection: the ring becomes a child of the selected widget (so it moves, slides
// and hides with it) and is hidden while nothing visible is selected.
class FocusRing final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ring;

protected:
    void OnLateFrame() override {
        auto* r = ring.get();
        if (!r) return;
        engine::SceneObject* selected = engine::EventSystem::Of(runtime()).currentSelected();
        const bool show = selected && selected->liveInTree() && selected->GetComponent<engine::LayoutRect>();
        if (show && r->transform()->parent() != selected->transform()) r->transform()->SetParent(selected->transform(), false);
        if (r->live() != show) r->SetLive(show);
    }
};

// A white rounded outline, `thickness` pixels wide, meant to be drawn sliced.
std::shared_ptr<engine::Image> RingPicture(int size, float radius, float thickness) {
    auto img = std::make_shared<engine::Image>(size, size);
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance to the rounded box's outline.
            const vec2 q = glm::abs(vec2(x + 0.5f - half, y + 0.5f - half)) - vec2(half - radius - 1.0f);
            const float outside = glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            const float a = std::clamp(thickness * 0.5f + 0.5f - std::abs(outside + thickness * 0.5f), 0.0f, 1.0f);
            std::uint8_t* p = img->at(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    return img;
}

}  // namespace

engine::SceneObject* AddFocusRing(engine::Runtime& rt, engine::SceneObject& canvasRoot) {
    auto* ring = engine::ui::CreateImage(canvasRoot, "FocusRing", engine::ui::Placement::Fill(-6, -6, -6, -6),
                                         palette::kGold, RingPicture(72, 22.0f, 4.0f), 26.0f);
    ring->takesPointer = false;
    rt.CreateObject("FocusRing")->AddComponent<FocusRing>()->ring = ring->object();
    return ring->object();
}

}  // namespace scenes
