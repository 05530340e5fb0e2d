/*
 * Places a camera behind a car's target on each physics step; the smoothed yaw and height are read
 * back from the camera's own transform, so moving it from elsewhere changes where the smoothing
 * resumes.
 */
#include "race/Cam_Follow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "platform/racingkit/VehicleController.h"

namespace race {

void Cam_Follow::InitCamera(platform::VehicleController* car, bool b_Splitscreen) {
    if (!car) return;
    target = car->camTarget;
    if (!target) log().Warning("Cam_Follow: car \"" + car->object()->name() + "\" has no camera target");
    if (b_Splitscreen)
        if (auto* cam = object()->GetComponent<engine::Camera>()) cam->rect = engine::ViewportRect{0.0f, 0.0f, 0.5f, 1.0f};
}

void Cam_Follow::OnFirstFrame() {
    if (!b_Find_Target_Automatically) return;
    // The loop does not stop at the first match, so with several cars the last one found is
    // followed.
    for (engine::SceneObject* o : runtime().FindAllTagged("Car"))
        if (auto* vc = o->GetComponent<platform::VehicleController>()) target = vc->camTarget;
}

void Cam_Follow::OnPhysicsStep() {
    if (b_Pause || !target) return;
    const float dt = time().stepSeconds;
    engine::Transform* me = transform();
    const engine::Transform* t = target->transform();

    const float wantedYaw = t->angles().y;
    const float wantedHeight = t->position().y + height;
    float yaw = me->angles().y;
    // With steps of 0.02 s and damping 3, 6 % of the yaw gap closes per step; the cap at 1 stops a
    // long step from overshooting.
    yaw += engine::maths::DeltaAngle(yaw, wantedYaw) * std::min(1.0f, rotationDamping * dt);
    float y = me->position().y;
    y += (wantedHeight - y) * std::min(1.0f, heightDamping * dt);

    const float rad = glm::radians(yaw);
    const engine::vec3 back(std::sin(rad), 0.0f, std::cos(rad));
    engine::vec3 p = t->position() - distance * back;
    p.y = y;
    me->SetPosition(p);
    me->LookAt(t->position());
}

}  // namespace race
