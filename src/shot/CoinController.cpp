#include "shot/CoinController.h"

#include "engine/core/Maths.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/Shape3D.h"
#include "progress/CoinManager.h"

namespace shot {

namespace {

// Moves the coin's local y from `from` to `to` over `seconds`, one step a frame, clamped at
// `to`; ends early when `stop` (if given) is set.
engine::Routine Glide(engine::Component& c, float from, float to, float seconds, const bool* stop) {
    float t = 0.0f;
    while (t < seconds) {
        if (stop && *stop) co_return;
        t += c.time().frameSeconds;
        engine::vec3 p = c.transform()->localPosition();
        p.y = engine::maths::LerpClamped(from, to, t / seconds);
        c.transform()->SetLocalPosition(p);
        co_await engine::NextFrame();
    }
}

}  // namespace

void CoinController::OnFirstFrame() {
    StartRoutine(Bounce());
    StartRoutine(Rotate());
}

engine::Routine CoinController::Bounce() {
    // The clamped glides land exactly on their ends, so the bobbing never drifts.
    while (!stop) {
        const float bounceTime = 1.0f;
        const float startY = transform()->localPosition().y;
        const float endY = startY + 0.5f;
        co_await Glide(*this, startY, endY, bounceTime * 0.5f, &stop);
        if (stop) co_return;
        co_await Glide(*this, endY, startY, bounceTime * 0.5f, &stop);
    }
}

engine::Routine CoinController::Rotate() {
    for (;;) {
        transform()->Rotate({0.0f, 2.0f, 0.0f});
        co_await engine::NextFrame();
    }
}

void CoinController::GoUp() {
    stop = true;
    StartRoutine(Up());
}

engine::Routine CoinController::Up() {
    const float time = 1.0f;
    const float startY = transform()->localPosition().y;
    co_await Glide(*this, startY, startY + 10.0f, time * 0.5f, nullptr);
    object()->SetLive(false);
    if (auto* collider = object()->GetComponent<engine::MeshShape3D>()) collider->SetEnabled(true);
    transform()->SetPosition(engine::vec3(0.0f));
    if (auto* coins = progress::CoinManager::Instance(runtime())) transform()->SetParent(coins->transform(), /*keepWorld=*/true);
}

}  // namespace shot
