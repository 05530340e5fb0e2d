#pragma once
// The shot game's screens, built into the current scene: the start screen, the heads-up
// display, the game-over screen with the share panel, the settings, reward, leaderboard and
// achievements panels, the advert promotion, and the UIManager that drives them, with the
// platform components they call (store and social links, daily reward, advert displayer,
// screenshot sharer, game-services screens). Call it at the end of the "Main" builder, after
// the game manager and the ball exist.
#include "engine/core/Runtime.h"

namespace scenes {

void BuildShotScreens(engine::Runtime& runtime);

}  // namespace scenes
