/*
 * Polls the game manager's wind every frame and rewrites the scales and the animation from it, so
 * nothing has to announce a change of wind.
 */
#include "shot/WindArrow.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "shot/GameManager.h"

namespace shot {

void WindArrow::OnCreate() { anim = object()->GetComponent<engine::Animator>(); }

void WindArrow::OnFrame() {
    const GameManager* gm = GameManager::Instance(runtime());
    if (!gm) return;
    const float wind = gm->windForce;
    if (auto* b = body.get()) b->transform()->SetLocalScale({gm->bodyXscale * std::abs(wind), 1.0f, 1.0f});
    engine::SceneObject* h = head.get();
    // Calm air returns before Play, so no direction is chosen; the shaft already has x scale 0.
    if (wind == 0.0f) {
        if (h) h->transform()->SetLocalScale(engine::vec3(0.0f));
        return;
    }
    if (h) h->transform()->SetLocalScale(engine::vec3(1.0f));
    if (auto* a = anim.get()) a->Play(wind > 0.0f ? "WindLeft" : "WindRight");
}

}  // namespace shot
