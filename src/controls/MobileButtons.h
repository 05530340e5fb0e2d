#pragma once
// One on-screen driving button: a press and a release of the pointer on its widget turn into
// the button operations of the player driver its group drives. The driver is taken from the
// group at the first pointer event that finds one, then kept for the rest of the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEntries.h"

namespace platform {
class PlayerDriver;
}

namespace controls {

class InitMobileInputs;

class MobileButtons : public engine::Component {
public:
    engine::Ref<InitMobileInputs> grpInputs;  // the group this button belongs to
    // Which actions the button drives (normally one; several are driven in this order).
    bool btn_Left = false;
    bool btn_Right = false;
    bool btn_Accelerate = false;
    bool btn_Break = false;
    bool btn_Respawn = false;

    // Presses the set actions (respawn: requests one).
    void OnPointerDownDelegate(const engine::PointerEventData& data);
    // Releases the set actions (respawn has nothing to release).
    void OnPointerUpDelegate(const engine::PointerEventData& data);

    platform::PlayerDriver* driver() const { return driver_.get(); }

protected:
    // Adds the pointer-down and pointer-up entries to this widget's pointer entries the first
    // time the button is shown: at once, so the touch that shows the buttons can press one.
    void OnEnabled() override;

private:
    platform::PlayerDriver* TakeDriver();
    engine::Ref<platform::PlayerDriver> driver_;
    bool registered_ = false;
};

}  // namespace controls
