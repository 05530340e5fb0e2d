/*
 * Looks the LayoutRect up on the screen's object at each call, uncached.
 */
#include "framework/UIScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"

namespace framework {

engine::LayoutRect* UIScreen::RectT() const { return object()->GetComponent<engine::LayoutRect>(); }

}  // namespace framework
