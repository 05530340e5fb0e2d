#pragma once
// Lays a two-player race out for the window's shape: the views side by side when the window is
// wider than tall, one above the other when it is taller (player 1 left or on top). The divider
// follows the split, and the shared timer sits on the divider clear of both players' figures
// (each player's figures stay inside their own view through engine::ViewFrame). With one
// player (the second view hidden) the views, divider and timer stay as the scene built them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutRect.h"

namespace engine {
class Camera;
}

namespace race {

class SplitScreenLayout : public engine::Component {
public:
    engine::Ref<engine::Camera> view1, view2;                 // player 1's and player 2's cameras
    engine::Ref<engine::LayoutRect> dividerFirst, dividerSecond;  // the divider's two halves
    std::vector<engine::Ref<engine::LayoutRect>> timer;       // the shared timer's rectangles

    // True when the window is taller than wide: the views are one above the other.
    bool stacked() const;
    // Places views, divider and timer for the window now (also done every late frame).
    void Arrange();

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override { Arrange(); }

private:
    struct Anchoring {
        engine::vec2 anchorMin, anchorMax, pivot, extraSize, anchorOffset;
    };
    std::vector<Anchoring> timerAsBuilt_;
};

}  // namespace race
