/*
 * Notes at the first frame whether the button group is live; only then does ActivateMobileInput
 * show it again.
 */
#include "controls/MobileInitAfterPause.h"

#include "engine/core/SceneObject.h"

namespace controls {

void MobileInitAfterPause::OnFirstFrame() {
    if (MobileInputCanvas && MobileInputCanvas->liveInTree()) b_MobileInputActivated = true;
}

void MobileInitAfterPause::ActivateMobileInput() {
    if (MobileInputCanvas && b_MobileInputActivated) MobileInputCanvas->SetLive(true);
}

}  // namespace controls
