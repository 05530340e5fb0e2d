#pragma once
// A thin rounded bar that fills from the left: the start-up page's wait, a track's loading.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiBuild.h"

namespace scenes {

class ProgressBar final : public engine::Component {
public:
    engine::Ref<engine::LayoutRect> fill;
    float width = 360.0f;  // canvas units when full

    // Shows `fraction` (clamped to 0..1) of the bar filled.
    void Show(float fraction);
};

// A bar of `place`'s size under `parent`, empty at first.
ProgressBar* CreateProgressBar(engine::SceneObject& parent, const std::string& name, const engine::ui::Placement& place,
                               engine::Color color);

}  // namespace scenes
