#pragma once
// What the shot game shows a player beyond its numbers, on a canvas of its own above the
// screens: a burst of particles and a rising "+1" where a hole is scored, a marker at the edge
// of the view while the ball is above or beside it and a short "Out of view" notice when it is
// put back, the wind's figure beside its arrow (a calm sign in calm air), and a banner for each
// achievement unlocked. It only shows: forces, timings and scores are the game's.
#include "engine/core/Runtime.h"

namespace scenes {

// Call at the end of the "Main" builder, after the screens.
void BuildShotFeedback(engine::Runtime& runtime);

}  // namespace scenes
