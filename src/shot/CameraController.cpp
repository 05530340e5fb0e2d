/*
 * Follows playerTransform at the offset the two had on the first frame, eased by SmoothDamp, whose
 * velocity is carried between frames. FixPosition uses the same offset without easing, so it needs
 * OnFirstFrame to have run. The shake is a routine that spreads its steps over frames.
 */
#include "shot/CameraController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "shot/GameManager.h"

namespace shot {

void CameraController::OnFirstFrame() {
    blurComp = object()->GetComponent<engine::BlurEffect>();
    DisableBlur();
    if (const engine::SceneObject* target = playerTransform.get())
        originalDistance = transform()->position() - target->transform()->position();
}

void CameraController::OnFrame() {
    const GameManager* gm = GameManager::Instance(runtime());
    const engine::SceneObject* target = playerTransform.get();
    if (!gm || gm->gameState() != platform::GameState::Playing || !target) return;
    const engine::vec3 goal = target->transform()->position() + originalDistance;
    transform()->SetPosition(
        engine::maths::SmoothDamp(transform()->position(), goal, velocity, smoothTime, time().frameSeconds));
}

void CameraController::EnableBlur() {
    if (auto* blur = blurComp.get()) blur->SetEnabled(true);
}

void CameraController::DisableBlur() {
    if (auto* blur = blurComp.get()) blur->SetEnabled(false);
}

void CameraController::FixPosition() {
    if (const engine::SceneObject* target = playerTransform.get())
        transform()->SetPosition(target->transform()->position() + originalDistance);
}

void CameraController::ShakeCamera() { StartRoutine(CRShake()); }

engine::Routine CameraController::CRShake() {
    originalPos = transform()->position();
    currentShakeDuration = shakeDuration;
    while (currentShakeDuration > 0.0f) {
        // Each offset is added to the saved position, not to the last shaken one, so the offsets
        // don't add up to a drift.
        transform()->SetPosition(originalPos + random().InsideUnitSphere() * shakeAmount);
        // With the default values, a budget of 0.1 used up at 0.3 per second lasts about 0.33
        // seconds.
        currentShakeDuration -= time().frameSeconds * decreaseFactor;
        co_await engine::NextFrame();
    }
    transform()->SetPosition(originalPos);
}

}  // namespace shot
