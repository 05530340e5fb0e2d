/*
 * Recycles three tiles by reordering the indices in chain; the references in backGround stay in
 * their slots. At most one tile moves per frame, once the camera has reached mileStone.
 */
#include "shot/BackGroundScrollerController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace shot {

void BackGroundScrollerController::OnFirstFrame() {
    chain = {0, 1, 2};
    mileStone = Range;
}

void BackGroundScrollerController::OnFrame() {
    const engine::Camera* cam = engine::Camera::main(runtime());
    if (!cam || cam->transform()->position().x < mileStone) return;
    engine::SceneObject* tail = backGround[static_cast<std::size_t>(chain.tail)].get();
    const engine::SceneObject* head = backGround[static_cast<std::size_t>(chain.head)].get();
    if (!tail || !head) return;
    engine::Transform* t = tail->transform();
    const engine::vec3 p = t->position();
    t->SetPosition({head->transform()->position().x + Range, p.y, p.z});
    const engine::vec3 angles = t->angles();
    t->SetAngles({angles.x, angles.y + 180.0f, angles.z});
    // The moved tile becomes the head, so {0, 1, 2} turns into {1, 2, 0} and tile 1 is the next to
    // move.
    chain = {chain.current, chain.head, chain.tail};
    mileStone += Range;
}

}  // namespace shot
