#pragma once
// On each car: lets another car's give-way routine move this car's steering target sideways.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace race {

class CarAI;

class CheckOtherCarCollision : public engine::Component {
public:
    engine::Ref<CarAI> car;                    // this car's driver (kept for the scene, not read)
    // This car's steering target; when the scene leaves it unset, the car's path follower's
    // target ("P<n>_Target_Part2") is taken once it exists.
    engine::Ref<engine::SceneObject> CarTarget;

    // Puts the target NewPosX world units to the side of the racing line (local (x, 0, 0)).
    void ChangeCarTargetPosition(float NewPosX);

protected:
    void OnFirstFrame() override;

private:
    bool FindTarget();
};

}  // namespace race
