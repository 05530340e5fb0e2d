#pragma once
// Shows the on-screen driving buttons while the player drives by touch: the first finger put
// on the screen during the race shows every group whose player a person drives, a key or pad
// button press hides them again (mouse buttons count as neither: a touch also presses one).
// With two players each group keeps to its player's half of the screen. The groups show only
// while the race page is up and no page over it (the pause page) is; a hidden group's held
// buttons are let go, so a car never keeps a pedal a finger can no longer lift.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutRect.h"

namespace controls {

class InitMobileInputs;
class MobileInitAfterPause;

class TouchDriving : public engine::Component {
public:
    struct Group {
        engine::Ref<InitMobileInputs> buttons;  // the group's canvas object holds it
        engine::Ref<engine::LayoutRect> area;   // the rectangle the buttons are placed in
    };
    std::vector<Group> groups;  // player 1's first
    engine::Ref<engine::SceneObject> racePage;
    std::vector<engine::Ref<engine::SceneObject>> pagesOver;  // pages that hide the buttons while up
    engine::Ref<MobileInitAfterPause> restore;                 // kept in step with the touch mode

    bool touchMode() const { return touchMode_; }
    // The buttons were shown at least once in this race.
    bool everShown() const { return everShown_; }

protected:
    void OnFrame() override;
    // Before the event system: the touch that shows the buttons also presses the one under it.
    int ExecutionOrder() const override { return -1001; }

private:
    bool KeyOrPadWentDown() const;
    bool RaceShowing() const;
    bool touchMode_ = false;
    bool everShown_ = false;
};

}  // namespace controls
