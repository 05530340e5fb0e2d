#pragma once
// A yellow rounded ring around whatever the event system has selected, so keyboard and pad
// players always see where Return or the pad's confirm button will act.
#include "engine/core/Runtime.h"

namespace scenes {

// Adds the ring (drawn as a child of the selected widget) under `canvasRoot` and the component
// that moves it; returns the ring's object.
engine::SceneObject* AddFocusRing(engine::Runtime& rt, engine::SceneObject& canvasRoot);

}  // namespace scenes
