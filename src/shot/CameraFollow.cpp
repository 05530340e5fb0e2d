/*
 * Frames the start of the terrain, then on each Move pans sideways to bring the ball near the left
 * edge and settles vertically on the current ground. The field start holds the camera's resting
 * place: OnFirstFrame sets it, each pan begins from it, and the routine stores the new one when it
 * has settled. Only then is the ball's canHit set.
 */
#include "shot/CameraFollow.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "shot/GameManager.h"
#include "shot/GroundManager.h"
#include "shot/PlayerController.h"

namespace shot {

void CameraFollow::OnFirstFrame() {
    player = runtime().FindTagged("Player");
    cam = engine::Camera::main(runtime());
    engine::Camera* c = cam.get();
    if (!c) {
        log().Warning("CameraFollow: no main camera; the view cannot frame the terrain.");
        return;
    }
    GameManager* gm = GameManager::Instance(runtime());
    const engine::SceneObject* ground2 = runtime().FindTagged("Ground2");
    const float x = ground2 ? ground2->transform()->position().x : 0.0f;
    const float half = gm ? static_cast<float>(gm->len / 2) : 0.0f;
    const float framing = framingHalfHeight > 0.0f ? framingHalfHeight : c->halfHeight;
    // Keeps the lower edge of the view at half - framing / 2, whatever the camera's own half
    // height. With framing 4, halfHeight 6 and half 0, y is 2 + 2 = 4 and the lower edge 4 - 6 =
    // -2, the same as with halfHeight 4.
    c->transform()->SetPosition({x, framing * 0.5f + (c->halfHeight - framing) + half, 0.0f});
    start = c->transform()->position();
    height = 2.0f * c->halfHeight;
    width = height * c->aspect();
    // Written before the terrain's first build reads it, so every segment is one view wide.
    if (gm) gm->width = width;
}

void CameraFollow::Move() {
    engine::Camera* c = cam.get();
    const engine::SceneObject* ball = player.get();
    const GameManager* gm = GameManager::Instance(runtime());
    if (!c || !ball || !gm) {
        log().Warning("CameraFollow: Move needs the main camera, the ball and the GameManager.");
        return;
    }
    // Leaves the ball half a startPointSize in from the left edge. With width 20, ball x 3, camera
    // x 0 and startPointSize 4, cal is 10 + 3 - 2 = 11; the left edge ends at 1, with the ball 2
    // to its right.
    const float cal = width * 0.5f + (ball->transform()->position().x - c->transform()->position().x) -
                      gm->startPointSize * 0.5f;
    StartRoutine(CRMoving(gm->smoothTime, cal));
}

engine::Routine CameraFollow::CRMoving(float moveTime, float cal) {
    engine::Camera* c = cam.get();
    if (!c) co_return;
    engine::Transform* t = c->transform();
    isMoving = true;
    const double t0 = time().time;
    const engine::vec3 from = start;
    const engine::vec3 to = start + engine::vec3(cal, 0.0f, 0.0f);
    // The pan stops at the last frame's fraction, just short of its end, and does not snap.
    while (time().time - t0 < moveTime) {
        isMoving = true;
        const float f = static_cast<float>((time().time - t0) / moveTime);
        t->SetPosition(engine::maths::LerpUnclamped(from, to, f));
        co_await engine::NextFrame();
    }
    const GroundManager* ground = groundManager.get();
    const engine::vec3 here = t->position();
    const GameManager* gm = GameManager::Instance(runtime());
    // When the ground can't be measured the target is the present height, so the loop below ends
    // on its first pass and canHit is still set.
    const float targetY = ground && ground->Measurable(ground->currentGround) && gm
                              ? ground->GetCenterY(ground->currentGround) + gm->distanceBottoCam
                              : here.y;
    // The bounded step lands exactly on the target, so the exact comparison ends.
    for (;;) {
        engine::vec3 p = t->position();
        if (p.y == targetY) {
            isMoving = false;
            start = p;
            if (engine::SceneObject* ball = player.get())
                if (auto* control = ball->GetComponent<PlayerController>()) control->canHit = true;
            co_return;
        }
        p.y = engine::maths::MoveTowards(p.y, targetY, kSettleSpeed * time().frameSeconds);
        t->SetPosition(p);
        co_await engine::NextFrame();
    }
}

}  // namespace shot
