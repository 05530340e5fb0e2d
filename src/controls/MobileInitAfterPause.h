#pragma once
// Shows the on-screen button group again when the race resumes from a pause, but only if it
// was shown when the scene started (a build without touch controls keeps it hidden).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace controls {

class MobileInitAfterPause : public engine::Component {
public:
    engine::Ref<engine::SceneObject> MobileInputCanvas;  // the button group, or none
    bool b_MobileInputActivated = false;  // the group was shown at the scene's start

    // Bound to the control that resumes the race.
    void ActivateMobileInput();

protected:
    void OnFirstFrame() override;
};

}  // namespace controls
