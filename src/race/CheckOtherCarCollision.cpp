/*
 * Shifts the car's steering target sideways, looking the target up again on each call while it is
 * still unset, so a call made before one exists does nothing.
 */
#include "race/CheckOtherCarCollision.h"

#include "engine/core/SceneObject.h"
#include "platform/racingkit/PathFollower.h"

namespace race {

bool CheckOtherCarCollision::FindTarget() {
    if (!CarTarget)
        if (auto* path = object()->GetComponent<platform::PathFollower>()) CarTarget = path->obj_TargetPart2;
    return static_cast<bool>(CarTarget);
}

void CheckOtherCarCollision::OnFirstFrame() { FindTarget(); }

void CheckOtherCarCollision::ChangeCarTargetPosition(float NewPosX) {
    if (FindTarget()) CarTarget->transform()->SetLocalPosition(engine::vec3(NewPosX, 0.0f, 0.0f));
}

}  // namespace race
