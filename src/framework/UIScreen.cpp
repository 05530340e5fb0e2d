#include "framework/UIScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace framework {

engine::RectTransform* UIScreen::RectT() const { return object()->GetComponent<engine::RectTransform>(); }

}  // namespace framework
