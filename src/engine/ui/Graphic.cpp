#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"

namespace engine {

RectTransform* Graphic::rectTransform() {
    if (auto* r = object()->GetComponent<RectTransform>()) return r;
    return object()->AddComponent<RectTransform>();
}

}  // namespace engine
