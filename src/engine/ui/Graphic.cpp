/*
 * Gives a graphic its layout rectangle, adding one to the object when it has none.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"

namespace engine {

LayoutRect* Graphic::rectTransform() {
    if (auto* r = object()->GetComponent<LayoutRect>()) return r;
    return object()->AddComponent<LayoutRect>();
}

}  // namespace engine
