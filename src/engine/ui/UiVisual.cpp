/*
 * Finds a graphic's layout rectangle on its own object, adding one if needed.
 */
#include "engine/ui/UiVisual.h"

#include "engine/core/SceneObject.h"

namespace engine {

LayoutRect* UiVisual::rectTransform() {
    if (auto* r = object()->GetComponent<LayoutRect>()) return r;
    return object()->AddComponent<LayoutRect>();
}

}  // namespace engine
