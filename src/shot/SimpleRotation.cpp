/*
 * Turns the object by elapsed time, so frame rate doesn't affect speed.
 */
#include "shot/SimpleRotation.h"

#include "engine/core/Runtime.h"

namespace shot {

void SimpleRotation::OnFrame() {
    transform()->Rotate(dir * time().frameSeconds * static_cast<float>(speed), /*worldSpace=*/true);
}

}  // namespace shot
