#pragma once
// Keeps three backdrop tiles in front of the camera as it pans to the right: each time the
// camera passes a milestone, the tile furthest behind moves to the front, turned about the
// vertical axis (so it shows mirrored), and the milestone moves on by one tile width.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace shot {

// The tiles' order, indices into the tile array from the left-most to the right-most.
struct Chain {
    int tail = 0;
    int current = 1;
    int head = 2;
};

class BackGroundScrollerController : public engine::Component {
public:
    // Width of one tile, world units.
    static constexpr float Range = 120.9f;

    std::array<engine::Ref<engine::SceneObject>, 3> backGround;  // the tiles; set in the scene
    Chain chain;                                                 // their order
    float mileStone = Range;                                     // camera x at which the next tile moves

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace shot
