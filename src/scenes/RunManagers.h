#pragma once
// The managers that live for the whole run (score, coins, sound, characters, achievements):
// whichever scene opens first brings those it needs, and later loads find them there.
#include "engine/core/Runtime.h"

namespace scenes {

enum RunManager : unsigned {
    kScoreManager = 1u << 0,
    kCoinManager = 1u << 1,
    kSoundManager = 1u << 2,
    kCharacterManager = 1u << 3,    // with the character catalog's templates
    kAchievementUnlocker = 1u << 4, // with the score thresholds
};

// Creates each manager of `which` that does not exist yet, in the order above.
void EnsureRunManagers(engine::Runtime& rt, unsigned which);

}  // namespace scenes
