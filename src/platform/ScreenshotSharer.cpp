/*
 * Listens to captureOn while enabled; a raise starts a routine that waits for the end of the frame
 * and then takes the screenshot.
 */
#include "platform/ScreenshotSharer.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screenshot.h"

namespace platform {

void ScreenshotSharer::OnEnabled() {
    if (captureOn) captureOn->Add(this, &ScreenshotSharer::CaptureAtEndOfFrame);
}

void ScreenshotSharer::OnDisabled() {
    if (captureOn) captureOn->Remove(this, &ScreenshotSharer::CaptureAtEndOfFrame);
    // Left set, this would make CaptureAtEndOfFrame refuse every capture after enabling again.
    pending_ = false;
}

void ScreenshotSharer::CaptureAtEndOfFrame() {
    // Headless: no frame is drawn, so there is nothing to keep.
    if (pending_ || !engine::RenderService::Of(runtime()).drawing()) return;
    pending_ = static_cast<bool>(StartRoutine(CRCapture()));
}

engine::Routine ScreenshotSharer::CRCapture() {
    co_await engine::EndOfFrame();
    pending_ = false;
    auto image = std::make_shared<engine::Image>();
    std::string error;
    // The image is filled before it is published, so a failed capture leaves the previous
    // screenshot in place.
    if (!engine::CaptureScreenshot(runtime(), *image, error)) {
        log().Warning("[ScreenshotSharer] no screenshot of the game's end: " + error);
        co_return;
    }
    screenshot = std::move(image);
    ++captures_;
}

}  // namespace platform
