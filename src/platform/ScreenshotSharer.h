#pragma once
// Keeps a screenshot of the moment a game ends, for the share panel. When `captureOn` is raised
// (the shot game sets it to the ball's PlayerDied) it captures that frame at its end, once
// drawn, through the engine's screenshot function. A headless run draws nothing, so there is
// nothing to capture and the screenshot stays empty. The desktop records no clips:
// `recordedClip` stays empty.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Draw2D.h"

namespace platform {

class ScreenshotSharer : public engine::Component {
public:
    // The event that marks the moment to keep; subscribed while enabled. Static events only
    // (they outlive every component).
    engine::Event<>* captureOn = nullptr;
    // The player cannot share: the game-over screen opens no share panel.
    bool sharingDisabled = false;

    // The last captured screenshot (rows bottom to top), or null.
    std::shared_ptr<const engine::Image> screenshot;
    // The recorded clip of the game; always empty on the desktop.
    std::string recordedClip;

    // Captures this frame at its end (after it is drawn).
    void CaptureAtEndOfFrame();
    // Screenshots captured so far.
    int captures() const { return captures_; }
    // A capture waits for the end of this frame.
    bool capturing() const { return pending_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Routine CRCapture();
    int captures_ = 0;
    bool pending_ = false;
};

}  // namespace platform
