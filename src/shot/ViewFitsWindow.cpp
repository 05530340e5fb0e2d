#include "shot/ViewFitsWindow.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "shot/CameraFollow.h"
#include "shot/GameManager.h"

namespace shot {

float ViewFitsWindow::HalfHeightFor(float aspect) const {
    if (aspect <= 0.0f || worldWidth_ <= 0.0f) return framingHalfHeight;
    return std::max(framingHalfHeight, worldWidth_ / (2.0f * aspect));
}

void ViewFitsWindow::Fit() {
    engine::Camera* c = cam.get();
    if (!c) return;
    const float aspect = c->aspect();
    if (fittedAspect_ == 0.0f) {
        worldWidth_ = 2.0f * c->halfHeight * aspect;
        fittedAspect_ = aspect;
    }
    if (aspect == fittedAspect_) return;  // the view as it is, not a rounding of it
    fittedAspect_ = aspect;
    const float half = HalfHeightFor(aspect);
    const float rise = half - c->halfHeight;
    // The bottom edge stays: the centre and everything measured from it move up by the growth.
    c->halfHeight = half;
    engine::vec3 p = c->transform()->position();
    p.y += rise;
    c->transform()->SetPosition(p);
    if (CameraFollow* f = follow.get()) {  // its width is the terrain's and stays
        f->start.y += rise;
        f->height = 2.0f * half;
    }
    if (GameManager* gm = GameManager::Instance(runtime())) gm->distanceBottoCam += rise;
    for (auto& rider : riders)
        if (engine::SceneObject* o = rider.object.get()) {
            engine::Transform* t = o->transform();
            engine::vec3 q = t->localPosition();
            q.y += rise * rider.share;
            t->SetLocalPosition(q);
        }
}

}  // namespace shot
